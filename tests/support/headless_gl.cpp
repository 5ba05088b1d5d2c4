/*
 * Gives tests one GL display per process and ways to judge what was drawn on it. openHeadlessGL
 * comes first, because the readers and checks work on the current GL context. Expectations are
 * reported through gtest, and a failed ASSERT leaves only the helper it stands in, so the calling
 * test runs on unless it looks for the failure.
 */
#include "support/headless_gl.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "director/show_lifecycle.h"
#include "offline/png_file.h"
#include "platform/display.h"
#include "platform/framebuffer.h"

void openHeadlessGL() {
  static bool open = false;
  if (open) return;
  // The last argument keeps a driver already named in the environment; offscreen is only the
  // default.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  DisplayOptions options;
  options.offline = true;
  options.messageBoxes = false;
  // A failure returns here with open still false, so the next call tries again.
  ASSERT_TRUE(openShowDisplay(options)) << "no headless GL context";
  setupGLState();
  open = true;
}

void readPixelRGBA(int x, int y, unsigned char out[4]) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

uint64_t framebufferFingerprint() {
  std::vector<unsigned char> pixels(size_t(showOutputWidth()) * showOutputHeight() * 4);
  readShowFramebuffer(pixels.data());
  uint64_t hash = 1469598103934665603ull;  // FNV-1a, 64 bits
  for (unsigned char byte : pixels) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

void expectFrameMatchesReference(const char* name, int tolerance, double maxBadShare) {
  std::vector<unsigned char> actual(kShowWidth * kShowHeight * 4);
  readShowFramebuffer(actual.data());
  const std::string referencePath =
      std::string(QUARTZMOTH_SOURCE_DIR) + "/tests/reference/" + name + ".png";
  const std::string actualDir = std::string(QUARTZMOTH_BINARY_DIR) + "/test-frames";
  std::filesystem::create_directories(actualDir);
  // Written before any comparison, so the picture is there to look at whether the test fails or
  // returns early below.
  writePngFile(actualDir + "/" + name + ".png", kShowWidth, kShowHeight, actual.data());

  // The sanitizer build draws with other optimisations, so its pictures are not compared.
  const char* compare = std::getenv("QUARTZMOTH_COMPARE_REFERENCES");
  if (compare != nullptr && std::string(compare) == "0") return;

  const char* update = std::getenv("QUARTZMOTH_UPDATE_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(std::string(QUARTZMOTH_SOURCE_DIR) + "/tests/reference");
    ASSERT_TRUE(writePngFile(referencePath, kShowWidth, kShowHeight, actual.data()));
    return;
  }
  int width = 0, height = 0;
  std::vector<unsigned char> expected;
  ASSERT_TRUE(readPngFile(referencePath, width, height, expected))
      << "no reference frame " << referencePath
      << " (run with QUARTZMOTH_UPDATE_REFERENCES=1 to write it)";
  ASSERT_EQ(width, kShowWidth);
  ASSERT_EQ(height, kShowHeight);
  int bad = 0;
  for (int i = 0; i < kShowWidth * kShowHeight; ++i) {
    // Alpha is not compared, and the break counts a pixel once however many channels are off. With
    // tolerance 12, 100 against 112 passes and 100 against 113 is bad.
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(actual[i * 4 + c]) - int(expected[i * 4 + c])) > tolerance) {
        ++bad;
        break;
      }
    }
  }
  // Of the 480000 pixels of an 800 x 600 frame, a maxBadShare of 0.01 allows 4800 bad ones.
  const double share = double(bad) / (kShowWidth * kShowHeight);
  EXPECT_LE(share, maxBadShare) << name << ": " << bad << " pixels differ by more than "
                                << tolerance << "; actual frame in " << actualDir;
}

void expectNoGLError() {
  // Reading an error also clears it, so a later check does not report it again.
  GLenum error = glGetError();
  EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << "GL error 0x" << std::hex << error;
}

void expectLetterboxViewport() {
  std::array<GLint, 4> viewport = {-1, -1, -1, -1};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  const std::array<GLint, 4> letterbox = {0, 94, 800, 412};  // x, y, width, height
  EXPECT_EQ(viewport, letterbox) << "the viewport is not the show's letterbox";
}

void pushKeyDown(int key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  // The other fields stay zero: no modifiers, no scancode, no repeat.
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}
