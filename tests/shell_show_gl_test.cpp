// The frame loop's exits, with no scenes and no overlays plugged in.
#include <gtest/gtest.h>

#include <SDL.h>

#include "director/director.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "shell/show.h"
#include "support/headless_gl.h"

namespace {

// The frame loop with no scenes and no overlays plugged in: each frame clears the screen.
class FrameLoop : public ::testing::Test {
 protected:
  static const SceneSteps* noScene(int) { return nullptr; }
  static OverlayRoutine noOverlay(int) { return nullptr; }
  void SetUp() override {
    openHeadlessGL();
    useSceneLookup(noScene);
    useOverlayLookup(noOverlay);
    resetDirector();
  }
  void TearDown() override {
    useSceneLookup(nullptr);
    useOverlayLookup(nullptr);
    setLastKeyCode(0);
    expectNoGLError();
  }
};

TEST_F(FrameLoop, EscapePressedBeforeTheLoopSkipsIt) {
  setLastKeyCode(kEscapeKey);
  EXPECT_TRUE(runFrameLoop(60));
  EXPECT_EQ(directorState().sceneId, 0);  // no frame was rendered
}

TEST_F(FrameLoop, EscapeEndsTheLoopInThePassThatHandlesIt) {
  useVirtualClock(100);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  setLastKeyCode(0);
  pushKeyDown(SDLK_ESCAPE);
  EXPECT_TRUE(runFrameLoop(60));  // frames until the Escape is handled, one message per frame
  EXPECT_EQ(lastKeyCode(), kEscapeKey);
  EXPECT_EQ(directorState().sceneId, 1);
  EXPECT_FALSE(showFinished());
}

}  // namespace
