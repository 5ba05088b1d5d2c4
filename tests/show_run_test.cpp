// The whole show offline, start-up to shut-down, with a GL error check after every frame.
// QUARTZMOTH_SHOW_FPS sets the frame rate (default 60; the sanitizer run uses fewer frames).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>

#include "director/director.h"
#include "offline/frame_clock.h"
#include "platform/platform.h"
#include "shell/show.h"
#include "sound/soundtrack.h"
#include "support/headless_gl.h"

namespace {

int showFrameRate() {
  const char* text = std::getenv("QUARTZMOTH_SHOW_FPS");
  const int fps = text != nullptr ? std::atoi(text) : 60;
  return fps > 0 ? fps : 60;
}

TEST(WholeShow, RunsOfflineFromStartToEndWithoutAGLError) {
  openHeadlessGL();
  resetDirector();
  setLastKeyCode(0);
  useOfflineSoundOutput(true);
  useVirtualClock(0);
  initShow();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after start-up";

  const int fps = showFrameRate();
  uint64_t frame = 0;
  for (; !showFinished(); ++frame) {
    renderOfflineFrame(frame, fps);
    const GLenum error = glGetError();
    ASSERT_EQ(error, static_cast<GLenum>(GL_NO_ERROR))
        << "GL error 0x" << std::hex << error << std::dec << " in frame " << frame << " at "
        << directorState().demoMs << " ms, scene " << directorState().sceneId;
  }
  EXPECT_GT(directorState().demoMs, 158000u);
  EXPECT_LE(directorState().demoMs, 158000u + 1000u / fps + 1);
  EXPECT_EQ(directorState().releaseCount, 7);
  shutdownShow();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "after shut-down";
}

}  // namespace
