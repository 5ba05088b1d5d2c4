// The overlay routines without GL: their draws and texture deletes go to a recorder, the
// demo time is handed in directly. The routines are paced by frames here, as the show first
// ran, except in the fixed-step tests at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "director/timeline.h"
#include "overlays/captions.h"
#include "overlays/overlays.h"
#include "platform/tick_clock.h"

namespace {

std::vector<CaptionDraw> recordedDraws;
std::vector<unsigned int> deletedTextures;

void recordDraw(const CaptionDraw& draw) { recordedDraws.push_back(draw); }
void recordDelete(unsigned int texture) { deletedTextures.push_back(texture); }
const CaptionBackend recorder = {recordDraw, recordDelete};

// Texture names in the fake slots: slot n holds texture kFirstTexture + n.
constexpr unsigned int kFirstTexture = 100;
constexpr int kTickMs = 6;  // the shortest gap between frames that makes a tick

class OverlayRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    CaptionSlot slots[kCaptionSlotCount];
    for (int n = 0; n < kCaptionSlotCount; ++n) slots[n] = {kFirstTexture + n, true};
    setCaptionSlots(slots);
    resetOverlayRoutines();
    useCaptionTimes({captionSlides(), kTitleBeforeMs});
    useCaptionBackend(&recorder);
    usePace(Pace::Frames);
    recordedDraws.clear();
    deletedTextures.clear();
  }
  void TearDown() override {
    useCaptionBackend(nullptr);
    usePace(Pace::Ticks);
    resetOverlayRoutines();
  }

  // One frame of routine id at demo time t; returns what it drew.
  static std::vector<CaptionDraw> frame(int id, uint32_t t) {
    recordedDraws.clear();
    findOverlayRoutine(id)(t);
    return recordedDraws;
  }

  // A first frame at t, then `ticks` frames 6 ms apart; returns the last frame's draws
  // followed by one more frame's (at the same time: no tick) so both show the offsets after
  // the last tick.
  static std::vector<CaptionDraw> afterTicks(int id, uint32_t t, int ticks) {
    frame(id, t);
    for (int k = 1; k <= ticks; ++k) frame(id, t + k * kTickMs);
    return frame(id, t + ticks * kTickMs);
  }

  static const CaptionDraw& drawOf(const std::vector<CaptionDraw>& draws, int slot) {
    auto found = std::find_if(draws.begin(), draws.end(),
                              [slot](const CaptionDraw& d) { return d.slot == slot; });
    EXPECT_NE(found, draws.end()) << "slot " << slot << " not drawn";
    static const CaptionDraw none = {-1, 0, 0, 0, 0, 0};
    return found == draws.end() ? none : *found;
  }
};

constexpr float kTolerance = 1e-4f;

// Where each routine's captions stand on its first call, made at a time at which its
// slides would already be moving: nothing has moved yet.
struct FirstFrameCase {
  int id;
  uint32_t t;  // demo ms of the first call
  CaptionDraw draws[3];
  int drawCount;
};

const FirstFrameCase firstFrameCases[] = {
    // id, t, {slot, alpha, scaleX, scaleY, x, y} ...
    {1, 5200, {{3, 1, 2.0f, 1.0f, 0.014f, -0.415f}, {4, 1, 1.1f, 0.55f, 0.644f, 2.82f}}, 2},
    {2, 8000, {{5, 0, 2.0f, 1.0f, 0.175f, 0.38f}}, 1},
    {3, 26000, {{6, 1, 1.1f, 0.55f, 0.01f, -0.385f}}, 1},
    {4, 41000, {{7, 1, 1.1f, 0.55f, 1.34f, 0.802f}}, 1},
    {5, 46000, {{8, 1, 1.1f, 0.55f, 2.041f, 0.81f}}, 1},
    {6,
     80000,
     {{9, 1, 1.1f, 0.55f, 0.18f, -0.385f},
      {10, 1, 1.1f, 0.55f, -0.4864f, 0.75f},
      {11, 1, 1.1f, 0.55f, 1.28f, 0.75f}},
     3},
    {7, 83000, {{12, 1, 1.1f, 0.55f, 1.13f, 0.81f}}, 1},
    {8, 100000, {{13, 1, 2.2f, 0.275f, 1.2f, 0.08f}, {14, 1, 2.2f, 0.275f, -1.7f, 0.8f}}, 2},
    {9, 127000, {{15, 1, 1.1f, 0.55f, 1.62f, 0.12f}}, 1},
    {10, 130000, {{16, 1, 1.1f, 0.55f, 1.02f, 0.81f}}, 1},
};

