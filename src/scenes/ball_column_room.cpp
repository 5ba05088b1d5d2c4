// Ball column room: a tiled room holding a swaying, turning column of eight disc-printed
// balls, a point light circling it and a camera roaming on slow sines. Just inside the walls
// hangs a second box drawn additively with a picture of the view itself, captured earlier in
// the same frame into a 256 x 256 corner (at 800 x 600), which in turn holds the frame before: the walls
// carry a lagging ghost of the view that echoes on from frame to frame, and across cuts.
//
// The scene sets no specular colour: the balls show the front specular the knot scene
// leaves, the walls and the ghost box (seen from inside, lit two-sided) the back specular
// the carved cube leaves.
#include "scenes/ball_column_room.h"

#include "show_gl.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gfx/camera.h"
#include "gfx/image_texture.h"
#include "gfx/letterbox.h"
#include "platform/show_size.h"
#include "gfx/mesh.h"
#include "gfx/passes.h"
#include "gfx/pixels.h"

namespace {

constexpr int kGhostSize = 256;  // the ghost's capture corner at 800 x 600, pixels
constexpr int kImageSide = 256;  // the octagon tiles and disc images, pixels

struct BallColumnRoomState {
  unsigned int ghostTexture;  // cornerSquare(kGhostSize) RGBA, level 0 only; kept throughout
  unsigned int roomTexture;   // octagon tiles, mipmapped
  unsigned int ballTexture;   // disc, mipmapped
  Mesh roomMesh;              // box of size 8, drawn scaled (2, 1.5, 2): +-8 x, +-6 y, +-8 z
  Mesh ghostBoxMesh;          // box of size 7.9, same scale: just inside the room's walls
  Mesh ballMesh;              // sphere of radius 0.6
  GLuint ballList;            // display lists holding the ball and the room meshes
  GLuint roomList;
};

BallColumnRoomState ballColumnRoom;

// Light 0's colours and fall-off, lighting and texturing on with the room's tiles bound.
void setRoomLighting() {
  const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.015f);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, ballColumnRoom.roomTexture);
}

// The perspective and the camera both go into the projection matrix, so the modelview
// holds room coordinates only.
void setRoomCamera(double t) {
  const Camera camera = roomCamera(t);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90.0, kLetterboxAspect, 0.1, 1000.0);
  lookThrough(camera);
}

// A point light circling the vertical axis at radius 4 every 2094 ms, its height drifting
// over about 209 s.
void placeRoomLight(double t) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat position[4] = {static_cast<float>(4.0 * std::sin(0.003 * t)),
                               static_cast<float>(4.0 * std::sin(0.00003 * t)),
                               static_cast<float>(4.0 * std::cos(0.003 * t)), 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
}

// The room seen from inside: front faces culled, lit from both sides.
void drawRoom() {
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glCullFace(GL_FRONT);
  glScalef(2.0f, 1.5f, 2.0f);
  glCallList(ballColumnRoom.roomList);
  glCullFace(GL_BACK);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}

// Eight balls, bottom to top, the column turned by one angle and every ball tumbling alike.
void drawBallColumn(double t) {
  glBindTexture(GL_TEXTURE_2D, ballColumnRoom.ballTexture);
  glLoadIdentity();
  const float columnTurn = static_cast<float>(360.0 * std::sin(0.0002 * t));
  const float tumbleY = static_cast<float>(360.0 * std::sin(0.0003 * t));
  const float tumbleXZ = static_cast<float>(360.0 * std::sin(0.0004 * t));
  for (int ball = kColumnFirstBall; ball <= kColumnLastBall; ++ball) {
    const ColumnBall placed = columnBall(ball, t);
    const float scale = static_cast<float>(placed.scale);
    glLoadIdentity();
    glRotatef(columnTurn, 0.0f, 1.0f, 0.0f);
    glTranslatef(static_cast<float>(placed.offset.x), static_cast<float>(placed.offset.y),
                 static_cast<float>(placed.offset.z));
    glScalef(scale, scale, scale);
    glRotatef(tumbleXZ, 1.0f, 0.0f, 0.0f);
    glRotatef(tumbleY, 0.0f, 1.0f, 0.0f);
    glRotatef(tumbleXZ, 0.0f, 0.0f, 1.0f);
    glCallList(ballColumnRoom.ballList);
  }
}

// The ghost box, seen from inside, adds the ghost picture (modulated by the lit colour) onto
// the walls behind it; the balls, nearer, hide it. The colour stays (1, 1, 1, 0.9) after it.
void drawGhostBox(unsigned int ghost) {
  glBindTexture(GL_TEXTURE_2D, ghost);
  scaleTextureCoordinates(cornerSquare(kGhostSize).coverage);
  glLoadIdentity();
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
  glCullFace(GL_FRONT);
  glScalef(2.0f, 1.5f, 2.0f);
  drawMeshArrays(ballColumnRoom.ghostBoxMesh);
  scaleTextureCoordinates(1.0f);
  glCullFace(GL_BACK);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  glDisable(GL_BLEND);
}

