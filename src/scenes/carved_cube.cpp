// Carved cube: a small green-tiled cube inside a dome ringed with grey bands; two invisible
// spheres wander around it and bite craters into it every frame. A warm light rides with the
// circling camera, and the cube alone, drawn small, blurred and brightened, is added over the
// picture as a glow.
#include "scenes/carved_cube.h"

#include "show_gl.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "gfx/image_texture.h"
#include "gfx/letterbox.h"
#include "platform/show_size.h"
#include "gfx/mesh.h"
#include "gfx/passes.h"
#include "gfx/pixels.h"

namespace {

struct CarvedCubeState {
  GLuint glowTexture;    // glowSquare(128) RGBA, rewritten every frame from the back buffer
  GLuint tileTexture;    // recoloured blue tiles: green tiles, near-white joints
  GLuint stripeTexture;  // two greys, 16 rows each: the dome's bands
  Mesh dome;             // inner wall, 30 x 30 sphere of radius 0.9
  Mesh referenceCube;    // the cube as built, never changed
  Mesh onceDentedCube;   // positions after the first dent
  Mesh carvedCube;       // positions after both dents, with normals: the one drawn
};

CarvedCubeState carvedCube;

constexpr int kImageSide = 256;                        // the blue tiles image, pixels
constexpr double kDegrees = std::numbers::pi / 180.0;  // radians per degree

constexpr float kDentRadius = 0.35f;   // radius of the two carving spheres
constexpr double kDentDistance = 0.4;  // their centres' distance from the cube's centre

void dentOnce(double cx, double cy, double cz, const Mesh& reference, const Mesh& source,
              Mesh& target) {
  dentMesh(static_cast<float>(kDentDistance * cx), static_cast<float>(kDentDistance * cy),
           static_cast<float>(kDentDistance * cz), kDentRadius, reference, source, target);
}

// A very bright warm light fixed to the camera, which circles the cube inside the dome at
// 0.4 to 0.7 from its centre with a rolling up-vector.
void placeCameraAndLight(double t) {
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  const GLfloat specular[4] = {2.8f, 1.8f, 0.8f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, kLetterboxAspect, 0.1, 3000.0);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const double lightDistance = 0.5 + 0.2 * std::fabs(std::sin(0.00009 * t));
  const double theta = 360.0 * std::cos(0.000402 * t) * kDegrees;
  const double phi = 360.0 * std::sin(0.000303 * t) * kDegrees;
  const GLfloat position[4] = {
      static_cast<GLfloat>(lightDistance * std::sin(theta) * std::cos(phi)),
      static_cast<GLfloat>(lightDistance * std::sin(theta) * std::sin(phi)),
      static_cast<GLfloat>(lightDistance * std::cos(theta)), 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);

  const double eyeDistance = 0.4 + 0.3 * std::fabs(std::sin(0.00202 * t));
  const double gamma = 360.0 * std::cos(0.000401 * t) * kDegrees;
  const double beta = 360.0 * std::sin(0.000302 * t) * kDegrees;
  const double roll = 0.04 * t * kDegrees;
  gluLookAt(eyeDistance * std::sin(gamma) * std::cos(beta),
            eyeDistance * std::sin(gamma) * std::sin(beta), eyeDistance * std::cos(gamma), 0.0,
            0.0, 0.0, 0.9 * std::sin(roll), 1.0, 0.9 * std::cos(roll));
}

void drawCube() {
  const GLfloat ambient[4] = {0.2f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  const GLfloat specular[4] = {3.0f, 2.8f, 2.8f, 1.0f};
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 90.0f);
  glBindTexture(GL_TEXTURE_2D, carvedCube.tileTexture);
  drawMeshArrays(carvedCube.carvedCube);
}

// Only the inner wall is drawn, lit through the back material.
void drawDome(double t) {
  glPushMatrix();
  glBindTexture(GL_TEXTURE_2D, carvedCube.stripeTexture);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glCullFace(GL_FRONT);
  const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  const GLfloat diffuse[4] = {1.2f, 1.2f, 1.2f, 1.0f};
  const GLfloat specular[4] = {3.8f, 3.8f, 3.8f, 1.0f};
  glMaterialfv(GL_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_BACK, GL_SHININESS, 20.0f);
  const GLfloat tumble = static_cast<GLfloat>(360.0 * std::sin(0.0001 * t));
  glRotatef(tumble, 1.0f, 0.0f, 0.0f);
  glRotatef(static_cast<GLfloat>(360.0 * std::sin(0.0002 * t)), 0.0f, 1.0f, 0.0f);
  glRotatef(tumble, 0.0f, 0.0f, 1.0f);
  drawMeshArrays(carvedCube.dome);
  glCullFace(GL_BACK);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glPopMatrix();
}

// The cube alone in the lower-left square, with the full view's projection, grabbed and
// blurred into the glow texture.
void renderGlowSource() {
  const int side = glowSquare(kCarvedCubeGlowSize).side;
  glViewport(0, 0, side, side);
  drawCube();
  grabCarvedCubeGlow();
}

void renderMainPicture(double t) {
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  useLetterboxViewport();
  drawCube();
  drawDome(t);
}

// Later scenes draw without highlights: they rely on the front specular being black.
void restoreStandingState() {
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_COLOR_MATERIAL);
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT, GL_SPECULAR, black);
}