void expectDraws(const std::vector<CaptionDraw>& actual, const FirstFrameCase& c) {
  ASSERT_EQ(actual.size(), static_cast<size_t>(c.drawCount));
  for (int n = 0; n < c.drawCount; ++n) {
    const CaptionDraw& want = c.draws[n];
    EXPECT_EQ(actual[n].slot, want.slot);
    EXPECT_NEAR(actual[n].alpha, want.alpha, kTolerance) << "slot " << want.slot;
    EXPECT_NEAR(actual[n].scaleX, want.scaleX, kTolerance) << "slot " << want.slot;
    EXPECT_NEAR(actual[n].scaleY, want.scaleY, kTolerance) << "slot " << want.slot;
    EXPECT_NEAR(actual[n].x, want.x, kTolerance) << "slot " << want.slot;
    EXPECT_NEAR(actual[n].y, want.y, kTolerance) << "slot " << want.slot;
  }
}

TEST_F(OverlayRoutines, FirstCallDrawsStartOffsetsAndFramesWithin5MsMakeNoStep) {
  for (const FirstFrameCase& c : firstFrameCases) {
    SCOPED_TRACE(testing::Message() << "routine " << c.id);
    SetUp();
    expectDraws(frame(c.id, c.t), c);
    expectDraws(frame(c.id, c.t + 5), c);  // 5 ms after the clock started: no tick
    expectDraws(frame(c.id, c.t + 6), c);  // drawn before the tick moves the offsets
    std::vector<CaptionDraw> moved = frame(c.id, c.t + 6);
    ASSERT_EQ(moved.size(), static_cast<size_t>(c.drawCount));
    EXPECT_FALSE(moved[0].x == c.draws[0].x && moved[0].y == c.draws[0].y &&
                 moved[0].alpha == c.draws[0].alpha)
        << "the tick at +6 ms moved nothing";
  }
}

TEST_F(OverlayRoutines, OneStepPerTickHoweverLongTheFrame) {
  frame(1, 2000);
  frame(1, 2100);  // a 100 ms frame: one step
  frame(1, 2105);  // 5 ms after that tick: none
  EXPECT_NEAR(frame(1, 2105)[0].y, 0.085f - 0.495f, kTolerance);
  frame(1, 2111);  // 11 ms after the tick: the second step
  EXPECT_NEAR(frame(1, 2111)[0].y, 0.085f - 0.49f, kTolerance);
}

// A slide after a number of ticks: the first frame at t, then ticks 6 ms apart.
struct SlideCase {
  const char* what;
  int id;
  uint32_t t;  // demo ms of the first call
  int ticks;
  int slot;
  float x, y, alpha;
};

