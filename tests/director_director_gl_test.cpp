// The director on the virtual clock with fake scenes that record what they are asked to do.
// The every-row tests play each row of the timeline's tables through the director; the
// tables' values themselves are pinned by the reference traces (director_timeline_trace.sh).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "director/director.h"
#include "director/show_lifecycle.h"
#include "director/timeline.h"
#include "director/tint.h"
#include "platform/clock.h"
#include "platform/tick_clock.h"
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
void fakeRelease() {
  calls.push_back({"release", Id, 0});
}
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
void fakeOverlay(uint32_t demoMs) {
  calls.push_back({"overlay", Id, demoMs});
}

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
    usePace(Pace::Ticks);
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

// The C library generator of the show's original platform from seed 1, run beside the
// director's own to know which draw each random entry gets.
struct ShowRand {
  uint32_t x = 1;
  uint32_t next() {
    x = x * 214013u + 2531011u;
    return (x >> 16) & 0x7FFFu;
  }
};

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
  EXPECT_EQ(frameAt(21000).localMs, 3959u);   // first draw 41: (21000 - 21000) + 4000 - 41
  EXPECT_EQ(frameAt(21100).localMs, 4059u);   // counts on without a new draw
  EXPECT_EQ(frameAt(21350).localMs, 32350u);  // row 3: back to t + 11000
  EXPECT_EQ(platformRand(), 18467);           // exactly one draw so far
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

// The state a frame leaves for later frames, as text to compare.
std::string stateAfterFrame() {
  const DirectorState state = directorState();
  const TintState tint = tintState();
  char text[256];
  std::snprintf(text, sizeof text,
                "t=%u scene=%d local=%u overlay=%d released=%d cue=%d tint=%.9g,%.9g,%.9g "
                "rate=%.9g level=%.9g finished=%d",
                state.demoMs, state.sceneId, state.localMs, state.overlayId, state.releaseCount,
                state.sceneCueIndex, tint.red, tint.green, tint.blue, tint.rate, tint.level,
                showFinished());
  return text;
}

TEST_F(DirectorTest, ASkippedFrameRunsEveryStateStepOfADrawnOneAndDrawsNothing) {
  // Random entries, flashes and their fading, the break, releases, a row passed over, the
  // end caption, the fade to black, the end.
  const uint32_t times[] = {0,     7,      14000,  21000,  21010,  21400,  29300,
                            29500, 29506,  30300,  45000,  93200,  95020,  95400,
                            95960, 113020, 148250, 150300, 152100, 153000, 158001};
  struct Pass {
    std::vector<std::string> states;  // after each frame
    std::vector<Call> calls;
    int nextRandom;  // the generator's next draw: as many were taken
  };
  auto runPass = [&](bool drawn) {
    Pass pass;
    resetDirector();
    seedPlatformRand(1);
    useVirtualClock(clockStart);
    calls.clear();
    for (uint32_t t : times) {
      glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glClearColor(0, 0, 0, 0);
      setVirtualClock(clockStart + t);
      if (drawn) directorFrame();
      else skipDirectorFrame();
      pass.states.push_back(stateAfterFrame());
      unsigned char middle[4];
      readPixelRGBA(400, 300, middle);
      if (!drawn) EXPECT_EQ(middle[0], 128) << "a skipped frame draws nothing, at " << t;
    }
    pass.calls = calls;
    pass.nextRandom = platformRand();
    return pass;
  };
  const Pass drawn = runPass(true);
  const Pass skipped = runPass(false);
  EXPECT_EQ(skipped.states, drawn.states);
  EXPECT_EQ(skipped.nextRandom, drawn.nextRandom);
  std::vector<Call> withoutRenders;
  for (const Call& call : drawn.calls)
    if (call.what != "render") withoutRenders.push_back(call);
  EXPECT_LT(withoutRenders.size(), drawn.calls.size());
  EXPECT_EQ(skipped.calls, withoutRenders) << "no scene renders; overlays and releases alike";
}

