// The director: the timeline's tables and fixed times turn demo time into a frame.
#include "director/director.h"

#include "show_gl.h"

#include <cstddef>
#include <span>

#include "director/tint.h"
#include "platform/clock.h"
#include "platform/tick_clock.h"
#include "sound/soundtrack.h"

namespace {

struct Director {
  uint32_t clockStartMs;  // clock reading at the first frame
  bool clockStarted;
  uint32_t demoMs;       // demo time of the last frame
  size_t sceneCueIndex;  // next scene cue row to test; sceneCues().size() = exhausted
  int currentSceneId;
  uint32_t localShiftMs;  // added to demo time (wrapping) to form local time
  uint32_t localMs;       // local time given to the scene in the last frame
  size_t tintCueIndex;
  size_t overlayCueIndex;
  int currentOverlayId;
  size_t releaseCount;
  bool showFinished;
  uint32_t sceneCueStartMs;  // start of the scene cue row that fired last
  TickClock ticks;           // the tint's and the carried pixels' ticks, from the first frame
  float tintPhase;           // how far the last frame lies towards the tint's next step, 0..1
  uint32_t carrySteps[kMostTicksTaken];  // local times of the last frame's carry steps
  int carryStepCount;
};

Director director;
const SceneSteps* (*sceneLookup)(int) = findScene;
OverlayRoutine (*overlayLookup)(int) = findOverlayRoutine;

uint32_t readDemoTime() {
  if (!director.clockStarted) {
    director.clockStartMs = readClockMs();
    director.clockStarted = true;
  }
  return readClockMs() - director.clockStartMs;
}

// A row fires in a frame whose demo time lies in its interval. Rows that a long frame skipped
// entirely are passed over, so the row that holds demo time still fires and a released scene
// is never drawn. A row without random entry runs its scene at demo time plus the scene's
// base; a random-entry row puts its start kRandomEntrySpanMs - draw ms into the scene's own
// timeline.
void fireSceneCue(uint32_t t) {
  const std::span<const SceneCue> cues = sceneCues();
  bool skipped = false;
  while (director.sceneCueIndex < cues.size() && cues[director.sceneCueIndex].endMs <= t) {
    ++director.sceneCueIndex;
    skipped = true;
  }
  if (director.sceneCueIndex == cues.size()) {
    if (skipped) director.currentSceneId = kNoScene;  // past every row: nothing left to draw
    return;
  }
  const SceneCue& cue = cues[director.sceneCueIndex];
  if (t < cue.startMs) return;
  director.currentSceneId = cue.sceneId;
  director.sceneCueStartMs = cue.startMs;
  director.localShiftMs =
      cue.randomEntry
          ? kRandomEntrySpanMs - uint32_t(platformRand()) % kRandomEntrySpanMs - cue.startMs
          : sceneLocalBaseMs(cue.sceneId);
  ++director.sceneCueIndex;
}

// Where the frame steps the carried pixels of a scene that keeps them: at the local time of
// each tick due, a tick before the scene's cue row counting as the row's start; paced by
// frames, once at the frame's own local time.
void planCarrySteps(const TicksDue& due) {
  if (currentPace() == Pace::Frames) {
    director.carrySteps[0] = director.localMs;
    director.carryStepCount = 1;
    return;
  }
  for (int i = 0; i < due.count; ++i) {
    uint32_t at = tickTimeMs(due.first + i);
    if (at < director.sceneCueStartMs) at = director.sceneCueStartMs;
    director.carrySteps[i] = at + director.localShiftMs;
  }
  director.carryStepCount = due.count;
}

void renderScene(uint32_t t, const TicksDue& due, bool drawn) {
  director.localMs = t + director.localShiftMs;
  planCarrySteps(due);
  if (!drawn) return;
  const SceneSteps* scene = sceneLookup(director.currentSceneId);
  if (scene == nullptr) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (scene->renderCarrying == nullptr) scene->render(director.localMs);
  else scene->renderCarrying(director.localMs, director.carrySteps, director.carryStepCount);
}

void fireTintCue(uint32_t t) {
  if (director.tintCueIndex == tintCues().size()) return;
  const TintCue& cue = tintCues()[director.tintCueIndex];
  if (t < cue.timeMs) return;
  setTint(cue.red, cue.green, cue.blue, cue.rate);
  ++director.tintCueIndex;
}

// The tint's cues and steps. Each tick due, at its own time, fires the cue due by then and
// takes a step, and the frame draws the level as far on towards the next step as it lies
// towards the next tick. Paced by frames: the cue due by the frame's time, then the tint's
// own 4 ms rule.
void runTint(uint32_t t, const TicksDue& due) {
  if (currentPace() == Pace::Frames) {
    fireTintCue(t);
    decayTint();
    director.tintPhase = 0.0f;
    return;
  }
  for (int i = 0; i < due.count; ++i) {
    fireTintCue(tickTimeMs(due.first + i));
    stepTint();
  }
  director.tintPhase = tickPhase(t);
}

// Undrawn, the routine still keeps its clock, moves its offsets and deletes its textures.
void runOverlay(uint32_t t, bool drawn) {
  const std::span<const OverlayCue> cues = overlayCues();
  if (director.overlayCueIndex < cues.size() && t >= cues[director.overlayCueIndex].timeMs) {
    director.currentOverlayId = cues[director.overlayCueIndex].overlayId;
    ++director.overlayCueIndex;
  }
  drawCaptionQuads(drawn);
  if (OverlayRoutine routine = overlayLookup(director.currentOverlayId)) routine(t);
  drawCaptionQuads(true);
}

void performDueReleases(uint32_t t) {
  const std::span<const SceneRelease> due = releases();
  while (director.releaseCount < due.size() && t > due[director.releaseCount].dueAfterMs) {
    if (const SceneSteps* scene = sceneLookup(due[director.releaseCount].sceneId))
      scene->release();
    ++director.releaseCount;
  }
}

void drawFixedCaptions(uint32_t t) {
  if (t > kBreakCaptionAfterMs && t < kBreakCaptionBeforeMs) showBreakCaption();
  if (t > kEndCaptionAfterMs) showEndCaption();
}

// One frame, drawn or not; every line that is not drawing runs either way.
void runFrame(bool drawn) {
  const uint32_t t = readDemoTime();
  director.demoMs = t;
  const TicksDue due = takeTicks(director.ticks, t);
  fireSceneCue(t);
  renderScene(t, due, drawn);
  if (drawn) drawFixedCaptions(t);
  runTint(t, due);
  if (drawn) drawTint(director.tintPhase);
  runOverlay(t, drawn);
  performDueReleases(t);
  if (t > kMusicStopAfterMs) stopMusic();
  if (t > kShowEndAfterMs) director.showFinished = true;
  if (drawn) glColor3f(1, 1, 1);
}

}  // namespace

void directorFrame() { runFrame(true); }

void skipDirectorFrame() { runFrame(false); }

uint32_t demoTimeNow() { return director.clockStarted ? readDemoTime() : 0; }

void performRemainingReleases() { performDueReleases(UINT32_MAX); }

bool showFinished() { return director.showFinished; }

DirectorState directorState() {
  return {director.demoMs,
          director.currentSceneId,
          director.localMs,
          director.currentOverlayId,
          int(director.releaseCount),
          int(director.sceneCueIndex),
          tintAlpha(director.tintPhase)};
}

std::span<const uint32_t> lastCarrySteps() {
  return {director.carrySteps, size_t(director.carryStepCount)};
}

void resetDirector() {
  director = Director{};
  resetTint();
}

void useSceneLookup(const SceneSteps* (*lookup)(int)) {
  sceneLookup = lookup != nullptr ? lookup : findScene;
}

void useOverlayLookup(OverlayRoutine (*lookup)(int)) {
  overlayLookup = lookup != nullptr ? lookup : findOverlayRoutine;
}