const SlideCase slideCases[] = {
    {"slot 3 not yet in after 99 ticks", 1, 1000, 99, 3, 0.014f, 0.08f, 1},
    {"slot 3 drops in after 100 ticks", 1, 1000, 100, 3, 0.014f, 0.085f, 1},
    {"slot 4 rises with both offsets", 1, 1000, 100, 4, 0.644f, 1.82f, 1},
    // The float sums stay a hair above their limits: each offset takes one more step.
    {"slot 4 in after 300 ticks, past by the drop's extra step", 1, 1000, 300, 4, 0.644f, 0.815f,
     1},
    {"nothing drops before 1 s", 1, 0, 166, 3, 0.014f, -0.415f, 1},
    {"the pair parts from 5.1 s", 1, 5100, 10, 3, 0.164f, -0.365f, 1},
    {"the pair parts, slot 4 left", 1, 5100, 10, 4, 0.494f, 2.72f, 1},
    {"slot 5 transparent until 7 s", 2, 6000, 166, 5, 0.175f, 0.38f, 0},
    {"slot 5 half faded in", 2, 7000, 100, 5, 0.175f, 0.38f, 0.5f},
    {"slot 5 opaque after 200 ticks", 2, 7000, 200, 5, 0.175f, 0.38f, 1},
    {"slot 6 stops one step past its place", 3, 15500, 80, 6, 0.01f, 0.1175f, 1},
    {"slot 6 leaves right from 25.5 s", 3, 25500, 10, 6, 0.16f, -0.31f, 1},
    {"slot 7 stops one step past its place", 4, 31000, 100, 7, 0.56f, 0.802f, 1},
    {"slot 7 sinks from 40 s", 4, 40000, 10, 7, 1.24f, 0.902f, 1},
    {"slot 8 comes in and stops", 5, 45000, 250, 8, 0.031f, 0.81f, 1},
    {"slot 8 leaves left after 54 s", 5, 54000, 100, 8, 1.041f, 0.81f, 1},
    {"slot 9 dropped in", 6, 62000, 60, 9, 0.18f, 0.125f, 1},
    {"slot 10 in from the left", 6, 62000, 60, 10, 0.0236f, 0.75f, 1},
    {"slot 11 in from the right", 6, 62000, 60, 11, 0.77f, 0.75f, 1},
    {"credits leave from 79 s", 6, 79000, 10, 10, -0.1864f, 0.75f, 1},
    {"credits leave from 79 s, right", 6, 79000, 10, 11, 1.38f, 0.75f, 1},
    {"slot 12 in from the right", 7, 82500, 60, 12, 0.62f, 0.81f, 1},
    {"slot 12 goes back out from 91 s", 7, 91000, 5, 12, 1.18f, 0.81f, 1},
    {"greetings wait until 99.2 s", 8, 96700, 400, 13, 1.2f, 0.08f, 1},
    {"greetings cross in 750 ticks, line 1", 8, 99200, 750, 13, -4.8f, 0.08f, 1},
    {"greetings cross in 750 ticks, line 2", 8, 99200, 750, 14, 4.3f, 0.8f, 1},
    {"slot 15 in from the right", 9, 114000, 60, 15, 0.5f, 0.12f, 1},
    {"slot 15 rises from 126 s", 9, 126000, 150, 15, 1.62f, -0.89f, 1},
    {"slot 16 crosses in 600 ticks", 10, 129000, 600, 16, -1.98f, 0.81f, 1},
    {"slot 16 stops at 154 s", 10, 153400, 200, 16, 0.525f, 0.81f, 1},
};

TEST_F(OverlayRoutines, SlidesTakeTheirTicks) {
  for (const SlideCase& c : slideCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::vector<CaptionDraw> draws = afterTicks(c.id, c.t, c.ticks);
    const CaptionDraw& draw = drawOf(draws, c.slot);
    EXPECT_NEAR(draw.x, c.x, 1e-3f);
    EXPECT_NEAR(draw.y, c.y, 1e-3f);
    EXPECT_NEAR(draw.alpha, c.alpha, 1e-3f);
  }
}

TEST_F(OverlayRoutines, TitleIsNotDrawnFrom14Seconds) {
  EXPECT_EQ(frame(2, 13999).size(), 1u);
  EXPECT_TRUE(frame(2, 14000).empty());
}

// The routines run by the times handed in: another title end, another fade step; with none
// handed in, no slide moves and the title is not drawn.
TEST_F(OverlayRoutines, RunByTheCaptionTimesHandedIn) {
  std::vector<CaptionSlideCue> slides(captionSlides().begin(), captionSlides().end());
  slides[kTitleFadeIn].step = -0.01f;  // twice the show's step
  useCaptionTimes({slides, 9000});
  const std::vector<CaptionDraw> draws = afterTicks(2, 8000, 10);
  EXPECT_NEAR(drawOf(draws, 5).alpha, 0.1f, 1e-4f);
  EXPECT_TRUE(frame(2, 9000).empty());

  resetOverlayRoutines();
  useCaptionTimes({});
  EXPECT_TRUE(frame(2, 8000).empty());
  const float start = drawOf(frame(1, 2000), 3).y;
  EXPECT_EQ(drawOf(afterTicks(1, 2000, 10), 3).y, start) << "no table, no slide";
}

