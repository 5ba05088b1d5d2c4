// The screen tint: one colour over the letterbox that flashes and fades out (rate >= 0) or
// fades in until it covers the picture (rate < 0). Its level moves one step per tick of its
// own clock, a tick being a call at least 4 ms after the last one.
//
//   setTint(r, g, b, rate)  makes this the active tint at level 1; the clock is not touched.
//   decayTint()             one tick if more than 3 ms have passed since the last tick:
//                           level -= |rate|, never below 0.
//   drawTint()              draws the tint over the letterbox when its alpha is 0.01 or more;
//                           leaves GL_PROJECTION current and the blend function set.
//   tintAlpha()             the alpha drawTint draws with (0 when nothing is drawn).
//   tintState()             the active tint's colour, rate and level (tests).
//   resetTint()             back to the state at program start (tests).
#pragma once

struct TintState {
  float red, green, blue;  // as the last setTint gave them
  float rate;              // level lost per tick; >= 0 flashes, < 0 fades in
  float level;             // 1 when set, falls by |rate| per tick, never below 0
};

void setTint(float red, float green, float blue, float rate);
void decayTint();
void drawTint();
float tintAlpha();
TintState tintState();
void resetTint();
