// The ten overlay routines: each slides its captions over the running scenes.
//
// Every routine runs the same frame: on its first call it starts its tick clock and deletes
// the caption textures of the routine before it (only if they all still exist), draws its
// captions at its current offsets, and then, when more than 5 ms of demo time have passed
// since its last tick, takes one tick: each of its offsets whose time condition holds moves
// one step towards its limit (while still strictly short of it). One step per tick and at
// most one tick per frame, so a slide takes a fixed number of ticks and its speed follows the
// frame rate.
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

void stepDown(float& offset, float step, float limit) {
  if (offset > limit) offset -= step;
}

void stepUp(float& offset, float step, float limit) {
  if (offset < limit) offset += step;
}

void drawSlot(int slot, float x, float y) {
  drawOverlaySlot({slot, 1.0f, kCaptionScaleX, kCaptionScaleY, x, y});
}

// 0 to 6 s: slot 3 drops in at the top and slot 4 rises in at the bottom from 1 s; from
// 5.1 s they part, slot 3 to the right and slot 4 to the left.
void overlayOpening(uint32_t t) {
  firstCallSteps(1, t, {0});
  drawOverlaySlot({3, 1.0f, 2.0f, 1.0f, state.pairPart + 0.014f, 0.085f - state.zorbDrop});
  drawSlot(4, 0.644f - state.pairPart, state.mixRise + state.zorbDrop + 0.82f);
  if (!takeTick(1, t)) return;
  if (t > 1000) {
    stepDown(state.zorbDrop, 0.005f, 0.0f);
    stepDown(state.mixRise, 0.005f, 0.0f);
  }
  if (t > 5100) stepUp(state.pairPart, 0.015f, 3.0f);
}

// 6 to 14 s: the title fades in, large, across the middle from 7 s.
void overlayTitle(uint32_t t) {
  firstCallSteps(2, t, {3, 4});
  if (t < 14000) drawOverlaySlot({5, 1.0f - state.titleFade, 2.0f, 1.0f, 0.175f, 0.38f});
  if (!takeTick(2, t)) return;
  if (t > 7000) stepDown(state.titleFade, 0.005f, 0.0f);
}

// 14 to 30.29 s: slot 6 drops in at the top from 15.5 s, leaves to the right from 25.5 s.
void overlayTwinkle(uint32_t t) {
  firstCallSteps(3, t, {5});
  drawSlot(6, state.twinkleExit + 0.01f, 0.115f - state.twinkleDrop);
  if (!takeTick(3, t)) return;
  if (t > 15500) stepDown(state.twinkleDrop, 0.0075f, 0.0f);
  if (t > 25500) stepUp(state.twinkleExit, 0.015f, 5.0f);
}

// 30.29 to 45 s: slot 7 comes in from the right at the bottom from 31 s, sinks from 40 s.
void overlayNuts(uint32_t t) {
  firstCallSteps(4, t, {6});
  drawSlot(7, state.nutsEnter + 0.74f, state.nutsSink + 0.775f);
  if (!takeTick(4, t)) return;
  if (t > 31000) stepDown(state.nutsEnter, 0.01f, -0.175f);
  if (t > 40000) stepUp(state.nutsSink, 0.01f, 3.0f);
}

// 45 to 59.89 s: slot 8 comes in from the right at the bottom, leaves to the left after 54 s.
// The break caption's texture goes here too.
void overlayMassage(uint32_t t) {
  firstCallSteps(5, t, {7, 1});
  drawSlot(8, state.massageSlide + 0.041f, 0.81f);
  if (!takeTick(5, t)) return;
  if (t > 44000 && t < 54000) stepDown(state.massageSlide, 0.01f, 0.0f);
  if (t > 54000) stepDown(state.massageSlide, 0.01f, -2.0f);
}

// 59.89 to 82.08 s: the credits. Slot 9 drops in at the top while slots 10 and 11 come in
// from the left and the right from 62 s; from 79 s slot 9 leaves left, 10 and 11 right.
void overlayCredits(uint32_t t) {
  firstCallSteps(6, t, {8});
  drawSlot(9, 0.18f - state.creditsExit, 0.115f - state.creditsDrop);
  drawSlot(10, 0.0136f - state.creditsEnter + state.creditsExit, 0.75f);
  drawSlot(11, state.creditsEnter + state.creditsExit + 0.78f, 0.75f);
  if (!takeTick(6, t)) return;
  if (t > 62000) {
    stepDown(state.creditsEnter, 0.01f, 0.0f);
    stepDown(state.creditsDrop, 0.01f, 0.0f);
  }
  if (t > 79000) stepUp(state.creditsExit, 0.02f, 3.0f);
}

// 82.08 to 96.7 s: slot 12 comes in from the right at the bottom from 82.5 s, goes back out
// to the right from 91 s.
void overlayWouldYou(uint32_t t) {
  firstCallSteps(7, t, {9, 10, 11});
  drawSlot(12, state.wouldYouSlide + 0.63f, 0.81f);
  if (!takeTick(7, t)) return;
  if (t > 82500 && t < 91000) stepDown(state.wouldYouSlide, 0.01f, 0.0f);
  if (t > 91000) stepUp(state.wouldYouSlide, 0.01f, 0.6f);
}

// 96.7 to 113 s: the greetings lines cross the screen in opposite directions from 99.2 s,
// the first near the top moving left, the second near the bottom moving right.
void overlayGreetings(uint32_t t) {
  firstCallSteps(8, t, {12});
  drawOverlaySlot({13, 1.0f, 2.2f, 0.275f, state.greetingsCross - 1.5f, 0.08f});
  drawOverlaySlot({14, 1.0f, 2.2f, 0.275f, 1.0f - state.greetingsCross, 0.8f});
  if (!takeTick(8, t)) return;
  if (t > 99200) stepDown(state.greetingsCross, 0.008f, -3.3f);
}

// 113 to 129 s: slot 15 comes in from the right from 114 s, rises out through the top from
// 126 s.
void overlayTunnel(uint32_t t) {
  firstCallSteps(9, t, {13, 14});
  drawSlot(15, state.tunnelEnter + 0.62f, state.tunnelRise + 0.12f);
  if (!takeTick(9, t)) return;
  if (t > 114000 && t < 126000) stepDown(state.tunnelEnter, 0.02f, -0.1f);
  if (t > 126000) stepDown(state.tunnelRise, 0.01f, -1.0f);
}

// 129 s to the end: slot 16 crosses the bottom from right to left, stopping once off screen
// or at 154 s.
void overlayKids(uint32_t t) {
  firstCallSteps(10, t, {15});
  drawSlot(16, state.kidsSlide + 0.02f, 0.81f);
  if (!takeTick(10, t)) return;
  if (t < 154000) stepDown(state.kidsSlide, 0.005f, -2.0f);
}

// Routine id -> routine; row 0 is no routine.
const OverlayRoutine overlayRoutines[11] = {
    nullptr,
    overlayOpening,    // 1: 0 s
    overlayTitle,      // 2: 6 s
    overlayTwinkle,    // 3: 14 s
    overlayNuts,       // 4: 30.29 s
    overlayMassage,    // 5: 45 s
    overlayCredits,    // 6: 59.89 s
    overlayWouldYou,   // 7: 82.08 s
    overlayGreetings,  // 8: 96.7 s
    overlayTunnel,     // 9: 113 s
    overlayKids,       // 10: 129 s
};

}  // namespace

OverlayRoutine findOverlayRoutine(int overlayId) {
  if (overlayId < 1 || overlayId > 10) return nullptr;
  return overlayRoutines[overlayId];
}

void resetOverlayRoutines() { state = kStartState; }
