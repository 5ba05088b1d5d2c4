/*
 * Converts between frame numbers and whole milliseconds, and draws a frame at its converted time.
 */
#include "director/frame_clock.h"

#include "show_gl.h"

#include "director/director.h"
#include "platform/clock.h"

uint32_t offlineFrameTime(uint64_t frame, int fps) {
  return static_cast<uint32_t>(frame * 1000 / static_cast<uint64_t>(fps));
}

uint64_t firstFrameAfter(uint32_t ms, int fps) {
  // Rounds down to start at or before the answer: 16 ms at 60 fps gives 0, stepped up to 2 (33
  // ms).
  uint64_t frame = uint64_t(ms) * uint64_t(fps) / 1000;
  while (offlineFrameTime(frame, fps) <= ms) ++frame;
  return frame;
}

// Frames number from 0, hence the added 1.
uint64_t countShowFrames(int fps) { return firstFrameAfter(kShowEndAfterMs, fps) + 1; }

uint32_t lastOfflineFrameTime(int fps) {
  return offlineFrameTime(firstFrameAfter(kShowEndAfterMs, fps), fps);
}

void renderOfflineFrame(uint64_t frame, int fps) {
  setVirtualClock(offlineFrameTime(frame, fps));
  directorFrame();
  glFinish();
}
