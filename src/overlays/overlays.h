// Captions over the picture: the loading caption, the break and end words, and the overlay
// routines that slide captions over the running scenes.
//
//   buildCaptionTextures()   writes every caption with the bitmap font and makes its texture;
//                            once at start-up, after the font image exists.
//   showLoadingCaption()     clears the screen and draws the loading caption (the caller
//                            presents the frame).
//   showBreakCaption()       the break word over a cleared screen; every frame of its window.
//   showEndCaption()         the closing words; every frame of their window.
//   findOverlayRoutine(id)   overlay routine id 1..10, called with demo time every frame in
//                            which it is current; nullptr for any other id.
//   drawCaptionQuads(on)     off: the routines' caption quads are not drawn (frames that are
//                            skipped), while their clocks, offsets and texture deletes go on as
//                            drawn; on (the start) again draws them.
//   releaseLastCaption()     deletes the last caption texture if it is still alive (shutdown).
#pragma once
#include <cstdint>

using OverlayRoutine = void (*)(uint32_t demoMs);

void buildCaptionTextures();
void showLoadingCaption();
void showBreakCaption();
void showEndCaption();
OverlayRoutine findOverlayRoutine(int overlayId);
void drawCaptionQuads(bool on);
void releaseLastCaption();
