// The letterbox: the 800 x 412 band across the middle of the show's 800 x 600 picture, black
// bars of 94 pixels above and below it. Every scene, the tint and the captions draw in it.
//
//   kLetterboxX, kLetterboxY, kLetterboxWidth, kLetterboxHeight
//                           its rectangle in the picture's pixels at 800 x 600, from the
//                           picture's bottom left; at any other show size the band is
//                           scaled with the picture (show_size.h: showLetterbox).
//   kLetterboxAspect        its width over its height, 800 / 412: every scene's perspective
//                           aspect, also when a scene draws into a square corner.
//   useLetterboxViewport()  sets the viewport to the letterbox at the show size: the
//                           standing viewport, which every step that draws elsewhere sets
//                           back before it returns.
//   usePictureViewport()    sets the viewport to the whole 4:3 picture at the show size.
#pragma once
#include "platform/show_size.h"

// The band spans the picture's width, centred in its height.
constexpr int kLetterboxHeight = kShowBandHeight;
constexpr int kLetterboxX = 0;
constexpr int kLetterboxY = (kShowHeight - kLetterboxHeight) / 2;
constexpr int kLetterboxWidth = kShowWidth;
constexpr double kLetterboxAspect = double(kLetterboxWidth) / kLetterboxHeight;

void useLetterboxViewport();
void usePictureViewport();
