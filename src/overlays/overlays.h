// Captions over the picture: the loading caption, the break and end words, and the overlay
// routines that slide captions over the running scenes.
//
//   captionFontScale(h)      the font scale (1, 2 or 4) whose caption textures suit a 4:3
//                            picture h pixels high: the power of two nearest h / 600 in
//                            ratio (2 from 849 pixels, 4 from 1698), 1 at 600 and below.
//   buildCaptionTextures(k)  writes every caption with the bitmap font of scale k (default
//                            1) and makes its texture, k x k texels for each one of scale
//                            1, so that captions on a large picture are as sharp as the
//                            geometry; once at start-up, after the font image of scale 1
//                            exists. A larger scale decodes its own font image and frees it
//                            again. A show on a picture h pixels high calls
//                            buildCaptionTextures(captionFontScale(h)).
//   showLoadingCaption()     clears the screen and draws the loading caption (the caller
//                            presents the frame).
//   showBreakCaption()       the break word over a cleared screen; every frame of its window.
//   showEndCaption()         the closing words; every frame of their window.
//   findOverlayRoutine(id)   overlay routine id 1..10, called with demo time every frame in
//                            which it is current; nullptr for any other id.
//   drawCaptionQuads(on)     off: the routines' caption quads are not drawn (frames that are
//                            skipped), while their clocks, offsets and texture deletes go on as
//                            drawn; on (the start) again draws them.
//   releaseLastCaption()     deletes the last caption texture if it is still alive (shutdown).
//   resetOverlayRoutines()   every routine's offsets and tick clock back to program start, for
//                            another run of the show in the process (and for tests).
//   useCaptionTimes(times)   the times the routines run by: the caption slide table (one row
//                            per CaptionSlide, in that order) and when the title stops being
//                            drawn, handed in by the show's start-up from the timeline before
//                            the first routine runs. Until then no slide moves and the title
//                            is not drawn.
//
//   kSlideNoEndMs            the toMs of a caption slide that runs as long as its routine does.
#pragma once
#include <cstdint>
#include <span>

using OverlayRoutine = void (*)(uint32_t demoMs);

// The caption slides: each moves one offset of one overlay routine (the overlay id in the
// comment), which also decides where the slide stops.
enum CaptionSlide {
  kOpeningDrop,     // 1: the first caption is lowered in from above the top edge
  kOpeningRise,     // 1: the second is raised in from below
  kOpeningPart,     // 1: the two part sideways
  kTitleFadeIn,     // 2: the title fades in
  kTwinkleDrop,     // 3: the caption is lowered into the top
  kTwinkleExit,     // 3: it leaves to the right
  kNutsEnter,       // 4: the caption comes in from the right
  kNutsSink,        // 4: it sinks out of the bottom
  kMassageEnter,    // 5: the caption comes in from the right
  kMassageExit,     // 5: it leaves to the left
  kCreditsEnter,    // 6: the two credit captions come in from the sides
  kCreditsDrop,     // 6: the credits' heading is lowered into the top
  kCreditsExit,     // 6: the heading leaves left, the credits right
  kWouldYouEnter,   // 7: the caption comes in from the right
  kWouldYouExit,    // 7: it goes back out to the right
  kGreetingsCross,  // 8: the greetings lines cross the screen
  kTunnelEnter,     // 9: the caption comes in from the right
  kTunnelRise,      // 9: it rises out through the top
  kKidsCross,       // 10: the caption crosses the bottom from right to left
  kCaptionSlideCount
};

struct CaptionSlideCue {
  int slide;        // the CaptionSlide this row times; row n times slide n
  int overlayId;    // the overlay routine 1..10 that makes the slide
  uint32_t fromMs;  // the slide moves in ticks with fromMs < t < toMs
  uint32_t toMs;    // kSlideNoEndMs: no end, for as long as the routine runs
  float step;       // screen units (or alpha) per tick; > 0 increases the offset, < 0 lowers it
};

constexpr uint32_t kSlideNoEndMs = UINT32_MAX;

// What the routines are timed by.
struct CaptionTimes {
  std::span<const CaptionSlideCue> slides;  // row n times CaptionSlide n; empty: none moves
  uint32_t titleBeforeMs = 0;               // demo ms: the title is drawn in frames before it
};

int captionFontScale(int pictureHeight);
void buildCaptionTextures(int fontScale = 1);
void showLoadingCaption();
void showBreakCaption();
void showEndCaption();
OverlayRoutine findOverlayRoutine(int overlayId);
void drawCaptionQuads(bool on);
void releaseLastCaption();
void resetOverlayRoutines();
void useCaptionTimes(const CaptionTimes& times);
