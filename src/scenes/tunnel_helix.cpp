// Tunnel helix: the camera rides inside a blue-and-white checkered tube around a checkered
// rod, circled by a turning helix of 64 flattened red-and-orange balls. A directional light
// swings around. The scene sets no material of its own: its highlights come from the
// specular colours the knot scene and the carved cube leave behind.
#include "scenes/tunnel_helix.h"

#include "show_gl.h"

#include <cmath>

#include "gfx/camera.h"
#include "gfx/letterbox.h"
#include "gfx/mesh.h"
#include "gfx/pixels.h"

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

struct TunnelHelixState {
  Mesh wallMesh;             // tube of radius 1, height 1; drawn scaled to radius 3, 60 long
  Mesh rodMesh;              // the same tube with a coarser checker; drawn at radius 0.75
  Mesh ballMesh;             // unit sphere, flattened per ball
  unsigned int wallTexture;  // 32 x 32 blue/white checker
  unsigned int rodTexture;   // 64 x 64 blue/white checker
  unsigned int ballTexture;  // 64 x 64 red/orange checker
  GLuint wallList;           // display lists holding the three meshes
  GLuint rodList;
  GLuint ballList;
};

TunnelHelixState tunnelHelix;

// Light 0's colours; the attenuation has no effect, as the light is directional.
void setTunnelLightColours() {
  const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  const GLfloat diffuse[4] = {0.6f, 0.6f, 0.6f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.05f);
}

// The perspective and the camera both go into the projection matrix.
void setTunnelCamera(double t) {
  const Camera camera = tunnelCamera(t);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(80.0, kLetterboxAspect, 0.1, 1000.0);
  lookThrough(camera);
}

// A directional light swinging around, given under the identity modelview, so its direction
// is in the tube's own coordinates.
void placeTunnelLight(double t) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat direction[4] = {static_cast<float>(3.0 * std::sin(0.002 * t)),
                                static_cast<float>(3.0 * std::sin(0.002 * t)),
                                static_cast<float>(-3.0 * std::cos(0.002 * t)), 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
}

// The inside of the tube only: front faces culled, lit from both sides.
void drawTunnelWall() {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glCullFace(GL_FRONT);
  glScalef(3.0f, 60.0f, 3.0f);
  glCallList(tunnelHelix.wallList);
  glCullFace(GL_BACK);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}

void callBallList() { glCallList(tunnelHelix.ballList); }

// The rod last, both faces, brightening what lies behind it: source + source * destination.
void drawRod() {
  glBindTexture(GL_TEXTURE_2D, tunnelHelix.rodTexture);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_ONE, GL_SRC_COLOR);
  glEnable(GL_BLEND);
  glScalef(0.75f, 60.0f, 0.75f);
  glCallList(tunnelHelix.rodList);
}

}  // namespace

Camera tunnelCamera(double t) {
  const double r = 2.6 + 0.4 * std::sin(0.001 * t);
  const double a = 0.03 * t * kDegreesToRadians;
  const double h = -14.0 * std::sin(0.0002 * t);
  return {{r * std::sin(a), h, r * std::cos(a)}, {0.0, h - 0.65 * std::sin(0.001 * t), 0.0}};
}

Vector3 helixBallOffset(int ball) {
  return {1.5 * std::sin(0.65 * ball), 0.8 * ball, 1.5 * std::cos(0.65 * ball)};
}

HelixTurns helixTurns(double t) {
  return {static_cast<float>(360.0 * std::sin(0.0002 * t)),
          static_cast<float>(360.0 * std::sin(0.0006 * t)),
          static_cast<float>(360.0 * std::sin(0.0005 * t))};
}

void drawHelix(double t, void (*drawBall)()) {
  const HelixTurns turns = helixTurns(t);
  for (int ball = kHelixFirstBall; ball <= kHelixLastBall; ++ball) {
    const Vector3 offset = helixBallOffset(ball);
    glLoadIdentity();
    glRotatef(turns.turnY, 0.0f, 1.0f, 0.0f);
    glTranslatef(static_cast<float>(offset.x), static_cast<float>(offset.y),
                 static_cast<float>(offset.z));
    glRotatef(turns.tumbleX, 1.0f, 0.0f, 0.0f);
    glRotatef(turns.tumbleZ, 0.0f, 0.0f, 1.0f);
    glScalef(0.45f, 0.2f, 0.45f);
    drawBall();
  }
}

void setupTunnelHelix() {
  buildCylinderMesh(tunnelHelix.wallMesh, 24, 24, 1.0f, 1.0f, 7.0f, 30.0f);
  buildCylinderMesh(tunnelHelix.rodMesh, 24, 24, 1.0f, 1.0f, 2.0f, 30.0f);
  buildSphereMesh(tunnelHelix.ballMesh, 16, 16, 1.0f, 1.0f, 1.0f);

  // Colours as 0xBBGGRR: blue (0, 0, 175), white, red (255, 0, 0), orange (255, 175, 18).
  tunnelHelix.wallTexture = makeQuadrantTexture(32, 0xAF0000, 0xFFFFFF, 0xFFFFFF, 0xAF0000);
  tunnelHelix.rodTexture = makeQuadrantTexture(64, 0xAF0000, 0xFFFFFF, 0xFFFFFF, 0xAF0000);
  tunnelHelix.ballTexture = makeQuadrantTexture(64, 0x0000FF, 0x12AFFF, 0x12AFFF, 0x0000FF);

  computeMeshNormals(tunnelHelix.wallMesh);
  computeMeshNormals(tunnelHelix.rodMesh);

  tunnelHelix.wallList = compileMeshList(tunnelHelix.wallMesh);
  tunnelHelix.rodList = compileMeshList(tunnelHelix.rodMesh);
  tunnelHelix.ballList = compileMeshList(tunnelHelix.ballMesh);
}

void renderTunnelHelix(std::uint32_t localMs) {
  const double t = static_cast<double>(localMs);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, tunnelHelix.wallTexture);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  setTunnelLightColours();
  setTunnelCamera(t);
  placeTunnelLight(t);
  drawTunnelWall();
  glBindTexture(GL_TEXTURE_2D, tunnelHelix.ballTexture);
  drawHelix(t, callBallList);
  drawRod();
  glPopAttrib();
}

// The display lists and textures stay: they live until the GL context ends.
void releaseTunnelHelix() {
  releaseMesh(tunnelHelix.wallMesh);
  releaseMesh(tunnelHelix.rodMesh);
  releaseMesh(tunnelHelix.ballMesh);
}
