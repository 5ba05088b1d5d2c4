// The seek against drawing every frame, at 60 frames a second and at an odd rate (7), at
// 800 x 600; at 144, paced by the fixed step and by frames, at a few moments; and at another
// show size, with anti-aliasing, at a few moments.
//
// One run draws every frame of the show and keeps a fingerprint of each frame that a seek
// targets and of the three frames after it. Then, for each target, a fresh run seeks to it
// and must leave the very same back buffer (all four channels); three more frames drawn on
// from there must match too, so the state the seek leaves (GL state, ghost texture, director)
// is the one drawing leaves, not only its picture.
//
// Targets: every frame in which a cue, a tint, an overlay, a release, the music stop or the
// show's end takes effect (found from the director's own state, frame by frame), with the
// frames either side; the edges of the break and end captions; frames late in the ball column
// room, whose ghost texture feeds on itself; and frames drawn at random. At the other size,
// 1280 x 720 with N 2 (corner squares in textures four times the base side, glows at their
// base side), a few moments of the scenes that copy corner squares and of the captions, since
// drawing every frame at that size is slow.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>

#include "director/director.h"
#include "director/frame_clock.h"
#include "director/seek.h"
#include "director/tint.h"
#include "platform/display.h"
#include "platform/show_size.h"
#include "platform/tick_clock.h"
#include "sound/soundtrack.h"
#include "support/headless_gl.h"
#include "support/show_run.h"

