// Feedback cube room: a fogged room of brown and tan tiles, a ring of twelve tumbling star
// balls, and a spinning cube in the middle whose faces show the room itself, cube included,
// three levels deep. The picture on the cube is made each frame by drawing the room into a
// 128 x 128 corner (at 800 x 600) of the back buffer three times, copying the corner into the feedback
// texture after each pass, so each pass's cube wears the previous pass's picture.
//
// Inherited GL state it relies on: the back material (bright specular) left by the carved
// cube lights the inner walls; the front material's specular is black, so balls and cube
// show no highlight; depth test, culling, normalisation and colour material are standing
// state.
#include "scenes/feedback_cube_room.h"

#include "show_gl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/colour.h"
#include "gfx/image_texture.h"
#include "gfx/letterbox.h"
#include "platform/show_size.h"
#include "gfx/mesh.h"
#include "gfx/passes.h"
#include "gfx/pixels.h"

namespace {

constexpr int kCornerSize = 128;  // side of the feedback corner at 800 x 600, pixels
constexpr int kImageSize = 256;   // side of the wall and star images, pixels

struct FeedbackCubeRoom {
  GLuint feedbackTexture;  // cornerSquare(128), rewritten from the corner three times a frame
  GLuint wallTexture;      // the recoloured blue tiles
  GLuint starTexture;      // the star image, on the balls
  Mesh ballMesh;           // sphere, radius 0.5
  GLuint ballList;         // the ball mesh, recorded once
  Mesh roomMesh;           // box of edge 7, seen from inside
  Mesh cubeMesh;           // box of edge 1.5, the feedback screen
};

FeedbackCubeRoom room;

// The frame's four room passes: three into the corner, the fourth into the full view.
const RoomPass roomPasses[] = {
    // fullView, drawCube, copyAfter
    {false, false, true},  // the room alone: the texture's first picture
    {false, true, true},   // room and cube showing one level
    {false, true, true},   // room and cube showing two levels
    {true, true, false},   // the frame: the cube shows three levels
};

// The blue tiles as the wall's colours, pixel by pixel with one carried colour.
void recolourWall(PixelBuffer pixels, int count) {
  CarriedColour carry = {0, 0, 0};
  for (int n = 0; n < count; ++n) pixels[n] = recolourWallPixel(pixels[n], carry);
}

void setFog() {
  const GLfloat grey[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, 0.5f);
  glFogf(GL_FOG_START, 0.0f);
  glFogf(GL_FOG_END, 1.0f);
  glFogfv(GL_FOG_COLOR, grey);
  glEnable(GL_FOG);
}

void setRoomLight() {
  const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.9f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.02f);
}

// The camera lives in the projection matrix, so lighting and fog work in room space turned
// -90 degrees about x: the fog thickens above and below the ring of balls.
void setRoomCamera(double t) {
  const double c = 0.0005235987755982988 * t;   // 0.03 degrees per ms
  const double d = 0.00034906585039886593 * t;  // 0.02 degrees per ms
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(80, kLetterboxAspect, 0.1, 1000);
  gluLookAt(1.5 * std::sin(c), 1 + 2.5 * std::fabs(std::sin(0.0003 * t)), -1.5 * std::cos(c), 0,
            0, 0, std::fabs(std::sin(d)), 0, std::fabs(std::cos(d)));
  glRotatef(90, 1, 0, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(-90, 1, 0, 0);
}

void drawRoomWalls() {
  const GLfloat lampPosition[4] = {0.0f, 3.25f, 0.0f, 1.0f};  // just under the ceiling
  glLightfv(GL_LIGHT0, GL_POSITION, lampPosition);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glCullFace(GL_FRONT);
  drawMeshArrays(room.roomMesh);
  glCullFace(GL_BACK);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}

// Twelve balls on a ring of radius 2 at height 0.25, each tumbling on its own phases; the
// ring angle k (degrees) enters those phases as a plain number.
void drawBallRing(double t) {
  const double e = 360 * std::sin(0.00012 * t);
  glBindTexture(GL_TEXTURE_2D, room.starTexture);
  for (int k = 0; k < 360; k += 30) {
    const double ringAngle = k * std::numbers::pi / 180;
    glLoadIdentity();
    glRotatef(-90, 1, 0, 0);
    glRotatef(e, 0, 1, 0);
    glTranslatef(2 * std::sin(ringAngle), 0.25f, 2 * std::cos(ringAngle));
    glRotatef(360 * std::sin(0.01 * k + 0.0003 * t), 1, 0, 0);
    glRotatef(360 * std::sin(0.04 * k + 0.0002 * t), 0, 1, 0);
    glRotatef(360 * std::sin(0.03 * k + 0.0001 * t), 0, 0, 1);
    glCallList(room.ballList);
  }
}

// The fogged room and its ring of balls into whatever viewport is current; leaves the
// modelview at identity, texturing and lighting on, fog off.
void drawRoomPass(double t) {
  setFog();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, room.wallTexture);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  setRoomLight();
  setRoomCamera(t);
  drawRoomWalls();
  drawBallRing(t);
  glLoadIdentity();
  glDisable(GL_FOG);
}

