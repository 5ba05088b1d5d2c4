// Wobbling sphere room: the camera swings around and through a closed room tiled with pink
// framed squares; in its middle a blue-chequered sphere wobbles like a soft body, spins about
// three axes and is lit by a light riding above the camera.
#include "scenes/sphere_room.h"

#include "show_gl.h"

#include <cmath>
#include <cstdint>

#include "gfx/image_texture.h"
#include "gfx/letterbox.h"
#include "gfx/mesh.h"
#include "gfx/pixels.h"

namespace {

struct SphereRoomState {
  GLuint roomTexture;    // pink framed squares
  GLuint sphereTexture;  // blue chequer
  Mesh room;             // box of edge 12 around the origin, seen from inside
  Mesh restSphere;       // radius 2, never drawn: the shape every frame starts from
  Mesh wobblingSphere;   // same layout, positions and normals rewritten every frame
};

SphereRoomState sphereRoom;

constexpr int kImageSide = 256;  // both images, pixels

void setRoomLight() {
  const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.9f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.02f);
}

// A field of view breathing between 80 and 120 degrees; the light sits 5 units above the eye.
void setRoomProjectionAndLight(double t) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(100.0 + 20.0 * std::sin(0.003 * t), kLetterboxAspect, 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat position[4] = {0.0f, 5.0f, 0.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
}

// The eye circles the vertical axis 2.75 to 5.75 from it at heights -4 to 4, inside the
// walls at +-6; the tilted up-vector rolls the picture slowly.
void placeRoomCamera(double t) {
  const double distance = 4.25 + 1.5 * std::sin(0.002 * t);
  const double around = 0.0008726646259971648 * t;  // 0.05 degrees a millisecond
  const double roll = 0.00006981317007977319 * t;   // 0.004 degrees a millisecond
  gluLookAt(distance * std::sin(around), 4.0 * std::sin(0.001 * t), distance * std::cos(around),
            0.0, 0.0, 0.0, std::sin(roll), 1.0, std::cos(roll));
}

// Unlit, its inward faces drawn.
void drawRoom() {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, sphereRoom.roomTexture);
  glDisable(GL_LIGHTING);
  glCullFace(GL_FRONT);
  drawMeshArrays(sphereRoom.room);
  glCullFace(GL_BACK);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}

void drawWobblingSphere(double t) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, sphereRoom.sphereTexture);
  glRotatef(static_cast<GLfloat>(360.0 * std::sin(0.00006 * t)), 1.0f, 0.0f, 0.0f);
  glRotatef(static_cast<GLfloat>(360.0 * std::sin(0.00007 * t)), 0.0f, 1.0f, 0.0f);
  glRotatef(static_cast<GLfloat>(360.0 * std::sin(0.00005 * t)), 0.0f, 0.0f, 1.0f);
  drawMeshArrays(sphereRoom.wobblingSphere);
}

}  // namespace

void wobbleSphere(double t, const Mesh& rest, Mesh& wobbling) {
  const double phaseX = 0.003 * t, phaseY = 0.004 * t, phaseZ = 0.005 * t;
  for (int i = 0; i < rest.vertexCount; ++i) {
    const MeshVertex& r = rest.vertices[i];
    const double f = 1.32 + 0.33 * std::sin(phaseX + 0.58 * r.x) +
                     0.56 * std::sin(phaseY + 0.83 * r.y) + 0.13 * std::sin(phaseZ + 0.38 * r.z);
    const double scale = 0.8 * f;
    MeshVertex& w = wobbling.vertices[i];
    w.x = static_cast<float>(scale * r.x);
    w.y = static_cast<float>(scale * r.y);
    w.z = static_cast<float>(scale * r.z);
  }
  computeMeshNormals(wobbling);
}

void setupSphereRoom() {
  sphereRoom.roomTexture = createImageTexture("pink_frame.bin", kImageSide, true);
  sphereRoom.sphereTexture = createImageTexture("blue_tiles.bin", kImageSide, true);
  buildBoxMesh(sphereRoom.room, 2, 2, 12.0f, 3.0f, 3.0f);
  buildSphereMesh(sphereRoom.restSphere, 64, 64, 2.0f, 1.0f, 1.0f);
  buildSphereMesh(sphereRoom.wobblingSphere, 64, 64, 2.0f, 6.0f, 6.0f);
}

void renderSphereRoom(std::uint32_t localMs) {
  const double t = static_cast<double>(localMs);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  setRoomLight();
  setRoomProjectionAndLight(t);
  placeRoomCamera(t);
  drawRoom();
  wobbleSphere(t, sphereRoom.restSphere, sphereRoom.wobblingSphere);
  drawWobblingSphere(t);
  glPopAttrib();
}

void releaseSphereRoom() {
  releaseMesh(sphereRoom.wobblingSphere);
  releaseMesh(sphereRoom.restSphere);
  releaseMesh(sphereRoom.room);
}