namespace {

// Frames compared after each seek's own.
constexpr int kFramesAfter = 3;
// Random targets per rate.
constexpr int kRandomTargets = 24;

// Moments that no state change marks: the break caption's window and the end caption's start
// (which lies within the ball column room's last cut); demo ms.
const uint32_t kCaptionEdgesMs[] = {29449, 29450, 30289, 30290, 150150, 150151};
// Late in the ball column room, where the ghost has had the longest history; demo ms.
const uint32_t kLateGhostMs[] = {138000, 145500, 148199, 148200, 148650,
                                 149399, 149805, 150000, 150149, 150199};

// Scenes that copy corner squares, the break caption and the ghost late in its room; demo ms.
const uint32_t kOtherSizeMs[] = {18000, 29449, 70000, 93500, 100000, 138000, 149805, 150150};

uint64_t frameOfTime(uint32_t ms, int fps) { return seekTargetFrame(ms, fps); }

// What the director shows of its state; a frame that changes any of it holds an event.
struct Watched {
  int sceneCueIndex, overlayId, releaseCount;
  float tintRed, tintGreen, tintBlue, tintRate;
  bool tintRestarted;  // the level went up: a tint cue fired
  MusicStatus music;
  bool finished;
  bool operator==(const Watched&) const = default;
};

Watched watchedState(float lastLevel) {
  const DirectorState state = directorState();
  const TintState tint = tintState();
  return {state.sceneCueIndex, state.overlayId, state.releaseCount, tint.red,
          tint.green,          tint.blue,       tint.rate,          tint.level > lastLevel,
          musicStatus(),       showFinished()};
}

// Every target frame at this rate.
std::set<uint64_t> seekTargets(int fps) {
  std::set<uint64_t> targets;
  const uint64_t last = seekTargetFrame(kShowEndAfterMs + 1000, fps);
  auto addAround = [&](uint64_t frame) {
    for (uint64_t n = frame > 0 ? frame - 1 : 0; n <= frame + 1 && n <= last; ++n)
      targets.insert(n);
  };
  startOfflineShowRun();
  Watched before{};
  float level = 0;
  for (uint64_t n = 0; n <= last; ++n) {
    skipOfflineFrame(n, fps);
    const Watched now = watchedState(level);
    level = tintState().level;
    if (n == 0 || !(now == before)) addAround(n);
    before = now;
  }
  endShowRun();
  for (uint32_t ms : kCaptionEdgesMs) addAround(frameOfTime(ms, fps));
  for (uint32_t ms : kLateGhostMs) addAround(frameOfTime(ms, fps));
  std::mt19937 random(fps);
  std::uniform_int_distribution<uint64_t> anyFrame(0, last);
  for (int i = 0; i < kRandomTargets; ++i) targets.insert(anyFrame(random));
  return targets;
}

void expectSeeksMatchDrawing(int fps, const std::set<uint64_t>& targets) {
  const uint64_t last = seekTargetFrame(kShowEndAfterMs + 1000, fps);

  // Drawing every frame: fingerprints of the targets and the frames after them.
  std::map<uint64_t, uint64_t> drawn;
  for (uint64_t target : targets)
    for (uint64_t n = target; n <= target + kFramesAfter && n <= last; ++n) drawn[n] = 0;
  startOfflineShowRun();
  for (uint64_t n = 0; n <= last && !drawn.empty(); ++n) {
    renderOfflineFrame(n, fps);
    if (drawn.count(n) != 0) drawn[n] = framebufferFingerprint();
    if (n >= drawn.rbegin()->first) break;
  }
  endShowRun();

  int mismatches = 0;
  for (uint64_t target : targets) {
    const uint32_t ms = offlineFrameTime(target, fps);
    startOfflineShowRun();
    const SeekWatch quiet = {nullptr, nullptr};
    ASSERT_TRUE(seekShow(ms, fps, quiet));
    const DirectorState state = directorState();
    EXPECT_EQ(state.demoMs, ms);
    std::string wrong;
    if (framebufferFingerprint() != drawn[target]) wrong += " seek";
    for (uint64_t n = target + 1; n <= target + kFramesAfter && n <= last && !showFinished();
         ++n) {
      renderOfflineFrame(n, fps);
      if (framebufferFingerprint() != drawn[n]) wrong += " +" + std::to_string(n - target);
    }
    expectNoGLError();
    endShowRun();
    if (!wrong.empty()) {
      ++mismatches;
      ADD_FAILURE() << "frame " << target << " at " << ms << " ms (scene " << state.sceneId
                    << ") differs from drawing every frame:" << wrong;
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << targets.size() << " targets at " << fps << " fps";
}

TEST(SeekAgainstDrawingEveryFrame, At60FramesASecond) {
  openHeadlessGL();
  expectSeeksMatchDrawing(60, seekTargets(60));
}

TEST(SeekAgainstDrawingEveryFrame, At7FramesASecond) {
  openHeadlessGL();
  expectSeeksMatchDrawing(7, seekTargets(7));
}

// Above 60 frames a second most frames take no tick and the ghost is taken anew only on a
// tick; a few moments, since drawing every frame at 144 is slow: late in the ghost room, the
// caption edges, and frames at random. Paced by frames, the ghost room again.
std::set<uint64_t> someTargets(int fps, int randomTargets) {
  std::set<uint64_t> targets;
  for (uint32_t ms : kLateGhostMs)
    targets.insert({frameOfTime(ms, fps) - 1, frameOfTime(ms, fps)});
  for (uint32_t ms : kCaptionEdgesMs) targets.insert(frameOfTime(ms, fps));
  std::mt19937 random(fps);
  std::uniform_int_distribution<uint64_t> anyFrame(0, seekTargetFrame(kShowEndAfterMs, fps));
  for (int i = 0; i < randomTargets; ++i) targets.insert(anyFrame(random));
  return targets;
}

TEST(SeekAgainstDrawingEveryFrame, At144FramesASecond) {
  openHeadlessGL();
  expectSeeksMatchDrawing(144, someTargets(144, 8));
}

TEST(SeekAgainstDrawingEveryFrame, At144FramesASecondPacedByFrames) {
  openHeadlessGL();
  usePace(Pace::Frames);
  expectSeeksMatchDrawing(144, someTargets(144, 0));
  usePace(Pace::Ticks);
}

TEST(SeekAgainstDrawingEveryFrame, AtAnotherSizeWithAntiAliasing) {
  openHeadlessGL();
  setShowSize(1280, 720, 2);
  ASSERT_EQ(cornerSquare(256).textureSide, 1024);
  ASSERT_EQ(glowSquare(256).side, 256);
  std::set<uint64_t> targets;
  for (uint32_t ms : kOtherSizeMs) {
    const uint64_t frame = frameOfTime(ms, 7);
    targets.insert({frame - 1, frame});
  }
  expectSeeksMatchDrawing(7, targets);
  setShowSize(kShowWidth, kShowHeight, 1);
  ASSERT_TRUE(renewShowContext());
}

}  // namespace
