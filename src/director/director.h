// The director: turns demo time into one frame, by the timeline (director/timeline.h).
//
//   directorFrame()      reads the clock once, takes the ticks due (platform/tick_clock.h)
//                        and renders the whole frame: the current scene at its local time
//                        (one that keeps pixels stepping them on each tick), the break and
//                        end captions, the tint (its cues and steps on the ticks), the current
//                        overlay; then runs due releases, stops the music in the first frame
//                        past kMusicStopAfterMs and raises showFinished() in the first frame
//                        past kShowEndAfterMs.
//   skipDirectorFrame()  the same frame with nothing drawn: every step that carries state to
//                        later frames runs exactly as in directorFrame (scene cues and their
//                        random numbers, local time, tint level, overlay clocks and offsets,
//                        caption texture deletes, releases, the music stop, the show's end).
//   demoTimeNow()        demo time the clock reads now; 0 before the first frame.
//   performRemainingReleases()  the scheduled releases no frame has reached yet, in order.
//   showFinished()       true once a frame's demo time has passed kShowEndAfterMs.
//   directorState()      the state after the last frame, for the trace.
//   lastCarrySteps()     the local times, oldest first, at which the last frame stepped the
//                        carried pixels of a scene that keeps them (scenes.h): one for each
//                        tick it took (platform/tick_clock.h), a tick before the scene's cue
//                        row counting as the row's start; paced by frames, the frame's own
//                        local time. Meaningful whatever the scene, used for the one that
//                        keeps pixels.
//   resetDirector()      back to the state at program start (tests).
//   useSceneLookup(f)    where the director finds scenes; nullptr for the show's own table
//                        (tests pass fake scenes).
//   useOverlayLookup(f)  where it finds overlay routines; nullptr for the show's own.
#pragma once
#include <cstdint>
#include <span>

#include "director/timeline.h"
#include "overlays/overlays.h"
#include "scenes/scenes.h"

struct DirectorState {
  uint32_t demoMs;    // demo time of the last frame
  int sceneId;        // currentSceneId, 0 = none
  uint32_t localMs;   // local time given to the scene (meaningless when sceneId is 0)
  int overlayId;      // currentOverlayId, 0 = none
  int releaseCount;   // releases() performed, 0..releases().size()
  int sceneCueIndex;  // next sceneCues() row, sceneCues().size() = exhausted
  float tintAlpha;    // the tint's alpha as drawn, 0 when none
};

void directorFrame();
void skipDirectorFrame();
uint32_t demoTimeNow();
void performRemainingReleases();
bool showFinished();
DirectorState directorState();
std::span<const uint32_t> lastCarrySteps();
void resetDirector();
void useSceneLookup(const SceneSteps* (*lookup)(int sceneId));
void useOverlayLookup(OverlayRoutine (*lookup)(int overlayId));
