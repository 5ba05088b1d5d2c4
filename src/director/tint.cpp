// The screen tint: a flash that fades out or a fade that closes in, over the letterbox.
#include "director/tint.h"

#include "show_gl.h"

#include <cmath>
#include <cstdint>

#include "platform/clock.h"

namespace {

struct Tint {
  float red, green, blue;  // colour of the active tint; values above 1 clamp when drawn
  float rate;              // level lost per tick; >= 0 flashes, < 0 fades in
  float level;             // 1 when set, falls by |rate| per tick, never below 0
  uint32_t lastTickMs;     // clock reading at the last tick
  bool clockStarted;       // lastTickMs has been taken
};

Tint tint;

float levelAfterStep(float level) {
  level -= std::fabs(tint.rate);
  return level < 0.0f ? 0.0f : level;
}

}  // namespace

void setTint(float red, float green, float blue, float rate) {
  tint.red = red;
  tint.green = green;
  tint.blue = blue;
  tint.rate = rate;
  tint.level = 1.0f;
}

void stepTint() { tint.level = levelAfterStep(tint.level); }

void decayTint() {
  if (!tint.clockStarted) {
    tint.lastTickMs = readClockMs();
    tint.clockStarted = true;
  }
  if (readClockMs() - tint.lastTickMs <= 3) return;
  stepTint();
  tint.lastTickMs = readClockMs();
}

// On a tick (towardNext 0) the level is exactly the stepped one.
float tintAlpha(float towardNext) {
  const float level = tint.level + (levelAfterStep(tint.level) - tint.level) * towardNext;
  const float alpha = tint.rate >= 0.0f ? level : 1.0f - level;
  return alpha >= 0.01f ? alpha : 0.0f;  // a NaN fails the test and counts as nothing drawn
}

void drawTint(float towardNext) {
  const float alpha = tintAlpha(towardNext);
  if (alpha == 0.0f) return;
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColor4f(tint.red, tint.green, tint.blue, alpha);
  glRectf(1, 1, -1, -1);  // the whole current viewport: the letterbox
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
  glColor4f(1, 1, 1, 1);
}

TintState tintState() { return {tint.red, tint.green, tint.blue, tint.rate, tint.level}; }

void resetTint() { tint = Tint{}; }
