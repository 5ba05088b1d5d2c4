// The player's keys while the show plays: seeking and pausing. A seek key only names the
// moment; the frame loop brings the show there (restartShowAt in show.h): the show as an
// offline run at the frame rate leaves it at the new moment, the music re-seeked to it, the
// clock reading on from it.
//
//   obeyLiveKey()        acts on the key lastKeyCode() holds and then sets it to 0: Space
//                        pauses (picture, clock and music) or resumes; Left and Right ask for
//                        a seek 5 s back and forward, Page Down and Page Up 30 s, Home for one
//                        back to the start. Targets stay within 0 .. kShowEndAfterMs; a seek
//                        while paused shows the new moment and stays paused. Any other key is
//                        left alone: Escape ends the frame loop, the rest are ignored. Returns
//                        what the frame loop must do: nothing, or seek to seekMs.
//   livePaused()         whether the show is paused.
//   resetLiveControls()  playing, not paused: the start of a run.
#pragma once
#include <cstdint>

// What a key asks of the frame loop.
struct LiveAction {
  bool seek = false;    // bring the show to seekMs, keeping livePaused()
  uint32_t seekMs = 0;  // demo ms, 0..kShowEndAfterMs
};

LiveAction obeyLiveKey();
bool livePaused();
void resetLiveControls();