TEST_F(DirectorTest, RemainingReleasesRunOnceInScheduleOrder) {
  for (uint32_t t : {0u, 93100u, 95020u}) frameAt(t);
  calls.clear();
  performRemainingReleases();
  std::vector<Call> expected = {{"release", 1, 0},
                                {"release", 5, 0},
                                {"release", 4, 0},
                                {"release", 3, 0},
                                {"release", 8, 0}};
  EXPECT_EQ(releasesSeen(), expected);
  EXPECT_EQ(directorState().releaseCount, 7);
  calls.clear();
  performRemainingReleases();
  frameAt(130000);
  EXPECT_TRUE(releasesSeen().empty());
}

TEST_F(DirectorTest, DemoTimeNowReadsTheClockFromTheFirstFrame) {
  setVirtualClock(clockStart + 700);
  EXPECT_EQ(demoTimeNow(), 0u) << "before the first frame";
  frameAt(0);  // the clock starts at clockStart
  setVirtualClock(clockStart + 1500);
  EXPECT_EQ(demoTimeNow(), 1500u);
  EXPECT_EQ(directorState().demoMs, 0u) << "no frame ran";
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

// Paced by frames, as the show first ran.
TEST_F(DirectorTest, TintCuesCatchUpOneRowPerFrame) {
  usePace(Pace::Frames);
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

// Each row at its first and last millisecond: it fires at its start (the next row index),
// draws its scene with the local time its entry gives, and holds until its end.
TEST_F(DirectorTest, EverySceneRowFiresAtItsStartWithItsEntryAndHoldsToItsEnd) {
  ShowRand rand;
  int row = 0;
  for (const SceneCue& expected : sceneCues()) {
    SCOPED_TRACE(testing::Message() << "scene row " << row);
    const uint32_t draw = expected.randomEntry ? rand.next() % kRandomEntrySpanMs : 0;
    for (uint32_t t : {expected.startMs, expected.endMs - 1}) {
      calls.clear();
      const DirectorState state = frameAt(t);
      EXPECT_EQ(state.sceneId, expected.sceneId) << "t " << t;
      EXPECT_EQ(state.sceneCueIndex, row + 1) << "t " << t;
      // A random entry starts its scene kRandomEntrySpanMs - draw ms into its own timeline;
      // any other row runs on the show's clock, its scene's local base ahead.
      const uint32_t local = expected.randomEntry
                                 ? t - expected.startMs + kRandomEntrySpanMs - draw
                                 : t + sceneLocalBaseMs(expected.sceneId);
      std::vector<Call> renders;
      for (const Call& call : calls)
        if (call.what == "render") renders.push_back(call);
      if (expected.sceneId == 0) {
        EXPECT_TRUE(renders.empty()) << "t " << t;
      } else {
        EXPECT_EQ(renders, (std::vector<Call>{{"render", expected.sceneId, local}})) << "t " << t;
      }
    }
    ++row;
  }
}

// Each row one millisecond before its time (the previous overlay still current) and at it.
TEST_F(DirectorTest, EveryOverlayRowSwitchesTheRoutineAtItsTime) {
  int previousId = 0;
  for (const OverlayCue& expected : overlayCues()) {
    SCOPED_TRACE(testing::Message() << "overlay row at " << expected.timeMs);
    if (expected.timeMs > 0) EXPECT_EQ(frameAt(expected.timeMs - 1).overlayId, previousId);
    calls.clear();
    EXPECT_EQ(frameAt(expected.timeMs).overlayId, expected.overlayId);
    std::vector<Call> overlays;
    for (const Call& call : calls)
      if (call.what == "overlay") overlays.push_back(call);
    if (expected.overlayId <= 10) {
      EXPECT_EQ(overlays, (std::vector<Call>{{"overlay", expected.overlayId, expected.timeMs}}));
    } else {
      EXPECT_TRUE(overlays.empty());
      EXPECT_EQ(findOverlayRoutine(expected.overlayId), nullptr) << "the show has no such routine";
    }
    previousId = expected.overlayId;
  }
}

// Paced by frames: each row one millisecond before its time (the previous tint still active
// and decaying), at its time in a frame too close to the last for a tick (the tint exactly
// as set), and 5 ms later, when one tick has taken |rate| off its level.
TEST_F(DirectorTest, EveryTintRowSetsItsColourAndRateAtItsTime) {
  usePace(Pace::Frames);
  frameAt(0);
  TintCue previous{0, 0.0f, 0.0f, 0.0f, 0.0f};
  for (const TintCue& expected : tintCues()) {
    SCOPED_TRACE(testing::Message() << "tint row at " << expected.timeMs);
    frameAt(expected.timeMs - 1);
    TintState tint = tintState();
    EXPECT_EQ(tint.red, previous.red);
    EXPECT_EQ(tint.green, previous.green);
    EXPECT_EQ(tint.blue, previous.blue);
    EXPECT_EQ(tint.rate, previous.rate);
    EXPECT_LT(tint.level, 1.0f) << "the row fired early";

    frameAt(expected.timeMs);
    tint = tintState();
    EXPECT_EQ(tint.red, expected.red);
    EXPECT_EQ(tint.green, expected.green);
    EXPECT_EQ(tint.blue, expected.blue);
    EXPECT_EQ(tint.rate, expected.rate);
    EXPECT_EQ(tint.level, 1.0f);

    frameAt(expected.timeMs + 5);
    EXPECT_NEAR(tintState().level, std::max(0.0f, 1.0f - std::fabs(expected.rate)), 1e-6);
    previous = expected;
  }
}

// Each entry at its time (not yet due) and one millisecond later (performed, alone).
TEST_F(DirectorTest, EveryReleaseRunsInTheFirstFramePastItsTime) {
  frameAt(0);
  int performed = 0;
  for (const SceneRelease& expected : releases()) {
    SCOPED_TRACE(testing::Message() << "release due after " << expected.dueAfterMs);
    calls.clear();
    EXPECT_EQ(frameAt(expected.dueAfterMs).releaseCount, performed);
    EXPECT_TRUE(releasesSeen().empty());
    EXPECT_EQ(frameAt(expected.dueAfterMs + 1).releaseCount, performed + 1);
    EXPECT_EQ(releasesSeen(), (std::vector<Call>{{"release", expected.sceneId, 0}}));
    ++performed;
  }
  calls.clear();
  frameAt(158001);  // the knot and the ball column room are left to the shutdown
  EXPECT_TRUE(releasesSeen().empty());
  EXPECT_EQ(directorState().releaseCount, performed);
}

// On the fixed step each row fires on the first tick at or after its time, which steps it at
// once: a millisecond before that tick the previous tint, on it the new one a step down.
TEST_F(DirectorTest, EveryTintRowFiresOnTheFirstTickAtItsTime) {
  frameAt(0);
  TintCue previous{0, 0.0f, 0.0f, 0.0f, 0.0f};
  for (const TintCue& expected : tintCues()) {
    SCOPED_TRACE(testing::Message() << "tint row at " << expected.timeMs);
    uint64_t tick = tickAtOrBefore(expected.timeMs);
    if (tickTimeMs(tick) < expected.timeMs) ++tick;
    const uint32_t onTick = tickTimeMs(tick);
    frameAt(onTick - 1);
    EXPECT_EQ(tintState().rate, previous.rate) << "the row fired before its tick";
    frameAt(onTick);
    const TintState tint = tintState();
    EXPECT_EQ(tint.red, expected.red);
    EXPECT_EQ(tint.blue, expected.blue);
    EXPECT_EQ(tint.rate, expected.rate);
    EXPECT_NEAR(tint.level, std::max(0.0f, 1.0f - std::fabs(expected.rate)), 1e-6);
    previous = expected;
  }
}

// The tint as drawn over the stretches of the show with flashes and fades, frame by frame at
// fps frames a second from start to end of each stretch.
struct TintFrame {
  uint32_t t;
  float alpha;  // as drawn
  float rate;   // of the active tint
};

class DirectorPaceTest : public DirectorTest {
 protected:
  std::vector<TintFrame> tintFrames(int fps, uint32_t from, uint32_t to) {
    std::vector<TintFrame> frames;
    for (uint64_t n = uint64_t(from) * fps / 1000; n * 1000 / fps <= to; ++n) {
      const uint32_t t = uint32_t(n * 1000 / fps);
      if (t >= from) frames.push_back({t, frameAt(t).tintAlpha, tintState().rate});
    }
    return frames;
  }
};

// At 30, 144 and 240 frames a second the tint drawn at any moment is within one step of what
// 60 frames a second draws on the latest tick at or before it (60 frames a second draw on
// the ticks); at 30 the frames fall on every other tick and draw exactly that.
TEST_F(DirectorPaceTest, TheTintAtOtherFrameRatesIsWithinAStepOfSixty) {
  const uint32_t stretches[][2] = {{21000, 31000},
                                   {37000, 39000},
                                   {94900, 97500},
                                   {111900, 114000},
                                   {148000, 158001}};
  for (int fps : {30, 144, 240}) {
    for (const auto& stretch : stretches) {
      SCOPED_TRACE(testing::Message() << fps << " fps from " << stretch[0]);
      SetUp();
      frameAt(0);
      const std::vector<TintFrame> sixty = tintFrames(60, stretch[0], stretch[1]);
      SetUp();
      frameAt(0);
      const std::vector<TintFrame> other = tintFrames(fps, stretch[0], stretch[1]);
      bool flashed = false;
      for (const TintFrame& frame : other) {
        const uint64_t tick = tickAtOrBefore(frame.t);
        const auto same = std::find_if(sixty.begin(), sixty.end(), [&](const TintFrame& f) {
          return f.t == tickTimeMs(tick);
        });
        if (same == sixty.end()) continue;  // before the first 60 fps frame of the stretch
        flashed = flashed || same->alpha > 0.0f;
        // An alpha under 0.01 draws nothing: next to nothing drawn, the step and that much.
        const float hidden = frame.alpha == 0.0f || same->alpha == 0.0f ? 0.01f : 0.0f;
        const float bound = fps == 30 ? 0.0f : std::fabs(same->rate) + hidden + 1e-5f;
        EXPECT_LE(std::fabs(frame.alpha - same->alpha), bound) << "at " << frame.t << " ms";
      }
      EXPECT_TRUE(flashed);
    }
  }
}

// The ghost's steps: one a tick, at the tick's local time; none in a frame that takes no
// tick; paced by frames, one at the frame's own local time.
TEST_F(DirectorTest, CarriedPixelsStepOnTheTicksAtTheirLocalTimes) {
  const uint32_t base = sceneLocalBaseMs(1);
  frameAt(0);
  frameAt(983);   // ticks 1 .. 59
  frameAt(1000);  // tick 60
  EXPECT_EQ(std::vector<uint32_t>(lastCarrySteps().begin(), lastCarrySteps().end()),
            std::vector<uint32_t>{1000 + base});
  frameAt(1010);  // tick 60 again: nothing due
  EXPECT_TRUE(lastCarrySteps().empty());
  frameAt(1050);  // ticks 61 at 1016, 62 at 1033, 63 at 1050
  EXPECT_EQ(std::vector<uint32_t>(lastCarrySteps().begin(), lastCarrySteps().end()),
            (std::vector<uint32_t>{1016 + base, 1033 + base, 1050 + base}));
  frameAt(4000);  // a stall: only the latest second's ticks are stepped
  EXPECT_EQ(lastCarrySteps().size(), size_t(kMostTicksTaken));
  EXPECT_EQ(lastCarrySteps().back(), 4000 + base);
  usePace(Pace::Frames);
  frameAt(4005);
  EXPECT_EQ(std::vector<uint32_t>(lastCarrySteps().begin(), lastCarrySteps().end()),
            std::vector<uint32_t>{4005 + base});
}

// A tick before the frame's scene cue row began steps the new row's scene at the row's start.
TEST_F(DirectorTest, ACarryStepBeforeItsCueRowCountsAsTheRowsStart) {
  frameAt(0);
  frameAt(13980);  // scene 1 still
  frameAt(14010);  // ticks at 13983, 14000; scene 4 from 14000
  const uint32_t base = sceneLocalBaseMs(4);
  EXPECT_EQ(std::vector<uint32_t>(lastCarrySteps().begin(), lastCarrySteps().end()),
            (std::vector<uint32_t>{14000 + base, 14000 + base}));
}

}  // namespace
