// The offline frame clock: frame n of a run at fps frames a second shows demo time
// floor(n * 1000 / fps) ms, so every offline run (trace, shot, record, the fast-forward of
// --from, tests, tools) steps through the same moments and draws the same pictures.
//
//   offlineFrameTime(n, fps)   demo time of frame n: floor(n * 1000 / fps) ms.
//   firstFrameAfter(ms, fps)   the first frame whose demo time is past ms.
//   countShowFrames(fps)       frames in the whole show at fps: up to and including the first
//                              one past the show's end.
//   lastOfflineFrameTime(fps)  demo time of the show's last frame at fps, the first one past
//                              the show's end.
//   renderOfflineFrame(n, fps) draws frame n: the virtual clock set to its demo time, one
//                              director frame, glFinish. The virtual clock must be in use
//                              (useVirtualClock) and a GL context current.
#pragma once
#include <cstdint>

uint32_t offlineFrameTime(uint64_t frame, int fps);
uint64_t firstFrameAfter(uint32_t ms, int fps);
uint64_t countShowFrames(int fps);
uint32_t lastOfflineFrameTime(int fps);
void renderOfflineFrame(uint64_t frame, int fps);