TEST_F(OverlayRoutines, UnknownIdsHaveNoRoutine) {
  EXPECT_EQ(findOverlayRoutine(0), nullptr);
  EXPECT_EQ(findOverlayRoutine(11), nullptr);
  EXPECT_EQ(findOverlayRoutine(-1), nullptr);
}

// The slots each routine deletes on its first call.
const std::vector<int> deletedBy[11] = {
    {}, {0}, {3, 4}, {5}, {6}, {7, 1}, {8}, {9, 10, 11}, {12}, {13, 14}, {15},
};

TEST_F(OverlayRoutines, FirstCallDeletesThePredecessorsTexturesOnce) {
  for (int id = 1; id <= 10; ++id) {
    SCOPED_TRACE(testing::Message() << "routine " << id);
    SetUp();
    frame(id, 1000);
    frame(id, 1010);
    std::vector<unsigned int> expected;
    for (int slot : deletedBy[id]) {
      expected.push_back(kFirstTexture + slot);
      EXPECT_FALSE(captionSlot(slot).alive);
    }
    EXPECT_EQ(deletedTextures, expected);
  }
}

// After a jump, whichever routine runs first and whatever follows, every texture goes at most
// once and only its own routine deletes it.
TEST_F(OverlayRoutines, EveryTextureDeletedOnceWhateverRunsFirst) {
  for (int first = 1; first <= 10; ++first) {
    SCOPED_TRACE(testing::Message() << "routine " << first << " first");
    SetUp();
    frame(first, 50000);
    for (int id = 1; id <= 10; ++id) frame(id, 50000 + id * 10);
    for (int id = 10; id >= 1; --id) frame(id, 60000 + id * 10);
    releaseLastCaption();
    releaseLastCaption();
    std::vector<unsigned int> sorted = deletedTextures;
    std::sort(sorted.begin(), sorted.end());
    std::vector<unsigned int> expected;
    for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
      if (slot != 2) expected.push_back(kFirstTexture + slot);  // the closing words stay
    }
    EXPECT_EQ(sorted, expected);
    EXPECT_TRUE(captionSlot(2).alive);
  }
}

TEST_F(OverlayRoutines, DeleteWithADeadSlotDeletesNone) {
  CaptionSlot slots[kCaptionSlotCount];
  for (int n = 0; n < kCaptionSlotCount; ++n) slots[n] = {kFirstTexture + n, n != 1};
  setCaptionSlots(slots);
  frame(5, 45000);  // deletes slots 7 and 1 together: slot 1 is already gone
  EXPECT_TRUE(deletedTextures.empty());
  EXPECT_TRUE(captionSlot(7).alive);
}

