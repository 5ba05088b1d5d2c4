// The ten overlay routines: each slides its captions over the running scenes.
//
// Every routine runs the same frame: on its first call it starts its tick clock and deletes
// the caption textures of the routine before it (only if they all still exist), draws its
// captions at its current offsets, and then, when more than 5 ms of demo time have passed
// since its last tick, takes one tick: each of its offsets whose slide is under way moves
// one step towards its limit (while still strictly short of it). When a slide runs and how
// big its steps are is the caption slide table handed in (useCaptionTimes); where it stops is
// the routine's.
// One step per tick and at most one tick per frame, so a slide takes a fixed number of ticks
// and its speed follows the frame rate.
#include "overlays/captions.h"
#include "overlays/overlays.h"

namespace {

struct TickClock {
  uint32_t lastTick;  // demo ms of the last tick (or of the first call)
  bool started;       // set by the first call
};

// Offsets of all routines in screen units, with the slide each one makes.
struct OverlayState {
  TickClock clocks[11];  // index = routine id 1..10; 0 unused
  // 1: the opening pair
  float zorbDrop;  // 0.5 -> 0: slot 3 lowered from above the top edge
  float mixRise;   // 1.5 -> 0: slot 4 raised from below, on top of zorbDrop
  float pairPart;  // 0 -> 3: the two part sideways
  // 2: the title
  float titleFade;  // 1 -> 0: one minus the title's alpha
  // 3
  float twinkleDrop;  // 0.5 -> 0: slot 6 lowered into the top
  float twinkleExit;  // 0 -> 5: slot 6 leaves to the right
  // 4
  float nutsEnter;  // 0.6 -> -0.175: slot 7 comes in from the right
  float nutsSink;   // 0.027 -> 3: slot 7 sinks out of the bottom
  // 5
  float massageSlide;  // 2 -> 0, then on to -2: slot 8 in from the right, out to the left
  // 6: the credits
  float creditsDrop;   // 0.5 -> 0: slot 9 lowered into the top
  float creditsEnter;  // 0.5 -> 0: slots 10 and 11 come in from the sides
  float creditsExit;   // 0 -> 3: slot 9 leaves left, slots 10 and 11 right
  // 7
  float wouldYouSlide;  // 0.5 -> 0, then back to 0.6: slot 12 in from the right and out again
  // 8: the greetings
  float greetingsCross;  // 2.7 -> -3.3: line 1 moves left, line 2 right
  // 9
  float tunnelEnter;  // 1 -> -0.1: slot 15 in from the right
  float tunnelRise;   // 0 -> -1: slot 15 rises out through the top
  // 10
  float kidsSlide;  // 1 -> -2: slot 16 crosses from right to left
};

constexpr OverlayState kStartState = {
    {},   0.5f,   1.5f, 0.0f,  // 1
    1.0f,                      // 2
    0.5f, 0.0f,                // 3
    0.6f, 0.027f,              // 4
    2.0f,                      // 5
    0.5f, 0.5f,   0.0f,        // 6
    0.5f,                      // 7
    2.7f,                      // 8
    1.0f, 0.0f,                // 9
    1.0f,                      // 10
};

OverlayState state = kStartState;

CaptionTimes times;  // the slide table and the title's end, handed in at start-up

// The usual caption size in screen units.
constexpr float kCaptionScaleX = 1.1f, kCaptionScaleY = 0.55f;

// Steps 1 and 2 of every routine: start the clock, delete the predecessor's textures.
template <int Count>
void firstCallSteps(int routine, uint32_t t, const int (&deletes)[Count]) {
  TickClock& clock = state.clocks[routine];
  if (!clock.started) {
    clock.lastTick = t;
    clock.started = true;
  }
  deleteCaptionSlots(deletes, Count);
}

// True when this call is a tick (more than 5 ms since the last one); the tick is taken.
bool takeTick(int routine, uint32_t t) {
  TickClock& clock = state.clocks[routine];
  if (static_cast<uint32_t>(t - clock.lastTick) <= 5) return false;
  clock.lastTick = t;
  return true;
}

// One tick of a slide: while its row of the slide table holds t, the offset moves one step
// towards limit, if it is still strictly short of it.
void slide(float& offset, CaptionSlide which, uint32_t t, float limit) {
  if (size_t(which) >= times.slides.size()) return;
  const CaptionSlideCue& row = times.slides[which];
  if (t <= row.fromMs || t >= row.toMs) return;
  if (row.step < 0 ? offset > limit : offset < limit) offset += row.step;
}

void drawSlot(int slot, float x, float y) {
  drawOverlaySlot({slot, 1.0f, kCaptionScaleX, kCaptionScaleY, x, y});
}

// The opening pair: slot 3 drops in at the top while slot 4 rises in at the bottom; then they
// part, slot 3 to the right and slot 4 to the left.
void overlayOpening(uint32_t t) {
  firstCallSteps(1, t, {0});
  drawOverlaySlot({3, 1.0f, 2.0f, 1.0f, state.pairPart + 0.014f, 0.085f - state.zorbDrop});
  drawSlot(4, 0.644f - state.pairPart, state.mixRise + state.zorbDrop + 0.82f);
  if (!takeTick(1, t)) return;
  slide(state.zorbDrop, kOpeningDrop, t, 0.0f);
  slide(state.mixRise, kOpeningRise, t, 0.0f);
  slide(state.pairPart, kOpeningPart, t, 3.0f);
}

// The title fades in, large, across the middle, and is gone when the next routine is due.
void overlayTitle(uint32_t t) {
  firstCallSteps(2, t, {3, 4});
  if (t < times.titleBeforeMs)
    drawOverlaySlot({5, 1.0f - state.titleFade, 2.0f, 1.0f, 0.175f, 0.38f});
  if (!takeTick(2, t)) return;
  slide(state.titleFade, kTitleFadeIn, t, 0.0f);
}

// Slot 6 drops in at the top, then leaves to the right.
void overlayTwinkle(uint32_t t) {
  firstCallSteps(3, t, {5});
  drawSlot(6, state.twinkleExit + 0.01f, 0.115f - state.twinkleDrop);
  if (!takeTick(3, t)) return;
  slide(state.twinkleDrop, kTwinkleDrop, t, 0.0f);
  slide(state.twinkleExit, kTwinkleExit, t, 5.0f);
}

// Slot 7 comes in from the right at the bottom, then sinks out of the screen.
void overlayNuts(uint32_t t) {
  firstCallSteps(4, t, {6});
  drawSlot(7, state.nutsEnter + 0.74f, state.nutsSink + 0.775f);
  if (!takeTick(4, t)) return;
  slide(state.nutsEnter, kNutsEnter, t, -0.175f);
  slide(state.nutsSink, kNutsSink, t, 3.0f);
}

// Slot 8 comes in from the right at the bottom, then leaves to the left. The break caption's
// texture goes here too.
void overlayMassage(uint32_t t) {
  firstCallSteps(5, t, {7, 1});
  drawSlot(8, state.massageSlide + 0.041f, 0.81f);
  if (!takeTick(5, t)) return;
  slide(state.massageSlide, kMassageEnter, t, 0.0f);
  slide(state.massageSlide, kMassageExit, t, -2.0f);
}

// The credits: slot 9 drops in at the top while slots 10 and 11 come in from the left and the
// right; then slot 9 leaves left, 10 and 11 right.
void overlayCredits(uint32_t t) {
  firstCallSteps(6, t, {8});
  drawSlot(9, 0.18f - state.creditsExit, 0.115f - state.creditsDrop);
  drawSlot(10, 0.0136f - state.creditsEnter + state.creditsExit, 0.75f);
  drawSlot(11, state.creditsEnter + state.creditsExit + 0.78f, 0.75f);
  if (!takeTick(6, t)) return;
  slide(state.creditsEnter, kCreditsEnter, t, 0.0f);
  slide(state.creditsDrop, kCreditsDrop, t, 0.0f);
  slide(state.creditsExit, kCreditsExit, t, 3.0f);
}

// Slot 12 comes in from the right at the bottom, then goes back out to the right.
void overlayWouldYou(uint32_t t) {
  firstCallSteps(7, t, {9, 10, 11});
  drawSlot(12, state.wouldYouSlide + 0.63f, 0.81f);
  if (!takeTick(7, t)) return;
  slide(state.wouldYouSlide, kWouldYouEnter, t, 0.0f);
  slide(state.wouldYouSlide, kWouldYouExit, t, 0.6f);
}

// The greetings lines cross the screen in opposite directions, the first near the top moving
// left, the second near the bottom moving right.
void overlayGreetings(uint32_t t) {
  firstCallSteps(8, t, {12});
  drawOverlaySlot({13, 1.0f, 2.2f, 0.275f, state.greetingsCross - 1.5f, 0.08f});
  drawOverlaySlot({14, 1.0f, 2.2f, 0.275f, 1.0f - state.greetingsCross, 0.8f});
  if (!takeTick(8, t)) return;
  slide(state.greetingsCross, kGreetingsCross, t, -3.3f);
}

// Slot 15 comes in from the right, then rises out through the top.
void overlayTunnel(uint32_t t) {
  firstCallSteps(9, t, {13, 14});
  drawSlot(15, state.tunnelEnter + 0.62f, state.tunnelRise + 0.12f);
  if (!takeTick(9, t)) return;
  slide(state.tunnelEnter, kTunnelEnter, t, -0.1f);
  slide(state.tunnelRise, kTunnelRise, t, -1.0f);
}

// To the end: slot 16 crosses the bottom from right to left, stopping once off screen or when
// its slide ends.
void overlayKids(uint32_t t) {
  firstCallSteps(10, t, {15});
  drawSlot(16, state.kidsSlide + 0.02f, 0.81f);
  if (!takeTick(10, t)) return;
  slide(state.kidsSlide, kKidsCross, t, -2.0f);
}

// Routine id -> routine; row 0 is no routine.
const OverlayRoutine overlayRoutines[11] = {
    nullptr,
    overlayOpening,    // 1
    overlayTitle,      // 2
    overlayTwinkle,    // 3
    overlayNuts,       // 4
    overlayMassage,    // 5
    overlayCredits,    // 6
    overlayWouldYou,   // 7
    overlayGreetings,  // 8
    overlayTunnel,     // 9
    overlayKids,       // 10
};

}  // namespace

OverlayRoutine findOverlayRoutine(int overlayId) {
  if (overlayId < 1 || overlayId > 10) return nullptr;
  return overlayRoutines[overlayId];
}

void resetOverlayRoutines() { state = kStartState; }

void useCaptionTimes(const CaptionTimes& handedIn) { times = handedIn; }
