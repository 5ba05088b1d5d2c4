// Reaching a moment of the show: the state after frame k of an offline run, without drawing
// every frame up to it. Frame n lies at offlineFrameTime(n, fps); frame k is the last one at or
// before the moment asked, or the show's last frame (the first past its end) if that comes
// first.
//
//   seekShow(ms, fps, watch)  from a show just started (start-up done, no frame yet), runs
//                       frames 0..k on the virtual clock and leaves everything as drawing each
//                       of them would: the director, tint, overlays, caption textures,
//                       releases, music status, the GL state and the back buffer. Every frame
//                       runs its state steps; only the frames whose GL results outlive them are
//                       drawn: the last frame of the latest run of each scene before frame
//                       k - 1, frames k - 1 and k, and, when frame k's scene carries pixels from
//                       frame to frame, enough of their history (see below). The virtual clock
//                       is left at frame k's time. False when watch.stop asked to stop part-way.
//                       Drawing every frame with renderOfflineFrame (frame_clock.h) gives the
//                       same, slowly: the reference the tests hold the seek to.
//   skipOfflineFrame(n, fps)  frame n's state steps, nothing drawn (the trace).
//   seekTargetFrame(ms, fps)  k for that moment.
//
// Carried pixels: the ball column room's ghost texture feeds on itself at every step (a
// tick, or a frame when paced by frames). Its past counts for less and less (filtered,
// dimmed by the lit colour, added and clamped), and every step is monotone in it, so two
// histories of the last few steps started from all
// black and all white bound the true one; where they end equal, that is the true texture.
// Where they do not, the history is run again from further back, at worst from the scene's
// first frame, where the texture is black.
#pragma once
#include <cstdint>

struct SeekWatch {
  bool (*stop)();  // asked between drawing steps; true stops the seek (nullptr: never)
  // Once the seek has run half a second: how far it is, 0..100, then 100 when it is done
  // (nullptr: no progress shown).
  void (*progress)(uint32_t ms, int percent);
};

bool seekShow(uint32_t ms, int fps, const SeekWatch& watch);
void skipOfflineFrame(uint64_t frame, int fps);
uint64_t seekTargetFrame(uint32_t ms, int fps);