// The blue tiles turned green and darker.
void shiftTileColours(PixelBuffer pixels, int count) {
  shiftImageColours(pixels, count, 70.0, 0.1, -40.0);
}

}  // namespace

void dentMesh(float cx, float cy, float cz, float radius, const Mesh& reference,
              const Mesh& source, Mesh& target) {
  const float radiusSquared = radius * radius;
  for (int j = 0; j < source.vertexCount; ++j) {
    const MeshVertex& v = source.vertices[j];
    MeshVertex& out = target.vertices[j];
    const float dx = v.x - cx, dy = v.y - cy, dz = v.z - cz;
    const float lengthSquared = dx * dx + dy * dy + dz * dz;
    if (lengthSquared > radiusSquared) {
      out.x = v.x;
      out.y = v.y;
      out.z = v.z;
      continue;
    }
    const float inverseLength = 1.0f / std::sqrt(lengthSquared);
    const MeshVertex& limit = reference.vertices[j];
    out.x = std::fmin(cx + radius * (dx * inverseLength), limit.x);
    out.y = std::fmin(cy + radius * (dy * inverseLength), limit.y);
    out.z = std::fmin(cz + radius * (dz * inverseLength), limit.z);
  }
}

void carveCube(double t, const Mesh& reference, Mesh& onceDented, Mesh& twiceDented) {
  const double a = 360.0 * std::cos(0.0003 * t) * kDegrees;
  const double b = 360.0 * std::sin(0.0002 * t) * kDegrees;
  dentOnce(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a), reference,
           reference, onceDented);
  // The same two angles with their roles exchanged.
  dentOnce(std::sin(b) * std::cos(a), std::sin(b) * std::sin(a), std::cos(b), reference,
           onceDented, twiceDented);
  computeMeshNormals(twiceDented);
}

void grabCarvedCubeGlow() {
  const CornerSquare glow = glowSquare(kCarvedCubeGlowSize);
  glBindTexture(GL_TEXTURE_2D, carvedCube.glowTexture);
  copyBackBufferToTexture(0, 0, glow.side, glow.side);
  feedbackBlurTexture(glow.side, glow.textureSide, carvedCube.glowTexture, 0.34f, 4, 1);
}

// Stretched over the letterbox, the square glow lines up with the cube, since both views
// share the projection; added unscaled with the white that the blur leaves as colour.
void addCarvedCubeGlow() {
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  addTextureOverView(carvedCube.glowTexture, glowSquare(kCarvedCubeGlowSize).coverage);
  glDisable(GL_BLEND);
}

void setupCarvedCube() {
  carvedCube.glowTexture = createCornerTexture(glowSquare(kCarvedCubeGlowSize).textureSide);
  carvedCube.tileTexture =
      createImageTexture("blue_tiles.bin", kImageSide, true, shiftTileColours);
  carvedCube.stripeTexture = makeQuadrantTexture(32, 0x999999, 0x999999, 0xAAAAAA, 0xAAAAAA);
  buildSphereMesh(carvedCube.dome, 30, 30, 0.9f, 15.0f, 15.0f);
  buildBoxMesh(carvedCube.referenceCube, 20, 20, 0.4f, 2.0f, 2.0f);
  buildBoxMesh(carvedCube.onceDentedCube, 20, 20, 0.4f, 2.0f, 2.0f);
  buildBoxMesh(carvedCube.carvedCube, 20, 20, 0.4f, 2.0f, 2.0f);
}

void renderCarvedCube(std::uint32_t localMs) {
  const double t = static_cast<double>(localMs);
  glColor3f(1.0f, 1.0f, 1.0f);
  carveCube(t, carvedCube.referenceCube, carvedCube.onceDentedCube, carvedCube.carvedCube);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  placeCameraAndLight(t);
  renderGlowSource();
  renderMainPicture(t);
  addCarvedCubeGlow();
  glPopAttrib();
  restoreStandingState();
}

void releaseCarvedCube() {
  releaseMesh(carvedCube.referenceCube);
  releaseMesh(carvedCube.onceDentedCube);
  releaseMesh(carvedCube.carvedCube);
  releaseMesh(carvedCube.dome);
}
