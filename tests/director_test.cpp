// The director on the virtual clock with fake scenes that record what they are asked to do.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/director.h"
#include "director/tint.h"
#include "platform/platform.h"
#include "shell/show.h"
#include "support/headless_gl.h"

namespace {

struct Call {
  std::string what;  // "render", "release" or "overlay"
  int id;            // scene id, or overlay id
  uint32_t ms;       // local time of a render, demo time of an overlay
  bool operator==(const Call&) const = default;
};

std::vector<Call> calls;

// A fake scene draws its whole picture as a real one does: here, a cleared screen.
template <int Id>
void fakeRender(uint32_t localMs) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  calls.push_back({"render", Id, localMs});
}
template <int Id>
void fakeRelease() { calls.push_back({"release", Id, 0}); }
void fakeSetup() {}

template <int... Ids>
struct FakeScenes {
  static inline const SceneSteps table[] = {{fakeSetup, fakeRender<Ids>, fakeRelease<Ids>}...};
};
using Scenes = FakeScenes<1, 2, 3, 4, 5, 6, 7, 8, 9>;

const SceneSteps* findFakeScene(int id) {
  return id >= 1 && id <= 9 ? &Scenes::table[id - 1] : nullptr;
}

template <int Id>
void fakeOverlay(uint32_t demoMs) { calls.push_back({"overlay", Id, demoMs}); }

OverlayRoutine findFakeOverlay(int id) {
  static const OverlayRoutine routines[] = {fakeOverlay<1>, fakeOverlay<2>, fakeOverlay<3>,
                                            fakeOverlay<4>, fakeOverlay<5>, fakeOverlay<6>,
                                            fakeOverlay<7>, fakeOverlay<8>, fakeOverlay<9>,
                                            fakeOverlay<10>};
  return id >= 1 && id <= 10 ? routines[id - 1] : nullptr;
}

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openHeadlessGL();
    setupGLState();  // whatever GL state earlier tests left, the show's standing state
    resetDirector();
    useSceneLookup(findFakeScene);
    useOverlayLookup(findFakeOverlay);
    seedPlatformRand(1);
    calls.clear();
    useVirtualClock(clockStart);
  }
  void TearDown() override {
    useSceneLookup(nullptr);
    useOverlayLookup(nullptr);
  }

  // One frame at demo time t.
  DirectorState frameAt(uint32_t t) {
    setVirtualClock(clockStart + t);
    directorFrame();
    return directorState();
  }

  std::vector<Call> releasesSeen() const {
    std::vector<Call> releases;
    for (const Call& call : calls)
      if (call.what == "release") releases.push_back(call);
    return releases;
  }

  uint32_t clockStart = 5000;
};

TEST(SceneCueTable, RowsTileTheTimelineFromZero) {
  SceneCue cue{}, next{};
  ASSERT_TRUE(sceneCueRow(0, cue));
  EXPECT_EQ(cue.startMs, 0u);
  int rows = 1;
  while (sceneCueRow(rows, next)) {
    EXPECT_EQ(next.startMs, cue.endMs) << "row " << rows;
    EXPECT_LT(next.startMs, next.endMs) << "row " << rows;
    cue = next;
    ++rows;
  }
  EXPECT_EQ(rows, 27);
  EXPECT_GT(cue.endMs, 158000u);
}

TEST_F(DirectorTest, FirstFrameRendersSceneOneAtElevenSecondsWithOverlayOne) {
  DirectorState state = frameAt(0);
  EXPECT_EQ(state.sceneId, 1);
  EXPECT_EQ(state.overlayId, 1);
  std::vector<Call> expected = {{"render", 1, 11000}, {"overlay", 1, 0}};
  EXPECT_EQ(calls, expected);
}

TEST_F(DirectorTest, RowStartsAreInclusiveAndEndsExclusive) {
  frameAt(0);
  EXPECT_EQ(frameAt(13999).sceneId, 1);
  DirectorState state = frameAt(14000);
  EXPECT_EQ(state.sceneId, 4);
  EXPECT_EQ(state.localMs, 25000u);
}

TEST_F(DirectorTest, RandomEntryDrawsFromTheGeneratorOnceWhenTheRowFires) {
  frameAt(0);
  frameAt(14000);
  EXPECT_EQ(frameAt(21000).localMs, 3959u);  // first draw 41: (21000 - 21000) + 4000 - 41
  EXPECT_EQ(frameAt(21100).localMs, 4059u);  // counts on without a new draw
  EXPECT_EQ(frameAt(21350).localMs, 32350u); // row 3: back to t + 11000
  EXPECT_EQ(platformRand(), 18467);          // exactly one draw so far
}

TEST_F(DirectorTest, SceneSixRunsTwentyTwoSecondsAhead) {
  frameAt(0);
  frameAt(59800);
  DirectorState state = frameAt(82080);
  EXPECT_EQ(state.sceneId, 6);
  EXPECT_EQ(state.localMs, 104080u);
}

