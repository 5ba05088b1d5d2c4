// The director: turns demo time into one frame.
//
//   directorFrame()      reads the clock once and renders the whole frame: the current scene
//                        at its local time, the break and end captions, the tint, the current
//                        overlay; then runs due releases, stops the music in the first frame
//                        past kMusicStopAfterMs and raises showFinished() in the first frame
//                        past kShowEndAfterMs.
//   showFinished()       true once a frame's demo time has passed kShowEndAfterMs.
//   directorState()      the state after the last frame, for the trace.
//   resetDirector()      back to the state at program start (tests).
//   useSceneLookup(f)    where the director finds scenes; nullptr for the show's own table
//                        (tests pass fake scenes).
//   useOverlayLookup(f)  where it finds overlay routines; nullptr for the show's own.
//   sceneCueRow(i, cue)  row i of the scene cue table; false past its last row.
#pragma once
#include <cstdint>

#include "overlays/overlays.h"
#include "scenes/scenes.h"

// The timeline's fixed ends, in demo ms: the music stops in the first frame past the one, the
// show ends at the top of the frame loop's pass after the first frame past the other.
constexpr uint32_t kMusicStopAfterMs = 152050;
constexpr uint32_t kShowEndAfterMs = 158000;

struct DirectorState {
  uint32_t demoMs;       // demo time of the last frame
  int sceneId;           // currentSceneId, 0 = none
  uint32_t localMs;      // local time given to the scene (meaningless when sceneId is 0)
  int overlayId;         // currentOverlayId, 0 = none
  int releaseCount;      // scheduled releases performed, 0..7
  int sceneCueIndex;     // next scene cue row, 27 = exhausted
};

struct SceneCue {
  uint32_t startMs;   // first demo ms of the row (inclusive)
  uint32_t endMs;     // end of the row (exclusive)
  int sceneId;        // 0 = no scene, the screen is cleared
  bool randomEntry;   // the scene starts afresh 1..4000 ms into its own timeline
};

void directorFrame();
bool showFinished();
DirectorState directorState();
void resetDirector();
void useSceneLookup(const SceneSteps* (*lookup)(int sceneId));
void useOverlayLookup(OverlayRoutine (*lookup)(int overlayId));
bool sceneCueRow(int index, SceneCue& cue);
