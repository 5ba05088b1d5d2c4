// The show's timeline: the cue tables, the caption slides, the releases, the start-up and
// shut-down orders and the fixed local-time bases.
#include "director/timeline.h"

#include <algorithm>

#include "scenes/scenes.h"

namespace {

const SceneCue kSceneCues[] = {
    //  start    end    scene              random
    {0, 14000, kPinwheel, false},                 //  0 lit pinwheel
    {14000, 21000, kCarvedCube, false},           //  1 carved cube
    {21000, 21350, kCarvedCube, true},            //  2 carved cube, cut back and forth
    {21350, 21700, kCarvedCube, false},           //  3
    {21700, 22050, kCarvedCube, true},            //  4
    {22050, 28400, kCarvedCube, false},           //  5
    {28400, 28700, kCarvedCube, true},            //  6
    {28700, 29000, kCarvedCube, false},           //  7
    {29000, 29450, kCarvedCube, true},            //  8
    {29450, 30290, kNoScene, false},              //  9 break: cleared screen
    {30290, 45000, kSphereRoom, false},           // 10 wobbling sphere room
    {45000, 59800, kRipplingSheet, true},         // 11 rippling sheet
    {59800, 82080, kFeedbackCubeRoom, false},     // 12 feedback cube room
    {82080, 93100, kChequerSheet, false},         // 13 embossed chequer sheet
    {93100, 95000, kFeedbackCubeRoom, true},      // 14 quick run of earlier scenes
    {95000, 95500, kPinwheel, true},              // 15
    {95500, 95950, kRipplingSheet, true},         // 16
    {95950, 96700, kCarvedCube, true},            // 17
    {96700, 113000, kGlowingKnot, false},         // 18 knot before a glowing wall
    {113000, 128100, kTunnelHelix, true},         // 19 tunnel helix
    {128100, 148200, kBallColumnRoom, true},      // 20 ball column room, then cuts
    {148200, 148600, kBallColumnRoom, true},      // 21
    {148600, 149000, kBallColumnRoom, false},     // 22
    {149000, 149400, kBallColumnRoom, true},      // 23
    {149400, 149800, kBallColumnRoom, false},     // 24
    {149800, kLastCutMs, kBallColumnRoom, true},  // 25
    {kLastCutMs, 190000, kNoScene, false},        // 26 cleared screen to the end
};

const OverlayCue kOverlayCues[] = {
    // time  routine
    {0, 1},        //  0 opening captions drop in and part
    {6000, 2},     //  1 the title fades in
    {14000, 3},    //  2 over the carved cube and the break
    {30290, 4},    //  3 over the wobbling sphere room
    {45000, 5},    //  4 over the rippling sheet
    {59890, 6},    //  5 the credits over the feedback cube room
    {82080, 7},    //  6 over the embossed chequer sheet
    {96700, 8},    //  7 the greetings over the knot
    {113000, 9},   //  8 over the tunnel helix
    {129000, 10},  //  9 over the ball column room, to the end
    {189000, 11},  // 10 after the end: overlay 10 stays current
};

const TintCue kTintCues[] = {
    //  time    red   green blue  rate
    {21350, 0.6f, 0.6f, 0.9f, 0.07f},       //  0 flashes on the carved cube's cuts
    {21700, 0.6f, 0.9f, 0.6f, 0.07f},       //  1
    {22050, 0.9f, 0.6f, 0.6f, 0.07f},       //  2
    {28400, 0.6f, 0.6f, 0.9f, 0.07f},       //  3
    {28700, 0.6f, 0.9f, 0.6f, 0.07f},       //  4
    {29000, 0.9f, 0.6f, 0.6f, 0.07f},       //  5
    {29450, 1.0f, 1.0f, 1.0f, 0.06f},       //  6 into the break
    {37300, 1.0f, 1.0f, 1.0f, 0.3f},        //  7 four quick white flashes
    {37400, 1.0f, 1.0f, 1.0f, 0.3f},        //  8
    {37500, 1.0f, 1.0f, 1.0f, 0.3f},        //  9
    {37600, 1.0f, 1.0f, 1.0f, 0.1f},        // 10
    {95000, 1.0f, 1.0f, 1.0f, 0.2f},        // 11 the quick run of earlier scenes
    {95500, 1.0f, 1.0f, 1.0f, 0.2f},        // 12
    {95950, 1.0f, 1.0f, 1.0f, 0.2f},        // 13
    {96700, 1.0f, 1.0f, 1.0f, 0.2f},        // 14
    {112020, 0.0f, 0.0f, 0.0f, -0.1f},      // 15 fade to black
    {113000, 1.0f, 1.0f, 1.0f, 1.0f},       // 16 ends the black at once
    {148200, 0.9f, 0.6f, 1.6f, 0.2f},       // 17 blue flashes on the last cuts
    {148600, 0.6f, 0.6f, 1.9f, 0.2f},       // 18
    {149000, 0.6f, 0.9f, 1.6f, 0.2f},       // 19
    {149400, 0.9f, 0.6f, 1.3f, 0.2f},       // 20
    {149800, 0.6f, 0.3f, 1.9f, 0.2f},       // 21
    {kLastCutMs, 1.0f, 1.0f, 1.0f, 0.01f},  // 22 slow white flash under the end words
    {153000, 0.0f, 0.0f, 0.0f, -0.01f},     // 23 last fade to black
};

// Each slide lies in the span of its overlay routine, from the routine's overlay cue to the
// next; a slide without an end runs until the next routine takes over.
const CaptionSlideCue kCaptionSlides[] = {
    // slide, routine, from ms, to ms (both exclusive), step per tick (screen units)
    {kOpeningDrop, 1, 1000, kSlideNoEndMs, -0.005f},      // down onto the top edge
    {kOpeningRise, 1, 1000, kSlideNoEndMs, -0.005f},      // up from below, with the drop
    {kOpeningPart, 1, 5100, kSlideNoEndMs, 0.015f},       // apart, off the sides
    {kTitleFadeIn, 2, 7000, kSlideNoEndMs, -0.005f},      // one minus the title's alpha
    {kTwinkleDrop, 3, 15500, kSlideNoEndMs, -0.0075f},    // down into the top
    {kTwinkleExit, 3, 25500, kSlideNoEndMs, 0.015f},      // off to the right
    {kNutsEnter, 4, 31000, kSlideNoEndMs, -0.01f},        // in from the right
    {kNutsSink, 4, 40000, kSlideNoEndMs, 0.01f},          // down out of the bottom
    {kMassageEnter, 5, 45000, 54000, -0.01f},             // in from the right from the start
    {kMassageExit, 5, 54000, kSlideNoEndMs, -0.01f},      // on out to the left
    {kCreditsEnter, 6, 62000, kSlideNoEndMs, -0.01f},     // in from the sides
    {kCreditsDrop, 6, 62000, kSlideNoEndMs, -0.01f},      // down into the top, with them
    {kCreditsExit, 6, 79000, kSlideNoEndMs, 0.02f},       // all out to the sides
    {kWouldYouEnter, 7, 82500, 91000, -0.01f},            // in from the right
    {kWouldYouExit, 7, 91000, kSlideNoEndMs, 0.01f},      // back out to the right
    {kGreetingsCross, 8, 99200, kSlideNoEndMs, -0.008f},  // across, 750 ticks
    {kTunnelEnter, 9, 114000, 126000, -0.02f},            // in from the right
    {kTunnelRise, 9, 126000, kSlideNoEndMs, -0.01f},      // up out of the top
    {kKidsCross, 10, 129000, 154000, -0.005f},            // across from the start, stopped
};

// Scenes that will not be shown again, each released 10 ms after a cut that follows its last
// row.
const SceneRelease kReleases[] = {
    // due after  scene
    {93110, kChequerSheet},      // last row 13; the cut at 93100
    {95010, kSphereRoom},        // last row 10; the cut at 95000
    {95510, kPinwheel},          // last row 15; the cut at 95500
    {95960, kFeedbackCubeRoom},  // last row 14; the cut at 95950
    {96710, kCarvedCube},        // last row 17; the cut at 96700
    {113010, kRipplingSheet},    // last row 16; the cut at 113000
    {128110, kTunnelHelix},      // last row 19; the cut at 128100
};

// Every set-up needs only what the start-up makes before them (the standing GL state, the
// font image, the caption textures), never another scene, so any order builds the same
// scenes. This one is the order the show has always run them in: it fixes which GL
// texture and display-list names each scene gets and which texture the start-up leaves
// bound (the knot's glow texture, the last one made); the pictures do not depend on either.
const int kSceneSetupOrder[] = {
    kBallColumnRoom,    // 7
    kRipplingSheet,     // 3
    kSphereRoom,        // 2
    kFeedbackCubeRoom,  // 5
    kPinwheel,          // 1
    kChequerSheet,      // 6
    kCarvedCube,        // 4
    kTunnelHelix,       // 8
    kGlowingKnot,       // 9
};

// The two scenes shown until the show's last rows are left to the shut-down, the last one
// set up released first.
const int kShutdownReleases[] = {
    kGlowingKnot,     // 9
    kBallColumnRoom,  // 7
};

// Local time minus demo time on a row without random entry, by scene id.
const uint32_t kSceneLocalBase[] = {
    11000,  // kNoScene (kept in the director's state, never drawn)
    11000,  // kPinwheel
    11000,  // kSphereRoom
    11000,  // kRipplingSheet
    11000,  // kCarvedCube
    11000,  // kFeedbackCubeRoom
    22000,  // kChequerSheet: 11 s further on, where its relief is in view
    11000,  // kBallColumnRoom
    11000,  // kTunnelHelix
    11000,  // kGlowingKnot
};

}  // namespace

std::span<const SceneCue> sceneCues() { return kSceneCues; }
std::span<const OverlayCue> overlayCues() { return kOverlayCues; }
std::span<const TintCue> tintCues() { return kTintCues; }
std::span<const CaptionSlideCue> captionSlides() { return kCaptionSlides; }
std::span<const SceneRelease> releases() { return kReleases; }
std::span<const int> sceneSetupOrder() { return kSceneSetupOrder; }
std::span<const int> shutdownReleases() { return kShutdownReleases; }
uint32_t sceneLocalBaseMs(int sceneId) { return kSceneLocalBase[sceneId]; }

const std::vector<uint32_t>& pictureCues() {
  static const std::vector<uint32_t> cues = [] {
    std::vector<uint32_t> times;
    for (const SceneCue& row : kSceneCues)
      if (row.startMs > 0 && row.startMs <= kLastCutMs) times.push_back(row.startMs);
    for (const TintCue& tint : kTintCues)
      if (tint.rate > 0) times.push_back(tint.timeMs);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
  }();
  return cues;
}