// Frames whose quads are not drawn (a seek's skipped frames) still tick, slide and delete:
// the frame drawn after them is the frame drawn after drawing them all.
TEST_F(OverlayRoutines, UndrawnQuadsStillTickSlideAndDeleteTheirTextures) {
  // A demo time at which each routine's captions are sliding, routine id 1..10.
  const uint32_t slidingFrom[11] = {0,     5200,  7100,  25600,  40100, 54100,
                                    79100, 82600, 99300, 114100, 129000};
  for (int id = 1; id <= 10; ++id) {
    SCOPED_TRACE(testing::Message() << "routine " << id);
    std::vector<CaptionDraw> firstDraws, lastDraws[2];
    std::vector<unsigned int> deletes[2];
    for (bool quadsDrawn : {true, false}) {
      SetUp();
      firstDraws = frame(id, slidingFrom[id]);
      drawCaptionQuads(quadsDrawn);
      for (uint32_t k = 1; k <= 40; ++k) frame(id, slidingFrom[id] + k * 17);
      drawCaptionQuads(true);
      if (!quadsDrawn) EXPECT_TRUE(recordedDraws.empty()) << "undrawn frames draw nothing";
      lastDraws[quadsDrawn] = frame(id, slidingFrom[id] + 41 * 17);
      deletes[quadsDrawn] = deletedTextures;
    }
    EXPECT_FALSE(deletes[true].empty());
    EXPECT_EQ(deletes[false], deletes[true]);
    ASSERT_EQ(lastDraws[true].size(), firstDraws.size());
    ASSERT_EQ(lastDraws[false].size(), firstDraws.size());
    bool slid = false;
    for (size_t i = 0; i < firstDraws.size(); ++i) {
      const CaptionDraw& drawn = lastDraws[true][i];
      const CaptionDraw& undrawn = lastDraws[false][i];
      slid = slid || drawn.x != firstDraws[i].x || drawn.y != firstDraws[i].y ||
             drawn.alpha != firstDraws[i].alpha;
      EXPECT_EQ(undrawn.slot, drawn.slot);
      EXPECT_EQ(undrawn.alpha, drawn.alpha);
      EXPECT_EQ(undrawn.x, drawn.x);
      EXPECT_EQ(undrawn.y, drawn.y);
    }
    EXPECT_TRUE(slid) << "the captions moved over the 40 frames";
  }
}

TEST_F(OverlayRoutines, ReleaseLastCaptionDeletesSlot16Once) {
  releaseLastCaption();
  releaseLastCaption();
  EXPECT_EQ(deletedTextures, std::vector<unsigned int>{kFirstTexture + 16});
  EXPECT_FALSE(captionSlot(16).alive);
}

}  // namespace

// On the fixed step: 60 ticks a second of demo time, frames between ticks drawn between the
// two latest steps.
class OverlayFixedStep : public OverlayRoutines {
 protected:
  void SetUp() override {
    OverlayRoutines::SetUp();
    usePace(Pace::Ticks);
  }

  // Routine id drawn at fps frames a second from its first call at the first frame at or
  // after from, up to to: every frame's draws, with the frame's time.
  struct Frame {
    uint32_t t;
    std::vector<CaptionDraw> draws;
  };
  static std::vector<Frame> run(int id, int fps, uint32_t from, uint32_t to) {
    std::vector<Frame> frames;
    for (uint64_t n = uint64_t(from) * fps / 1000; n * 1000 / fps <= to; ++n) {
      const uint32_t t = uint32_t(n * 1000 / fps);
      if (t >= from) frames.push_back({t, frame(id, t)});
    }
    return frames;
  }
};

// Each routine from its cue's time through its slides.
struct RoutineSpan {
  int id;
  uint32_t from, to;  // demo ms
};
const RoutineSpan routineSpans[] = {
    {1, 0, 6000},        {2, 6000, 8500},      {3, 14000, 27000}, {4, 30290, 42000},
    {5, 45000, 56000},   {6, 59890, 81000},    {7, 82080, 92500}, {8, 96700, 110000},
    {9, 113000, 128000}, {10, 129000, 140000},
};

// At 60 frames a second every frame is on a tick: the fixed step draws exactly what pacing
// by frames draws, whether a routine's first call falls on a multiple of 50 ms or not.
TEST_F(OverlayFixedStep, AtSixtyFramesASecondItDrawsWhatPacingByFramesDraws) {
  for (const RoutineSpan& span : routineSpans) {
    SCOPED_TRACE(testing::Message() << "routine " << span.id);
    std::vector<Frame> byPace[2];
    for (Pace pace : {Pace::Frames, Pace::Ticks}) {
      OverlayRoutines::SetUp();
      usePace(pace);
      byPace[pace == Pace::Ticks] = run(span.id, 60, span.from, span.to);
    }
    ASSERT_EQ(byPace[0].size(), byPace[1].size());
    for (size_t n = 0; n < byPace[0].size(); ++n) {
      const std::vector<CaptionDraw>& frames = byPace[0][n].draws;
      const std::vector<CaptionDraw>& ticks = byPace[1][n].draws;
      ASSERT_EQ(frames.size(), ticks.size()) << "at " << byPace[0][n].t;
      for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(ticks[i].x, frames[i].x) << "at " << byPace[0][n].t;
        EXPECT_EQ(ticks[i].y, frames[i].y) << "at " << byPace[0][n].t;
        EXPECT_EQ(ticks[i].alpha, frames[i].alpha) << "at " << byPace[0][n].t;
      }
    }
  }
}

