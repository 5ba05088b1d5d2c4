// Captions over the picture: the loading caption, the break and end words, and the overlay
// routines that slide captions over the running scenes.
//
//   captionFontScale(h)      the font scale (1, 2 or 4) whose caption textures suit a 4:3
//                            picture h pixels high: the power of two nearest h / 600 in
//                            ratio (2 from 849 pixels, 4 from 1698), 1 at 600 and below.
//   buildCaptionTextures(k)  writes every caption with the bitmap font of scale k (default
//                            1) and makes its texture, k x k texels for each one of scale
//                            1, so that captions on a large picture are as sharp as the
//                            geometry; once at start-up, after the font image of scale 1
//                            exists. A larger scale decodes its own font image and frees it
//                            again. A show on a picture h pixels high calls
//                            buildCaptionTextures(captionFontScale(h)).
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

int captionFontScale(int pictureHeight);
void buildCaptionTextures(int fontScale = 1);
void showLoadingCaption();
void showBreakCaption();
void showEndCaption();
OverlayRoutine findOverlayRoutine(int overlayId);
void drawCaptionQuads(bool on);
void releaseLastCaption();
