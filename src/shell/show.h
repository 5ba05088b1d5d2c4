// Live play of the show on an open display: its start-up at a moment, the frame loop and the
// seeks the player's keys ask for. The start-up and shut-down it shares with offline runs are
// in director/show_lifecycle.h.
//
//   initShowFrom(ms, fps, paused)
//                    the start-up of initShow with the song cued instead of started; then the
//                    seek brings the show to its state after its last frame at or before ms
//                    at fps frames a second (as --shot ms draws it), stopping on Escape, a
//                    close or a stop signal (the window, opened hidden, then never shows);
//                    then the window is shown, the song plays from ms and the live clock reads
//                    on from ms, so the frame loop carries on at demo time ms as if the show
//                    had been playing since 0. Paused, the show stays at ms as
//                    restartShowAt leaves it paused: the clock stands, the song stays cued.
//   restartShowAt(ms, fps, paused)
//                    the running show taken down and brought back to demo time ms as
//                    initShowFrom does, on a fresh GL context, the loading caption not shown,
//                    the music player kept open; paused, the clock stays at ms and the song
//                    stays cued. False when no GL context could be made: the show is then shut
//                    down and the message shown.
//   runLiveFrame(fps, keys)
//                    one turn of the frame loop: unless the show has ended (Escape or its
//                    end), the next frame drawn and presented (paused: the last one presented
//                    again), then the keys pressed since the last frame taken together and
//                    obeyed (live_controls.h; a seek is restartShowAt at fps frames a second),
//                    and the show restarted at the moment it has reached once the window has
//                    settled at a new size (windowSizeSettled). keys is the loop's own list,
//                    kept from turn to turn for its capacity. LiveFrameFailed as restartShowAt.
//                    With QUARTZMOTH_FRAME_TIMES naming a file, each frame's demo time goes
//                    there, a line a frame, once the frame is presented (for tests); so
//                    does the frame a restart while paused draws (a seek, a new window
//                    size), once the paused loop first presents it. A
//                    frame that comes more than 250 ms after the last one drawn playing
//                    (the program stopped, the machine suspended) first holds the clock
//                    back by as much as it ran beyond the music meanwhile, so that picture
//                    and music go on together.
//   runFrameLoop(fps)  resetLiveControls, then runLiveFrame until the show ends; false when a
//                    turn failed. Paused, it waits 10 ms a turn.
#pragma once
#include <cstdint>
#include <vector>

enum class LiveFrame { Going, Ended, Failed };

void initShowFrom(uint32_t ms, int fps, bool paused = false);
bool restartShowAt(uint32_t ms, int fps, bool paused);
LiveFrame runLiveFrame(int fps, std::vector<uint32_t>& keys);
bool runFrameLoop(int fps);
