// The screen tint: one colour over the letterbox that flashes and fades out (rate >= 0) or
// fades in until it covers the picture (rate < 0). Its level moves one step at a time: on the
// director's ticks (platform/tick_clock.h), or, paced by frames, on a clock of its own whose
// tick is a call at least 4 ms after the last one.
//
//   setTint(r, g, b, rate)  makes this the active tint at level 1; the clock is not touched.
//   stepTint()              one step: level -= |rate|, never below 0.
//   decayTint()             paced by frames: a step if more than 3 ms of the clock have
//                           passed since the last one (the first call starts the clock).
//   drawTint(towardNext)    draws the tint over the letterbox when its alpha is 0.01 or more,
//                           its level towardNext (0 .. 1) of the way to the next step's;
//                           leaves GL_PROJECTION current and the blend function set.
//   tintAlpha(towardNext)   the alpha drawTint draws with (0 when nothing is drawn).
//   tintState()             the active tint's colour, rate and level (tests).
//   resetTint()             back to the state at program start (tests).
#pragma once

struct TintState {
  float red, green, blue;  // as the last setTint gave them
  float rate;              // level lost per tick; >= 0 flashes, < 0 fades in
  float level;             // 1 when set, falls by |rate| per tick, never below 0
};

void setTint(float red, float green, float blue, float rate);
void stepTint();
void decayTint();
void drawTint(float towardNext = 0.0f);
float tintAlpha(float towardNext = 0.0f);
TintState tintState();
void resetTint();
