// The ball column room drawn in the headless context: its frames against their references
// across a run and a cut, the ghost picture it carries, and the state it restores.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/letterbox.h"
#include "gfx/passes.h"
#include "platform/embedded_assets.h"
#include "scenes/ball_column_room.h"
#include "support/headless_gl.h"
#include "support/inherited_state.h"

namespace {

// The letterbox as it stands in the framebuffer, RGBA rows bottom up.
std::vector<unsigned char> readLetterbox() {
  std::vector<unsigned char> pixels(kLetterboxWidth * kLetterboxHeight * 4);
  glReadPixels(kLetterboxX, kLetterboxY, kLetterboxWidth, kLetterboxHeight, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The texture bound to GL_TEXTURE_2D (the scene leaves its ghost texture bound), RGBA.
std::vector<unsigned char> readBoundGhostTexture() {
  std::vector<unsigned char> texels(256 * 256 * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

double shareOfPixelsDiffering(const std::vector<unsigned char>& a,
                              const std::vector<unsigned char>& b, int tolerance) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(a[i + c] - b[i + c]) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / static_cast<double>(a.size() / 4);
}

double meanColour(const std::vector<unsigned char>& pixels) {
  double sum = 0.0;
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
  return sum / static_cast<double>(pixels.size() / 4 * 3);
}

// Renders frames at 60 a second of local time, the last at lastMs.
void renderRun(unsigned lastMs, int frames) {
  for (int frame = frames - 1; frame >= 0; --frame) {
    renderBallColumnRoom(lastMs - static_cast<unsigned>(frame * 50 / 3));
  }
}

// Each test starts from a fresh set-up, so its ghost texture starts black.
class BallColumnRoomFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* asset : {"octagon_tiles.bin", "disc.bin"}) {
      if (findEmbeddedAsset(asset).bytes == nullptr) FAIL() << "missing asset " << asset;
    }
    openHeadlessGL();
    while (glGetError() != GL_NO_ERROR) {
    }  // errors left by earlier tests are theirs, not this scene's
    setupBallColumnRoom();
    set = true;
    leaveStateOfKnotAndCarvedCube();
    expectNoGLError();
  }
  void TearDown() override {
    if (set) releaseBallColumnRoom();
  }
  bool set = false;
};

TEST_F(BallColumnRoomFrames, MatchesReferenceFramesAcrossARunAndACut) {
  struct Shot {
    unsigned lastMs;  // local time of the frame compared
    int frames;       // frames rendered up to it, 60 a second
  };
  // A run from the scene's start, a later run, then one frame after a cut to a far time.
  const Shot shots[] = {{2000, 10}, {9000, 10}, {160000, 1}};
  for (const Shot& shot : shots) {
    renderRun(shot.lastMs, shot.frames);
    expectNoGLError();
    const std::string name = "scene_ball_column_room_" + std::to_string(shot.lastMs);
    expectFrameMatchesReference(name.c_str(), 8, 0.01);
  }
}

TEST_F(BallColumnRoomFrames, GhostCarriesTheEarlierPictureAcrossACut) {
  // The first frame at the cut's target time, its ghost made from a black one.
  renderBallColumnRoom(160000);
  const std::vector<unsigned char> freshFrame = readLetterbox();
  const std::vector<unsigned char> freshGhost = readBoundGhostTexture();

  // A run elsewhere, then the cut back to the same time: only the ghost can differ.
  renderRun(5000, 12);
  renderBallColumnRoom(160000);
  expectNoGLError();
  const std::vector<unsigned char> cutFrame = readLetterbox();
  const std::vector<unsigned char> cutGhost = readBoundGhostTexture();

  EXPECT_GT(shareOfPixelsDiffering(freshGhost, cutGhost, 4), 0.2);
  EXPECT_GT(shareOfPixelsDiffering(freshFrame, cutFrame, 4), 0.2);
  // The ghost is added, so the walls only brighten.
  EXPECT_GT(meanColour(cutGhost), meanColour(freshGhost));
  EXPECT_GT(meanColour(cutFrame), meanColour(freshFrame));
}

TEST_F(BallColumnRoomFrames, CaptureCornerNeverShowsAndTheLetterboxIsRestored) {
  renderRun(3000, 3);
  expectNoGLError();
  // (10, 10) lies in the capture corner but below the letterbox: the second clear wiped it.
  unsigned char corner[4];
  readPixelRGBA(10, 10, corner);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
  unsigned char middle[4];
  readPixelRGBA(400, 300, middle);
  EXPECT_GT(middle[0] + middle[1] + middle[2], 0);

  expectLetterboxViewport();
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[3], 0.9f);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

// Local times of a run of frames at 60 a second from firstMs.
std::vector<uint32_t> runTimes(uint32_t firstMs, int frames) {
  std::vector<uint32_t> times;
  for (int frame = 0; frame < frames; ++frame) times.push_back(firstMs + frame * 50 / 3);
  return times;
}

std::vector<unsigned char> textureTexels(unsigned int texture) {
  std::vector<unsigned char> texels;
  readTexture(texture, texels);
  return texels;
}

// The carry step writes into any texture what whole frames write into the ghost, frames
// ending as the director ends them (colour white).
TEST_F(BallColumnRoomFrames, CarryWritesWhatWholeFramesWriteIntoTheGhost) {
  const std::vector<uint32_t> times = runTimes(4000, 6);
  for (uint32_t t : times) {
    renderBallColumnRoom(t);
    glColor3f(1, 1, 1);
  }
  const std::vector<unsigned char> rendered = textureTexels(ballColumnRoomGhost());

  const unsigned int other = createCornerTexture(256);
  for (uint32_t t : times) carryBallColumnRoom(t, other);
  expectNoGLError();
  EXPECT_EQ(textureTexels(other), rendered);
  EXPECT_EQ(textureTexels(ballColumnRoomGhost()), rendered) << "the ghost itself is untouched";
  expectLetterboxViewport();
  glDeleteTextures(1, &other);
}

// The ghost forgets its past: histories of the last 48 frames started from all black and all
// white end equal, and equal to the history from the scene's first frame. The seek relies on
// this to rebuild the ghost without drawing its whole past.
TEST_F(BallColumnRoomFrames, GhostHistoriesFromBlackAndWhiteMeetTheTrueOne) {
  const std::vector<uint32_t> times = runTimes(20000, 120);
  const unsigned int exact = ballColumnRoomGhost();
  for (uint32_t t : times) carryBallColumnRoom(t, exact);
  const unsigned int fromBlack = createCornerTexture(256);
  const unsigned int fromWhite = createCornerTexture(256);
  fillTexture(fromWhite, 255);
  for (size_t i = times.size() - 48; i < times.size(); ++i) {
    carryBallColumnRoom(times[i], fromBlack);
    carryBallColumnRoom(times[i], fromWhite);
  }
  const std::vector<unsigned char> truth = textureTexels(exact);
  EXPECT_EQ(textureTexels(fromBlack), truth);
  EXPECT_EQ(textureTexels(fromWhite), truth);
  // Ten frames are not enough: the white start still shows.
  fillTexture(fromBlack, 0);
  fillTexture(fromWhite, 255);
  for (size_t i = times.size() - 10; i < times.size(); ++i) {
    carryBallColumnRoom(times[i], fromBlack);
    carryBallColumnRoom(times[i], fromWhite);
  }
  EXPECT_NE(textureTexels(fromBlack), textureTexels(fromWhite));
  const unsigned int made[] = {fromBlack, fromWhite};
  glDeleteTextures(2, made);
}

}  // namespace
