// The show size: how many pixels the show draws, and where its 800 x 600 picture lies in them.
// One record for the process, set before the display is opened (or before a fresh context,
// when the size changes); the display, the scenes, the captions and the offline frames all
// read it, so every length the show measures in pixels is scaled here and nowhere else.
//
// The output is W x H pixels, what is presented and read out. With anti-aliasing N the show
// draws into a framebuffer N times as large each way, with every length scaled N times, and
// that is filtered down N x N to W x H (supersampling: every copy a scene takes from its
// back buffer then reads a picture of one sample a pixel, as at 800 x 600).
//
// Rounding, the same everywhere:
// - the picture is the largest 4:3 rectangle in W x H, centred: it spans the full height
//   (or width) and the other side is 4/3 (or 3/4) of it rounded down to the parity of W (or
//   H), so the two bars are equal (1920 x 1080: a 1440 x 1080 picture, bars of 240), and
//   never below one pixel (two when W or H is even), so a window of 1 x 1 or 2 x 200 still
//   gets a picture;
// - the letterbox band spans the picture's width, its height the picture's width times
//   412 / 800 with the bars above and below rounded to whole pixels, equal, and at least a
//   pixel of band left between them;
// - everything of the output is multiplied by N in the framebuffer;
// - the scale s is the framebuffer picture's height over 600.
// - a corner square (a view a scene renders in the back buffer's lower-left corner and copies
//   into a texture) of base side b at 800 x 600 becomes round(b * s) pixels; its texture
//   (OpenGL 1.1: a power of two) is b times the smallest power of two at least s (at least
//   one pixel, for a picture only a few pixels high), so the
//   square fits, as a sub-square from the texture's origin when s lies between powers of two
//   (texture coordinates then reach coverage = square / texture side, not 1);
// - a glow square (a corner square that is blurred and laid over the whole picture) keeps its
//   base side whenever s is 1 or more, in a texture of that side: a blur gains nothing from
//   more pixels, and its taps one pixel apart then reach as far across the picture as at
//   800 x 600, so the glow is the 800 x 600 one, scaled; below 1 it is the corner square.
// At 800 x 600 with N 1 all of it is the show's original: picture 800 x 600 at (0, 0), band
// (0, 94, 800, 412), squares and textures of the base side, coverage 1.
//
//   setShowSize(width, height, samples)  the output size (any size from 1 x 1) and N (>= 1).
//   showOutputWidth(), showOutputHeight(), showSamples()   as set; 800 x 600 and 1 at start.
//   showFramebufferWidth(), showFramebufferHeight()        the output times N.
//   showPicture(), showLetterbox()  those rectangles in framebuffer pixels, from its bottom
//                                   left.
//   showScale()                     s.
//   cornerSquare(baseSide)          a corner square at the current size.
//   cornerSquareInTexture(textureSide)  the corner square that a texture of that side, made
//                                   for a corner square at the current size, holds.
//   glowSquare(baseSide)            a glow square at the current size.
//   pictureIn(width, height)        the picture's rectangle in a width x height area (the
//                                   rule above, for N 1).
//   powerOfTwoAtLeast(scale)        the smallest power of two (..., 0.5, 1, 2, ...) >= scale,
//                                   computed without a loop; 1 for a scale not above 0.
#pragma once

// The show sizes --size takes, pixels: kSmallestSize up to kLargestSize each way. Live, the
// show size that follows the window is at most kLargestSize too.
constexpr int kSmallestSize[2] = {320, 240};
constexpr int kLargestSize[2] = {7680, 4320};

constexpr int kShowWidth = 800;  // the show's picture in pixels, as it was made
constexpr int kShowHeight = 600;
constexpr int kShowBandHeight = 412;  // its letterbox band across the full width, pixels

struct PixelRect {
  int x, y;           // bottom-left corner, pixels from the area's bottom left
  int width, height;  // pixels
};

struct CornerSquare {
  int side;         // the square drawn and copied, pixels
  int textureSide;  // the texture holding it, a power of two times the base side
  float coverage;   // side / textureSide: the texture coordinate at the square's far edges
};

void setShowSize(int width, int height, int samples);
int showOutputWidth();
int showOutputHeight();
int showSamples();
int showFramebufferWidth();
int showFramebufferHeight();
PixelRect showPicture();
PixelRect showLetterbox();
double showScale();
CornerSquare cornerSquare(int baseSide);
CornerSquare cornerSquareInTexture(int textureSide);
CornerSquare glowSquare(int baseSide);
PixelRect pictureIn(int width, int height);
double powerOfTwoAtLeast(double scale);
