// The show's start-up, frame loop and shut-down, on an open display.
//
//   setupGLState()   the standing GL state every scene starts from: the 800 x 412 letterbox
//                    viewport, perspective, depth test, back-face culling, smooth shading,
//                    colour material.
//   initShow()       setupGLState, the font, the captions and the loading caption (presented),
//                    every scene's set-up in its order, then the music.
//   runFrameLoop()   frames until Escape or the end of the show.
//   shutdownShow()   frees the music, releases the last two scenes, the last caption and the
//                    font image.
#pragma once

void setupGLState();
void initShow();
void runFrameLoop();
void shutdownShow();
