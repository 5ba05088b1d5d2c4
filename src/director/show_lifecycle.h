// The show's start-up and shut-down on an open display, shared by live play and offline runs.
//
//   setupGLState()   the standing GL state every scene starts from: the 800 x 412 letterbox
//                    viewport, perspective, depth test, back-face culling, smooth shading,
//                    colour material.
//   buildShow(presented)
//                    everything of the start-up that comes before the music: the overlay
//                    routines handed the timeline's caption times, setupGLState, the font,
//                    the captions and the loading caption (presented when asked), every
//                    scene's set-up in the timeline's order.
//   initShow()       buildShow with the loading caption presented, then the music started.
//   initOfflineShow()
//                    initShow as every offline run starts: the music mixed without a sound
//                    card, on the virtual clock from 0, so every run draws the same frames.
//   releaseShowGraphics()
//                    what a run still holds at its end besides the music: the timeline's
//                    shut-down scenes, the last caption, the font image.
//   shutdownShow()   frees the music, then releaseShowGraphics.
//   resetShowState() the director, tint, overlay routines and random numbers back to where
//                    they are at program start, for another run of the show in this process
//                    (on a fresh GL context: renewShowContext).
#pragma once

void setupGLState();
void buildShow(bool presented);
void initShow();
void initOfflineShow();
void releaseShowGraphics();
void shutdownShow();
void resetShowState();
