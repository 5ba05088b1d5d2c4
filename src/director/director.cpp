// The director: three fixed tables and a handful of fixed times turn demo time into a frame.
#include "director/director.h"

#include <GL/gl.h>

#include "director/tint.h"
#include "platform/platform.h"
#include "sound/soundtrack.h"

namespace {

struct OverlayCue {
  uint32_t timeMs;    // first demo ms at which the overlay is current
  int overlayId;      // 1..10 overlay routines; anything else draws nothing
};

struct TintCue {
  uint32_t timeMs;            // demo ms at which the tint starts
  float red, green, blue;     // colour; blue above 1 clamps to full blue when drawn
  float rate;                 // level per tick: > 0 flash that fades out, < 0 fade-in
};

struct Release {
  uint32_t dueAfterMs;  // performed in the first frame whose demo time is greater
  int sceneId;          // whose release step runs
};

const SceneCue sceneCues[] = {
    //  start    end    scene random
    {0, 14000, 1, false},          //  0 lit pinwheel
    {14000, 21000, 4, false},      //  1 carved cube
    {21000, 21350, 4, true},       //  2 carved cube, cut back and forth
    {21350, 21700, 4, false},      //  3
    {21700, 22050, 4, true},       //  4
    {22050, 28400, 4, false},      //  5
    {28400, 28700, 4, true},       //  6
    {28700, 29000, 4, false},      //  7
    {29000, 29450, 4, true},       //  8
    {29450, 30290, 0, false},      //  9 break: cleared screen
    {30290, 45000, 2, false},      // 10 wobbling sphere room
    {45000, 59800, 3, true},       // 11 rippling sheet
    {59800, 82080, 5, false},      // 12 feedback cube room
    {82080, 93100, 6, false},      // 13 embossed chequer sheet
    {93100, 95000, 5, true},       // 14 quick run of earlier scenes
    {95000, 95500, 1, true},       // 15
    {95500, 95950, 3, true},       // 16
    {95950, 96700, 4, true},       // 17
    {96700, 113000, 9, false},     // 18 knot before a glowing wall
    {113000, 128100, 8, true},     // 19 tunnel helix
    {128100, 148200, 7, true},     // 20 ball column room, then cuts
    {148200, 148600, 7, true},     // 21
    {148600, 149000, 7, false},    // 22
    {149000, 149400, 7, true},     // 23
    {149400, 149800, 7, false},    // 24
    {149800, 150200, 7, true},     // 25
    {150200, 190000, 0, false},    // 26 cleared screen to the end
};
constexpr int kSceneCueCount = sizeof sceneCues / sizeof sceneCues[0];

const OverlayCue overlayCues[] = {
    {0, 1},        //  0
    {6000, 2},     //  1
    {14000, 3},    //  2
    {30290, 4},    //  3
    {45000, 5},    //  4
    {59890, 6},    //  5
    {82080, 7},    //  6
    {96700, 8},    //  7
    {113000, 9},   //  8
    {129000, 10},  //  9
    {189000, 11},  // 10 after the end: overlay 10 stays current
};
constexpr int kOverlayCueCount = sizeof overlayCues / sizeof overlayCues[0];

const TintCue tintCues[] = {
    //  time    red   green blue  rate
    {21350, 0.6f, 0.6f, 0.9f, 0.07f},    //  0 flashes on the carved cube's cuts
    {21700, 0.6f, 0.9f, 0.6f, 0.07f},    //  1
    {22050, 0.9f, 0.6f, 0.6f, 0.07f},    //  2
    {28400, 0.6f, 0.6f, 0.9f, 0.07f},    //  3
    {28700, 0.6f, 0.9f, 0.6f, 0.07f},    //  4
    {29000, 0.9f, 0.6f, 0.6f, 0.07f},    //  5
    {29450, 1.0f, 1.0f, 1.0f, 0.06f},    //  6 into the break
    {37300, 1.0f, 1.0f, 1.0f, 0.3f},     //  7 four quick white flashes
    {37400, 1.0f, 1.0f, 1.0f, 0.3f},     //  8
    {37500, 1.0f, 1.0f, 1.0f, 0.3f},     //  9
    {37600, 1.0f, 1.0f, 1.0f, 0.1f},     // 10
    {95000, 1.0f, 1.0f, 1.0f, 0.2f},     // 11 the quick run of earlier scenes
    {95500, 1.0f, 1.0f, 1.0f, 0.2f},     // 12
    {95950, 1.0f, 1.0f, 1.0f, 0.2f},     // 13
    {96700, 1.0f, 1.0f, 1.0f, 0.2f},     // 14
    {112020, 0.0f, 0.0f, 0.0f, -0.1f},   // 15 fade to black
    {113000, 1.0f, 1.0f, 1.0f, 1.0f},    // 16 ends the black at once
    {148200, 0.9f, 0.6f, 1.6f, 0.2f},    // 17 blue flashes on the last cuts
    {148600, 0.6f, 0.6f, 1.9f, 0.2f},    // 18
    {149000, 0.6f, 0.9f, 1.6f, 0.2f},    // 19
    {149400, 0.9f, 0.6f, 1.3f, 0.2f},    // 20
    {149800, 0.6f, 0.3f, 1.9f, 0.2f},    // 21
    {150200, 1.0f, 1.0f, 1.0f, 0.01f},   // 22 slow white flash under the end words
    {153000, 0.0f, 0.0f, 0.0f, -0.01f},  // 23 last fade to black
};
constexpr int kTintCueCount = sizeof tintCues / sizeof tintCues[0];

// Scenes that will not be shown again, released 10 ms after a cut that follows their last row.
const Release releases[] = {
    {93110, 6}, {95010, 2}, {95510, 1}, {95960, 5}, {96710, 4}, {113010, 3}, {128110, 8},
};
constexpr int kReleaseCount = sizeof releases / sizeof releases[0];

constexpr uint32_t kBreakCaptionAfterMs = 29449;  // break caption while after < t < before
constexpr uint32_t kBreakCaptionBeforeMs = 30290;
constexpr uint32_t kEndCaptionAfterMs = 150150;

struct Director {
  uint32_t clockStartMs;   // clock reading at the first frame
  bool clockStarted;
  uint32_t demoMs;         // demo time of the last frame
  int sceneCueIndex;       // next scene cue row to test; kSceneCueCount = exhausted
  int currentSceneId;
  uint32_t entryOffset;    // subtracted from demo time to form local time
  uint32_t localMs;        // local time given to the scene in the last frame
  int tintCueIndex;
  int overlayCueIndex;
  int currentOverlayId;
  int releaseCount;
  bool showFinished;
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
// is never drawn.
void fireSceneCue(uint32_t t) {
  bool skipped = false;
  while (director.sceneCueIndex < kSceneCueCount &&
         sceneCues[director.sceneCueIndex].endMs <= t) {
    ++director.sceneCueIndex;
    skipped = true;
  }
  if (director.sceneCueIndex == kSceneCueCount) {
    if (skipped) director.currentSceneId = 0;  // past every row: nothing left to draw
    return;
  }
  const SceneCue& cue = sceneCues[director.sceneCueIndex];
  if (t < cue.startMs) return;
  director.currentSceneId = cue.sceneId;
  director.entryOffset =
      cue.randomEntry ? uint32_t(platformRand() % 4000) + cue.startMs + 7000 : 0;
  ++director.sceneCueIndex;
}

void renderScene(uint32_t t) {
  const uint32_t base = director.currentSceneId == 6 ? 22000 : 11000;
  director.localMs = t - director.entryOffset + base;
  const SceneSteps* scene = sceneLookup(director.currentSceneId);
  if (scene != nullptr)
    scene->render(director.localMs);
  else
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void fireTintCue(uint32_t t) {
  if (director.tintCueIndex == kTintCueCount) return;
  const TintCue& cue = tintCues[director.tintCueIndex];
  if (t < cue.timeMs) return;
  setTint(cue.red, cue.green, cue.blue, cue.rate);
  ++director.tintCueIndex;
}

void runOverlay(uint32_t t) {
  if (director.overlayCueIndex < kOverlayCueCount &&
      t >= overlayCues[director.overlayCueIndex].timeMs) {
    director.currentOverlayId = overlayCues[director.overlayCueIndex].overlayId;
    ++director.overlayCueIndex;
  }
  if (OverlayRoutine routine = overlayLookup(director.currentOverlayId)) routine(t);
}

void performDueReleases(uint32_t t) {
  while (director.releaseCount < kReleaseCount &&
         t > releases[director.releaseCount].dueAfterMs) {
    if (const SceneSteps* scene = sceneLookup(releases[director.releaseCount].sceneId))
      scene->release();
    ++director.releaseCount;
  }
}

}  // namespace

void directorFrame() {
  const uint32_t t = readDemoTime();
  director.demoMs = t;
  fireSceneCue(t);
  renderScene(t);
  if (t > kBreakCaptionAfterMs && t < kBreakCaptionBeforeMs) showBreakCaption();
  if (t > kEndCaptionAfterMs) showEndCaption();
  fireTintCue(t);
  decayTint();
  drawTint();
  runOverlay(t);
  performDueReleases(t);
  if (t > kMusicStopAfterMs) stopMusic();
  if (t > kShowEndAfterMs) director.showFinished = true;
  glColor3f(1, 1, 1);
}

bool showFinished() { return director.showFinished; }

DirectorState directorState() {
  return {director.demoMs,       director.currentSceneId, director.localMs,
          director.currentOverlayId, director.releaseCount, director.sceneCueIndex};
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

bool sceneCueRow(int index, SceneCue& cue) {
  if (index < 0 || index >= kSceneCueCount) return false;
  cue = sceneCues[index];
  return true;
}