// The spinning cube at the ring's centre, wearing the feedback texture; angles in degrees.
void drawFeedbackCube(double a, double b, double c) {
  glRotatef(-90, 1, 0, 0);
  glTranslatef(0, 0.3f, 0);
  glRotatef(a, 1, 0, 0);
  glRotatef(b, 0, 1, 0);
  glRotatef(c, 0, 0, 1);
  glBindTexture(GL_TEXTURE_2D, room.feedbackTexture);
  scaleTextureCoordinates(cornerSquare(kCornerSize).coverage);
  drawMeshArrays(room.cubeMesh);
  scaleTextureCoordinates(1.0f);
}

void copyCornerToFeedbackTexture() {
  glBindTexture(GL_TEXTURE_2D, room.feedbackTexture);
  const int side = cornerSquare(kCornerSize).side;
  copyBackBufferToTexture(0, 0, side, side);
}

}  // namespace

std::uint32_t recolourWallPixel(std::uint32_t pixel, CarriedColour& carry) {
  const double red = pixel & 0xFF;
  const double green = (pixel >> 8) & 0xFF;
  const double blue = (pixel >> 16) & 0xFF;
  double h, s, v;
  rgbToHsv(255 - blue, 255 - green, 255 - red, h, s, v);
  if (h != kUndefinedHue) h = h < 6 ? h + 354 : h - 6;
  hsvToRgb(h, std::min(s + 0.05, 1.0), std::max(v - 30, 0.0), carry.r, carry.g, carry.b);
  const std::uint32_t r = static_cast<std::uint32_t>(static_cast<int>(carry.r));
  const std::uint32_t g = static_cast<std::uint32_t>(static_cast<int>(carry.g));
  const std::uint32_t b = static_cast<std::uint32_t>(static_cast<int>(carry.b));
  return (r << 16) | (g << 8) | b;
}

const RoomPass* roomPassSchedule(int& count) {
  count = static_cast<int>(sizeof roomPasses / sizeof roomPasses[0]);
  return roomPasses;
}

void setupFeedbackCubeRoom() {
  room.feedbackTexture = createCornerTexture(cornerSquare(kCornerSize).textureSide);
  room.wallTexture = createImageTexture("blue_tiles.bin", kImageSize, true, recolourWall);
  room.starTexture = createImageTexture("star.bin", kImageSize, true);
  buildSphereMesh(room.ballMesh, 20, 20, 0.5f, 4.0f, 4.0f);
  buildBoxMesh(room.roomMesh, 10, 10, 7.0f, 4.0f, 4.0f);
  buildBoxMesh(room.cubeMesh, 5, 5, 1.5f, 1.0f, 1.0f);
  room.ballList = compileMeshList(room.ballMesh);
}

void renderFeedbackCubeRoom(std::uint32_t localMs) {
  const double t = localMs;
  const double cubeA = 360 * std::sin(0.0003 * t);
  const double cubeB = 360 * std::sin(0.0002 * t);
  const double cubeC = 360 * std::sin(0.0001 * t);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  const int side = cornerSquare(kCornerSize).side;
  glViewport(0, 0, side, side);
  for (const RoomPass& pass : roomPasses) {
    if (pass.fullView) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      useLetterboxViewport();
    }
    drawRoomPass(t);
    if (pass.drawCube) drawFeedbackCube(cubeA, cubeB, cubeC);
    if (pass.copyAfter) copyCornerToFeedbackTexture();
  }
  glPopAttrib();
}

void releaseFeedbackCubeRoom() {
  releaseMesh(room.cubeMesh);
  releaseMesh(room.roomMesh);
  releaseMesh(room.ballMesh);
}
