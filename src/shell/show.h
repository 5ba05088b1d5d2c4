// Live play of the show on an open display: its start-up at a moment, the frame loop and the
// seeks the player's keys ask for. The start-up and shut-down it shares with offline runs are
// in director/show_lifecycle.h.
//
//   initShowFrom(ms, fps)
//                    the start-up of initShow with the song cued instead of started; then the
//                    seek brings the show to its state after its last frame at or before ms
//                    at fps frames a second (as --shot ms draws it), stopping on Escape, a
//                    close or a stop signal (the window, opened hidden, then never shows);
//                    then the window is shown, the song plays from ms and the live clock reads
//                    on from ms, so the frame loop carries on at demo time ms as if the show
//                    had been playing since 0.
//   restartShowAt(ms, fps, paused)
//                    the running show taken down and brought back to demo time ms as
//                    initShowFrom does, on a fresh GL context, the loading caption not shown,
//                    the music player kept open; paused, the clock stays at ms and the song
//                    stays cued. False when no GL context could be made: the show is then shut
//                    down and the message shown.
//   runFrameLoop(fps)  frames until Escape or the end of the show, the keys pressed since
//                    the last frame taken together after each frame and obeyed
//                    (live_controls.h; a seek is restartShowAt at fps frames a second), and
//                    the show restarted at the moment it has reached once the window has
//                    settled at a new size (windowSizeSettled); false as restartShowAt.
//                    With QUARTZMOTH_FRAME_TIMES naming a file, each frame's demo time goes
//                    there, a line a frame, once the frame is presented (for tests).
#pragma once
#include <cstdint>

void initShowFrom(uint32_t ms, int fps);
bool restartShowAt(uint32_t ms, int fps, bool paused);
bool runFrameLoop(int fps);
