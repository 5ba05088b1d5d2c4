// The status line is drawn by the present step only: frames the show draws after presenting
// with the line are byte for byte those it draws after presenting without it, with the
// show's framebuffer object and, in a run of its own, in the window's own back buffer
// (QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS=1), where the line goes into the show's back buffer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "director/director.h"
#include "director/frame_clock.h"
#include "director/seek.h"
#include "platform/framebuffer.h"
#include "platform/present.h"
#include "support/headless_gl.h"
#include "support/show_run.h"

namespace {

constexpr int kFps = 60;
constexpr int kFrames = 8;  // frames drawn and presented after each moment
// A moment of each kind of inheritance: the feedback cube room's feedback, the break's
// cleared screen under its caption and flash, the ball column room's ghost feeding on itself.
const uint32_t kMomentsMs[] = {70000, 29449, 149000};

// A line as the status line might be: opaque white text on nothing.
std::vector<unsigned char> someLine(int width, int height) {
  std::vector<unsigned char> rgba(size_t(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const bool ink = (i / 4) % 3 != 0;
    rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    rgba[i + 3] = ink ? 255 : 0;
  }
  return rgba;
}

// From a fresh start the show brought to ms, then kFrames frames each drawn and presented
// (with or without a status line): each frame's fingerprint, taken before it is presented.
std::vector<uint64_t> framesPresented(uint32_t ms, bool withLine) {
  startOfflineShowRun();
  presentInWindow(SDL_GL_GetCurrentWindow());
  const std::vector<unsigned char> line = someLine(300, 36);
  if (withLine) showStatusLine(line.data(), 300, 36);
  else hideStatusLine();
  EXPECT_TRUE(seekShow(ms, kFps, SeekWatch{nullptr, nullptr}));
  std::vector<uint64_t> prints;
  const uint64_t first = seekTargetFrame(ms, kFps) + 1;
  for (uint64_t frame = first; frame < first + kFrames; ++frame) {
    presentShowFrame();
    renderOfflineFrame(frame, kFps);
    prints.push_back(framebufferFingerprint());
  }
  presentInWindow(nullptr);
  hideStatusLine();
  endShowRun();
  return prints;
}

void expectTheLineChangesNoFrame() {
  for (uint32_t ms : kMomentsMs) {
    SCOPED_TRACE(testing::Message() << "from " << ms << " ms");
    const std::vector<uint64_t> without = framesPresented(ms, false);
    const std::vector<uint64_t> with = framesPresented(ms, true);
    EXPECT_EQ(with, without);
  }
}

TEST(StatusLineInPresenting, LeavesTheShowsFramesAsTheyAre) {
  openHeadlessGL();
  ASSERT_TRUE(showFramebufferObjects());
  expectTheLineChangesNoFrame();
}

// Needs a process of its own (ctest runs each test so): the framebuffer objects are decided
// when the GL context is first made.
TEST(StatusLineInPresenting, LeavesTheShowsFramesAsTheyAreInTheWindowsBackBuffer) {
  setenv("QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS", "1", 1);
  openHeadlessGL();
  ASSERT_FALSE(showFramebufferObjects()) << "run this test in a process of its own";
  expectTheLineChangesNoFrame();
}

}  // namespace