TEST_F(DirectorTest, ALateFramePerformsDueReleasesInScheduleOrder) {
  for (uint32_t t : {0u, 93100u, 93200u, 95000u, 95600u, 95900u}) frameAt(t);
  EXPECT_EQ(directorState().releaseCount, 3);
  calls.clear();
  DirectorState state = frameAt(96800);
  EXPECT_EQ(state.releaseCount, 5);
  std::vector<Call> expected = {{"release", 5, 0}, {"release", 4, 0}};
  EXPECT_EQ(releasesSeen(), expected);
}

TEST_F(DirectorTest, EachReleaseRunsOnceWhateverTheFrames) {
  for (uint32_t t = 0; t <= 158000; t += 37) frameAt(t);
  frameAt(158001);
  std::vector<Call> expected = {{"release", 6, 0}, {"release", 2, 0}, {"release", 1, 0},
                                {"release", 5, 0}, {"release", 4, 0}, {"release", 3, 0},
                                {"release", 8, 0}};
  EXPECT_EQ(releasesSeen(), expected);
  EXPECT_TRUE(showFinished());
}

TEST_F(DirectorTest, ASkippedRowIsPassedOverAndAReleasedSceneIsNeverDrawn) {
  for (uint32_t t : {0u, 93100u, 95000u, 95400u}) frameAt(t);
  calls.clear();
  // 95400 -> 95960 jumps over row 16 (scene 3, 95500..95950) into row 17 (scene 4).
  DirectorState state = frameAt(95960);
  EXPECT_EQ(state.sceneId, 4);
  EXPECT_EQ(state.sceneCueIndex, 18);
  // A jump far past the end of scene 1's rows: scene 1 is released and not drawn.
  resetDirector();
  calls.clear();
  frameAt(0);
  frameAt(100000);
  for (const Call& call : calls)
    if (call.what == "render" && call.ms != 11000) EXPECT_EQ(call.id, 9);
  EXPECT_EQ(directorState().sceneId, 9);
  // A jump past the last row leaves no scene to draw: the screen is cleared.
  calls.clear();
  frameAt(200000);
  EXPECT_EQ(directorState().sceneId, 0);
  for (const Call& call : calls) EXPECT_NE(call.what, "render");
}

TEST_F(DirectorTest, DemoTimeSurvivesTheClockWrapping) {
  clockStart = 0xFFFFFFFFu - 500;
  useVirtualClock(clockStart);
  frameAt(0);
  DirectorState state = frameAt(14000);  // the clock has wrapped past 2^32
  EXPECT_EQ(state.demoMs, 14000u);
  EXPECT_EQ(state.sceneId, 4);
}

TEST_F(DirectorTest, TheFramePastTheEndIsDrawnThenTheShowIsFinished) {
  frameAt(0);
  frameAt(158000);
  EXPECT_FALSE(showFinished());
  calls.clear();
  frameAt(158001);
  EXPECT_TRUE(showFinished());
  EXPECT_EQ(directorState().demoMs, 158001u);
}

TEST_F(DirectorTest, OverlayCuesSwitchTheRoutineThatRunsWithDemoTime) {
  frameAt(0);
  frameAt(5999);
  calls.clear();
  frameAt(6000);
  frameAt(190000);  // overlay 10 stays current: row 10 is never reached within the show
  std::vector<Call> overlays;
  for (const Call& call : calls)
    if (call.what == "overlay") overlays.push_back(call);
  std::vector<Call> expected = {{"overlay", 2, 6000}, {"overlay", 3, 190000}};
  EXPECT_EQ(overlays, expected);  // one overlay row per frame, even after a jump
}

TEST_F(DirectorTest, TintCuesCatchUpOneRowPerFrame) {
  frameAt(0);
  frameAt(29000);  // rows 0..5 are due; one fires per frame
  EXPECT_NEAR(tintAlpha(), 0.93f, 1e-5);
  for (int i = 0; i < 5; ++i) frameAt(29005 + 5 * i);
  frameAt(29460);  // row 6: the white flash into the break
  EXPECT_NEAR(tintAlpha(), 0.94f, 1e-5);
}

TEST_F(DirectorTest, TheFlashColourCoversTheLetterboxAndLeavesTheBarsBlack) {
  frameAt(0);
  frameAt(21000);
  frameAt(21350);  // the fake scene clears, the flash draws over it
  unsigned char inside[4], bar[4];
  readPixelRGBA(400, 300, inside);
  EXPECT_GT(inside[2], inside[0]);  // (0.6, 0.6, 0.9) at alpha 0.93
  readPixelRGBA(400, 50, bar);
  EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);
  expectNoGLError();
}

}  // namespace
