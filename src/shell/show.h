// The show's start-up, frame loop and shut-down, on an open display.
//
//   setupGLState()   the standing GL state every scene starts from: the 800 x 412 letterbox
//                    viewport, perspective, depth test, back-face culling, smooth shading,
//                    colour material.
//   initShow()       setupGLState, the font, the captions and the loading caption (presented),
//                    every scene's set-up in the timeline's order, then the music.
//   initShowFrom(ms, fps)
//                    the same start-up with the song cued instead of started; then the seek
//                    brings the show to its state after its last frame at or before ms at fps
//                    frames a second (as --shot ms draws it), stopping on Escape, a close or a
//                    stop signal (the window, opened hidden, then never shows); then the
//                    window is shown, the song plays from ms and the live clock reads on from
//                    ms, so the frame loop carries on at demo time ms as if the show had been
//                    playing since 0.
//   restartShowAt(ms, fps, paused)
//                    the running show taken down and brought back to demo time ms as
//                    initShowFrom does, on a fresh GL context, the loading caption not shown,
//                    the music player kept open; paused, the clock stays at ms and the song
//                    stays cued. False when no GL context could be made: the show is then shut
//                    down and the message shown.
//   runFrameLoop(fps)  frames until Escape or the end of the show, the live keys obeyed
//                    (seeks at fps frames a second), and the show restarted at the moment
//                    it has reached once the window has settled at a new size
//                    (windowSizeSettled); false as restartShowAt.
//   shutdownShow()   frees the music, releases the timeline's shut-down scenes, the last
//                    caption and the font image.
//   resetShowState() the director, tint, overlay routines and random numbers back to where
//                    they are at program start, for another run of the show in this process
//                    (on a fresh GL context: renewShowContext).
#pragma once
#include <cstdint>

void setupGLState();
void initShow();
void initShowFrom(uint32_t ms, int fps);
bool restartShowAt(uint32_t ms, int fps, bool paused);
bool runFrameLoop(int fps);
void shutdownShow();
void resetShowState();
