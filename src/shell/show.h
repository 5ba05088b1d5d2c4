// The show's start-up, frame loop and shut-down, on an open display.
//
//   setupGLState()   the standing GL state every scene starts from: the 800 x 412 letterbox
//                    viewport, perspective, depth test, back-face culling, smooth shading,
//                    colour material.
//   initShow()       setupGLState, the font, the captions and the loading caption (presented),
//                    every scene's set-up in the timeline's order, then the music.
//   initShowFrom(ms, fps)
//                    the same start-up with the song cued instead of started; then the
//                    fast-forward: the show rendered on the virtual clock from demo time 0 at
//                    fps frames a second (frame n at n * 1000 / fps ms) up to its last frame
//                    at or before ms, nothing presented, one window message handled a frame,
//                    stopping early on Escape or a close, its progress on stderr when that
//                    is a terminal; then the window is shown, the song plays from ms and the
//                    live clock reads on from ms, so the frame loop carries on at demo time ms
//                    as if the show had been playing since 0.
//   runFrameLoop()   frames until Escape or the end of the show.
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
void runFrameLoop();
void shutdownShow();
void resetShowState();
