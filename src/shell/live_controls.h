// The player's keys while the show plays: seeking and pausing. Every seek is the one seek
// of restartShowAt: the show as an offline run at the frame rate leaves it at the new
// moment, the music re-seeked to it, the clock reading on from it.
//
//   obeyLiveKey(fps)     acts on the key lastKeyCode() holds and then sets it to 0: Left and
//                        Right seek 5 s back and forward, Page Down and Page Up 30 s, Home
//                        goes back to the start, Space pauses (picture, clock and music) or
//                        resumes. Targets stay within 0 .. kShowEndAfterMs; a seek while paused
//                        shows the new moment and stays paused. Any other key is left alone:
//                        Escape ends the frame loop, the rest are ignored. False when a seek
//                        found no GL context (the show is then shut down).
//   livePaused()         whether the show is paused.
//   resetLiveControls()  playing, not paused: the start of a run.
#pragma once

bool obeyLiveKey(int fps);
bool livePaused();
void resetLiveControls();