// At 30, 144 and 240 frames a second each caption stands within one step of where 60 frames a
// second put it on the latest tick at or before the frame (a step: as far as it moves from
// one 60 frames a second frame to the next, there).
TEST_F(OverlayFixedStep, AtOtherRatesEveryCaptionIsWithinAStepOfSixty) {
  for (const RoutineSpan& span : routineSpans) {
    OverlayRoutines::SetUp();
    usePace(Pace::Ticks);
    const std::vector<Frame> sixty = run(span.id, 60, span.from, span.to);
    for (int fps : {30, 144, 240}) {
      SCOPED_TRACE(testing::Message() << "routine " << span.id << " at " << fps << " fps");
      OverlayRoutines::SetUp();
      usePace(Pace::Ticks);
      bool moved = false;
      for (const Frame& f : run(span.id, fps, span.from, span.to)) {
        size_t k = 0;
        while (k + 1 < sixty.size() && sixty[k + 1].t <= f.t) ++k;
        if (k == 0 || k + 1 == sixty.size() || sixty[k].t > f.t) continue;
        ASSERT_EQ(f.draws.size(), sixty[k].draws.size()) << "at " << f.t;
        for (size_t i = 0; i < f.draws.size(); ++i) {
          auto coordinate = [i](const std::vector<CaptionDraw>& d, float CaptionDraw::*field) {
            return d[i].*field;
          };
          for (auto field : {&CaptionDraw::x, &CaptionDraw::y, &CaptionDraw::alpha}) {
            const float at = coordinate(sixty[k].draws, field);
            const float step = std::max(std::fabs(coordinate(sixty[k + 1].draws, field) - at),
                                        std::fabs(at - coordinate(sixty[k - 1].draws, field)));
            moved = moved || step > 0.0f;
            EXPECT_LE(std::fabs(coordinate(f.draws, field) - at), step + 1e-5f)
                << "slot " << f.draws[i].slot << " at " << f.t;
          }
        }
      }
      EXPECT_TRUE(moved);
    }
  }
}

// At 144 frames a second the greetings line moves on every frame by about 60 / 144 of its
// 0.008 step (6 or 7 ms of a 16 or 17 ms tick), and never back.
TEST_F(OverlayFixedStep, At144TheGreetingsMoveAPartOfAStepEveryFrameNeverBack) {
  const std::vector<Frame> frames = run(8, 144, 99000, 104000);
  ASSERT_GT(frames.size(), 600u);
  double travelled = 0;
  size_t measured = 0;
  for (size_t n = 1; n < frames.size(); ++n) {
    if (frames[n - 1].t < 99250) continue;  // the slide starts at 99.2 s
    const float moved = frames[n - 1].draws[0].x - frames[n].draws[0].x;  // leftwards
    EXPECT_GE(moved, 0.008f * 6 / 17 - 1e-5f) << "at " << frames[n].t;
    EXPECT_LE(moved, 0.008f * 7 / 16 + 1e-5f) << "at " << frames[n].t;
    travelled += moved;
    ++measured;
  }
  EXPECT_NEAR(travelled / measured, 0.008 * 60 / 144, 0.008 * 0.02);
}

// A frame long after the last (a stall) takes at most a second of steps; on its tick it
// draws the offsets before the last of them, as every frame on a tick does.
TEST_F(OverlayFixedStep, AfterAStallAtMostASecondOfStepsIsTaken) {
  const float before = frame(8, 100000)[0].x;
  const float after = frame(8, 110000)[0].x;
  EXPECT_NEAR(before - after, (kMostTicksTaken - 1) * 0.008f, 1e-4f);
}
