// The show's timeline: every fixed time and order the show runs by, in one place. Retiming a
// scene, a caption, a flash or a release means editing timeline.cpp (and the named times
// below) and nothing else; the director, the overlay routines, the start-up and shut-down, the
// options, the offline driver, the benchmarks and the tests all read it from here. The tests
// then show what moved against their references, which QUARTZMOTH_UPDATE_REFERENCES=1
// rewrites. Times are demo ms, from the show's first frame.
//
//   sceneCues()          the scene cue table: rows in time order, tiling demo time from 0 to
//                        past the show's end; each row names the scene drawn while demo time
//                        lies in [startMs, endMs).
//   overlayCues()        the overlay cue table, in time order: overlay routine overlayId is
//                        current from timeMs on.
//   tintCues()           the tint cue table, in time order: the flashes and fades that are set
//                        over the picture at timeMs.
//   captionSlides()      the caption slide table (its records in overlays/overlays.h), one row
//                        per CaptionSlide in that order: in every tick of its overlay routine
//                        with fromMs < t < toMs, the slide's offset moves one step towards
//                        where the routine stops it. The start-up hands it to the routines.
//   releases()           scenes released during the show, in time order, each in the first
//                        frame past dueAfterMs, once its last row is over.
//   sceneSetupOrder()    every scene once, in the order the start-up runs their set-up steps.
//   shutdownReleases()   the scenes the shut-down releases, in order: those shown to the end,
//                        which releases() leaves alone.
//   sceneLocalBaseMs(id) how far scene id 0..9's local time runs ahead of demo time on a row
//                        without random entry.
//   pictureCues()        the cuts and flashes the music strikes, in time order: every start of
//                        a scene row after 0 up to kLastCutMs, and every tint that flashes (a
//                        positive rate), each time once.
//
//   kRandomEntrySpanMs   a random-entry row starts its scene kRandomEntrySpanMs - draw ms into
//                        the scene's own timeline, draw = rand() % kRandomEntrySpanMs, drawn
//                        when the row fires: 1 .. 4000 ms in.
//   kLastCutMs           the last cut: the scenes end and the screen stays cleared, the slow
//                        white flash under the end words starts, the music strikes its last
//                        chord.
//   kTitleBeforeMs       the title (overlay 2) is drawn in frames with t < this; handed to the
//                        routines with the slides.
//   kBreakCaptionAfterMs, kBreakCaptionBeforeMs
//                        the break caption is drawn in frames with after < t < before.
//   kEndCaptionAfterMs   the end caption is drawn in frames with t > this.
//   kMusicStopAfterMs    the music stops in the first frame with t > this.
//   kShowEndAfterMs      the show ends at the top of the frame loop's pass after the first
//                        frame with t > this; also the last moment live play can start from.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "overlays/overlays.h"  // the caption slide records

struct SceneCue {
  uint32_t startMs;  // first demo ms of the row (inclusive)
  uint32_t endMs;    // end of the row (exclusive)
  int sceneId;       // a SceneId; kNoScene: no scene, the screen is cleared
  bool randomEntry;  // the scene starts afresh 1..4000 ms into its own timeline
};

struct OverlayCue {
  uint32_t timeMs;  // first demo ms at which the overlay is current
  int overlayId;    // 1..10 overlay routines; anything else draws nothing
};

struct TintCue {
  uint32_t timeMs;         // demo ms at which the tint starts
  float red, green, blue;  // colour, 0..1; blue above 1 clamps to full blue when drawn
  float rate;              // level per tick: > 0 flash that fades out, < 0 fade-in
};

struct SceneRelease {
  uint32_t dueAfterMs;  // performed in the first frame whose demo time is greater
  int sceneId;          // a SceneId, whose release step runs
};

constexpr uint32_t kRandomEntrySpanMs = 4000;
constexpr uint32_t kLastCutMs = 150200;
constexpr uint32_t kTitleBeforeMs = 14000;
constexpr uint32_t kBreakCaptionAfterMs = 29449;
constexpr uint32_t kBreakCaptionBeforeMs = 30290;
constexpr uint32_t kEndCaptionAfterMs = 150150;
constexpr uint32_t kMusicStopAfterMs = 152050;
constexpr uint32_t kShowEndAfterMs = 158000;

std::span<const SceneCue> sceneCues();
std::span<const OverlayCue> overlayCues();
std::span<const TintCue> tintCues();
std::span<const CaptionSlideCue> captionSlides();
std::span<const SceneRelease> releases();
std::span<const int> sceneSetupOrder();
std::span<const int> shutdownReleases();
uint32_t sceneLocalBaseMs(int sceneId);
const std::vector<uint32_t>& pictureCues();