// The whole room for local time t into whatever viewport is current, with the ghost picture
// from texture ghost; it leaves that texture bound.
void drawRoomPass(double t, unsigned int ghost) {
  setRoomLighting();
  setRoomCamera(t);
  placeRoomLight(t);
  drawRoom();
  drawBallColumn(t);
  drawGhostBox(ghost);
}

// The room into the 256 x 256 corner with the ghost on its box, captured into that same ghost
// texture: the picture the next frame's ghost box shows.
void drawGhostPass(double t, unsigned int ghost) {
  const int side = cornerSquare(kGhostSize).side;
  glViewport(0, 0, side, side);
  drawRoomPass(t, ghost);
  copyBackBufferToTexture(0, 0, side, side);
}

}  // namespace

Camera roomCamera(double t) {
  const double s = std::sin(0.0005235987755982988 * t);  // 0.03 degrees a millisecond
  const double r = 4.0 + 1.7 * s;
  return {{r * s, 3.6 * std::sin(0.0006981317007977319 * t),
           r * std::cos(0.00034906585039886593 * t) + 0.3},
          {3.4 * std::cos(0.0008726646259971648 * t), 4.0 * std::sin(0.0010471975511965976 * t),
           2.2 * std::cos(0.0010471975511965976 * t)}};
}

ColumnBall columnBall(int ball, double t) {
  const double wave = std::sin(0.65 * ball + 0.003 * t);
  return {{1.3 * wave, ball + 0.5, 1.15 * wave}, 0.75 * (1.4 - 0.3 * std::abs(ball))};
}

void setupBallColumnRoom() {
  // Black until the first capture.
  ballColumnRoom.ghostTexture = createCornerTexture(cornerSquare(kGhostSize).textureSide);
  ballColumnRoom.roomTexture = createImageTexture("octagon_tiles.bin", kImageSide, true);
  ballColumnRoom.ballTexture = createImageTexture("disc.bin", kImageSide, true);

  buildBoxMesh(ballColumnRoom.roomMesh, 20, 20, 8.0f, 1.5f, 1.5f);
  buildBoxMesh(ballColumnRoom.ghostBoxMesh, 10, 10, 7.9f, 1.0f, 1.0f);
  buildSphereMesh(ballColumnRoom.ballMesh, 24, 24, 0.6f, 1.0f, 1.0f);

  ballColumnRoom.ballList = compileMeshList(ballColumnRoom.ballMesh);
  ballColumnRoom.roomList = compileMeshList(ballColumnRoom.roomMesh);
}

// The room into the 256 x 256 corner once for each step, with the ghost so far on the box,
// each time captured as the new ghost; then, cleared, into the letterbox with the last one.
// The letterbox pass follows the last corner pass without a fresh start, as the show first
// drew its frames.
void renderBallColumnRoomCarrying(std::uint32_t localMs, const std::uint32_t* steps, int count) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);

  for (int step = 0; step < count; ++step) {
    if (step > 0) {  // each further pass starts as the frame's first did, as carry does
      glPopAttrib();
      glPushAttrib(GL_ENABLE_BIT);
      glColor3f(1.0f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    drawGhostPass(static_cast<double>(steps[step]), ballColumnRoom.ghostTexture);
  }

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  useLetterboxViewport();
  drawRoomPass(static_cast<double>(localMs), ballColumnRoom.ghostTexture);

  glPopAttrib();
}

// As the show first ran: one ghost pass a frame, at the frame's own time.
void renderBallColumnRoom(std::uint32_t localMs) {
  renderBallColumnRoomCarrying(localMs, &localMs, 1);
}

unsigned int ballColumnRoomGhost() { return ballColumnRoom.ghostTexture; }

// The first half of renderBallColumnRoom. Every frame starts with the colour white, which the
// previous frame's end leaves; set here, so that carry steps can follow one another.
void carryBallColumnRoom(std::uint32_t localMs, unsigned int texture) {
  glColor3f(1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  drawGhostPass(static_cast<double>(localMs), texture);
  glPopAttrib();
  useLetterboxViewport();
}

// The textures and display lists stay: they live until the GL context ends.
void releaseBallColumnRoom() {
  releaseMesh(ballColumnRoom.ballMesh);
  releaseMesh(ballColumnRoom.ghostBoxMesh);
  releaseMesh(ballColumnRoom.roomMesh);
}
