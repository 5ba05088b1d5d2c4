// The ten overlay routines: each slides its captions over the running scenes.
//
// Every routine runs the same frame: on its first call it starts its tick clock and deletes
// the caption textures of the routine before it (only if they all still exist). It moves its
// offsets a step at a time: each of its offsets whose slide is under way moves one step
// towards its limit (while still strictly short of it). When a slide runs and how big its
// steps are is the caption slide table handed in (useCaptionTimes); where it stops is the
// routine's.
//
// On the fixed step (platform/tick_clock.h) it takes a step on every tick due since its last
// call, testing the slide windows at each tick's own time, then draws its captions at the
// offsets as far between the two latest steps as the frame lies between its tick and the
// next; on a tick that is the offsets before the tick's step, as the show first drew them.
// Paced by frames, it draws its captions at its current offsets and then, when more than 5 ms
// of demo time have passed since its last step, takes one: at most one step a frame, so the
// speed of every slide follows the frame rate.
#include "overlays/captions.h"
#include "overlays/overlays.h"
#include "platform/tick_clock.h"

namespace {

// A routine's clocks: demo ms of its last step when paced by frames, its ticks otherwise.
struct RoutineClock {
  uint32_t lastStepMs;  // demo ms of the last step (or of the first call)
  bool started;         // set by the first call
  TickClock ticks;
};

// Offsets of all routines in screen units, with the slide each one makes.
struct Offsets {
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

constexpr Offsets kStartOffsets = {
    0.5f, 1.5f,   0.0f,  // 1
    1.0f,                // 2
    0.5f, 0.0f,          // 3
    0.6f, 0.027f,        // 4
    2.0f,                // 5
    0.5f, 0.5f,   0.0f,  // 6
    0.5f,                // 7
    2.7f,                // 8
    1.0f, 0.0f,          // 9
    1.0f,                // 10
};

// Every offset, for drawing between two steps.
constexpr float Offsets::*kEveryOffset[] = {
    &Offsets::zorbDrop,      &Offsets::mixRise,        &Offsets::pairPart,
    &Offsets::titleFade,     &Offsets::twinkleDrop,    &Offsets::twinkleExit,
    &Offsets::nutsEnter,     &Offsets::nutsSink,       &Offsets::massageSlide,
    &Offsets::creditsDrop,   &Offsets::creditsEnter,   &Offsets::creditsExit,
    &Offsets::wouldYouSlide, &Offsets::greetingsCross, &Offsets::tunnelEnter,
    &Offsets::tunnelRise,    &Offsets::kidsSlide,
};
static_assert(sizeof(kEveryOffset) / sizeof(kEveryOffset[0]) * sizeof(float) == sizeof(Offsets),
              "every offset is in kEveryOffset");

struct OverlayState {
  Offsets now;              // after the latest step
  Offsets before;           // before it
  RoutineClock clocks[11];  // index = routine id 1..10; 0 unused
};

constexpr OverlayState kStartState = {kStartOffsets, kStartOffsets, {}};

OverlayState state = kStartState;

CaptionTimes times;  // the slide table and the title's end, handed in at start-up

// The usual caption size in screen units.
constexpr float kCaptionScaleX = 1.1f, kCaptionScaleY = 0.55f;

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
void drawOpening(const Offsets& o, uint32_t) {
  drawOverlaySlot({3, 1.0f, 2.0f, 1.0f, o.pairPart + 0.014f, 0.085f - o.zorbDrop});
  drawSlot(4, 0.644f - o.pairPart, o.mixRise + o.zorbDrop + 0.82f);
}
void stepOpening(Offsets& o, uint32_t t) {
  slide(o.zorbDrop, kOpeningDrop, t, 0.0f);
  slide(o.mixRise, kOpeningRise, t, 0.0f);
  slide(o.pairPart, kOpeningPart, t, 3.0f);
}

// The title fades in, large, across the middle, and is gone when the next routine is due.
void drawTitle(const Offsets& o, uint32_t t) {
  if (t < times.titleBeforeMs)
    drawOverlaySlot({5, 1.0f - o.titleFade, 2.0f, 1.0f, 0.175f, 0.38f});
}
void stepTitle(Offsets& o, uint32_t t) { slide(o.titleFade, kTitleFadeIn, t, 0.0f); }

// Slot 6 drops in at the top, then leaves to the right.
void drawTwinkle(const Offsets& o, uint32_t) {
  drawSlot(6, o.twinkleExit + 0.01f, 0.115f - o.twinkleDrop);
}
void stepTwinkle(Offsets& o, uint32_t t) {
  slide(o.twinkleDrop, kTwinkleDrop, t, 0.0f);
  slide(o.twinkleExit, kTwinkleExit, t, 5.0f);
}

// Slot 7 comes in from the right at the bottom, then sinks out of the screen.
void drawNuts(const Offsets& o, uint32_t) {
  drawSlot(7, o.nutsEnter + 0.74f, o.nutsSink + 0.775f);
}
void stepNuts(Offsets& o, uint32_t t) {
  slide(o.nutsEnter, kNutsEnter, t, -0.175f);
  slide(o.nutsSink, kNutsSink, t, 3.0f);
}

// Slot 8 comes in from the right at the bottom, then leaves to the left. The break caption's
// texture goes here too.
void drawMassage(const Offsets& o, uint32_t) { drawSlot(8, o.massageSlide + 0.041f, 0.81f); }
void stepMassage(Offsets& o, uint32_t t) {
  slide(o.massageSlide, kMassageEnter, t, 0.0f);
  slide(o.massageSlide, kMassageExit, t, -2.0f);
}

// The credits: slot 9 drops in at the top while slots 10 and 11 come in from the left and the
// right; then slot 9 leaves left, 10 and 11 right.
void drawCredits(const Offsets& o, uint32_t) {
  drawSlot(9, 0.18f - o.creditsExit, 0.115f - o.creditsDrop);
  drawSlot(10, 0.0136f - o.creditsEnter + o.creditsExit, 0.75f);
  drawSlot(11, o.creditsEnter + o.creditsExit + 0.78f, 0.75f);
}
void stepCredits(Offsets& o, uint32_t t) {
  slide(o.creditsEnter, kCreditsEnter, t, 0.0f);
  slide(o.creditsDrop, kCreditsDrop, t, 0.0f);
  slide(o.creditsExit, kCreditsExit, t, 3.0f);
}

// Slot 12 comes in from the right at the bottom, then goes back out to the right.
void drawWouldYou(const Offsets& o, uint32_t) { drawSlot(12, o.wouldYouSlide + 0.63f, 0.81f); }
void stepWouldYou(Offsets& o, uint32_t t) {
  slide(o.wouldYouSlide, kWouldYouEnter, t, 0.0f);
  slide(o.wouldYouSlide, kWouldYouExit, t, 0.6f);
}

// The greetings lines cross the screen in opposite directions, the first near the top moving
// left, the second near the bottom moving right.
void drawGreetings(const Offsets& o, uint32_t) {
  drawOverlaySlot({13, 1.0f, 2.2f, 0.275f, o.greetingsCross - 1.5f, 0.08f});
  drawOverlaySlot({14, 1.0f, 2.2f, 0.275f, 1.0f - o.greetingsCross, 0.8f});
}
void stepGreetings(Offsets& o, uint32_t t) { slide(o.greetingsCross, kGreetingsCross, t, -3.3f); }

// Slot 15 comes in from the right, then rises out through the top.
void drawTunnel(const Offsets& o, uint32_t) {
  drawSlot(15, o.tunnelEnter + 0.62f, o.tunnelRise + 0.12f);
}
void stepTunnel(Offsets& o, uint32_t t) {
  slide(o.tunnelEnter, kTunnelEnter, t, -0.1f);
  slide(o.tunnelRise, kTunnelRise, t, -1.0f);
}

// To the end: slot 16 crosses the bottom from right to left, stopping once off screen or when
// its slide ends.
void drawKids(const Offsets& o, uint32_t) { drawSlot(16, o.kidsSlide + 0.02f, 0.81f); }
void stepKids(Offsets& o, uint32_t t) { slide(o.kidsSlide, kKidsCross, t, -2.0f); }

struct Routine {
  int deletes[3];                                    // caption slots deleted on the first call
  int deleteCount;                                   // 1..3
  void (*draw)(const Offsets& offsets, uint32_t t);  // its captions at these offsets
  void (*step)(Offsets& offsets, uint32_t t);        // one step of its slides at demo time t
};

// Routine id -> routine; row 0 is no routine.
const Routine routines[11] = {
    {{}, 0, nullptr, nullptr},
    {{0}, 1, drawOpening, stepOpening},            // 1
    {{3, 4}, 2, drawTitle, stepTitle},             // 2
    {{5}, 1, drawTwinkle, stepTwinkle},            // 3
    {{6}, 1, drawNuts, stepNuts},                  // 4
    {{7, 1}, 2, drawMassage, stepMassage},         // 5
    {{8}, 1, drawCredits, stepCredits},            // 6
    {{9, 10, 11}, 3, drawWouldYou, stepWouldYou},  // 7
    {{12}, 1, drawGreetings, stepGreetings},       // 8
    {{13, 14}, 2, drawTunnel, stepTunnel},         // 9
    {{15}, 1, drawKids, stepKids},                 // 10
};

// The offsets phase (0 .. 1) of the way from before to now; exactly before at phase 0.
Offsets between(const Offsets& before, const Offsets& now, float phase) {
  Offsets drawn = before;
  for (float Offsets::*offset : kEveryOffset)
    drawn.*offset = before.*offset + (now.*offset - before.*offset) * phase;
  return drawn;
}

template <int Id>
void runRoutine(uint32_t t) {
  const Routine& routine = routines[Id];
  RoutineClock& clock = state.clocks[Id];
  if (!clock.started) {
    clock.lastStepMs = t;
    clock.started = true;
    state.before = state.now;
  }
  deleteCaptionSlots(routine.deletes, routine.deleteCount);
  if (currentPace() == Pace::Frames) {
    routine.draw(state.now, t);
    if (static_cast<uint32_t>(t - clock.lastStepMs) <= 5) return;
    clock.lastStepMs = t;
    routine.step(state.now, t);
    return;
  }
  const TicksDue due = takeTicks(clock.ticks, t);
  for (int i = 0; i < due.count; ++i) {
    state.before = state.now;
    routine.step(state.now, tickTimeMs(due.first + i));
  }
  routine.draw(between(state.before, state.now, tickPhase(t)), t);
}

const OverlayRoutine overlayRoutines[11] = {
    nullptr,       runRoutine<1>, runRoutine<2>, runRoutine<3>, runRoutine<4>,  runRoutine<5>,
    runRoutine<6>, runRoutine<7>, runRoutine<8>, runRoutine<9>, runRoutine<10>,
};

}  // namespace

OverlayRoutine findOverlayRoutine(int overlayId) {
  if (overlayId < 1 || overlayId > 10) return nullptr;
  return overlayRoutines[overlayId];
}

void resetOverlayRoutines() { state = kStartState; }

void useCaptionTimes(const CaptionTimes& handedIn) { times = handedIn; }
