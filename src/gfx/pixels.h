// Pixel buffers, embedded images and textures.
//
// PixelBuffer: a plain heap array of width x height 32-bit words, row after row, first row
// first (it becomes texture row t = 0). Each word holds the bytes R, G, B, A in memory order,
// so read as a number it is A << 24 | B << 16 | G << 8 | R. Width and height travel beside
// it. Whoever allocates one frees it: buffers are made with new std::uint32_t[width * height]
// and freed with delete[]. A colour given as one integer is 0xBBGGRR (red in the low byte).
//
// Embedded image forms, no header (the size is fixed by the code that decodes them):
//   palette  768 bytes of R, G, B for 256 entries, then width x height index bytes
//   grey     width x height bytes, each the grey level (v, v, v)
//
//   decodeIndexedImage(data, w, h, hasPalette)  a new buffer (caller frees), alpha 255.
//   createMipmappedTexture(pixels, w, h)        a new GL texture with the full mipmap chain,
//                                               repeat wrapping, linear/trilinear filters;
//                                               left bound to GL_TEXTURE_2D. The caller keeps
//                                               its buffer.
//   makeQuadrantTexture(size, c1, c2, c3, c4)   size x size texture (size even) in four
//                                               quadrants: c1 | c2 on the first half of the
//                                               rows (t < 0.5), c3 | c4 on the second.
//   crossBlur(pixels, w, h)                     in place, rows 1..h-2 top down and columns
//                                               1..w-2 left to right: R, G, B each become the
//                                               integer mean of the pixel and its four
//                                               neighbours (left and upper ones already
//                                               rewritten), A becomes 0; the border is
//                                               untouched; buffers under 3 x 3 are unchanged.
//   crossBlurAtScale(pixels, w, h, passes, k)
//                                               the softness of passes crossBlur passes,
//                                               for a picture drawn k (1, 2 or 4) times as
//                                               large: at k = 1 exactly passes crossBlur
//                                               calls; otherwise passes * k^2 sweeps of the
//                                               same in-place mean over R, G and B, each
//                                               channel carried with 8 more fraction bits
//                                               (so that flooring in every sweep does not
//                                               darken it) and rounded to a byte at the end;
//                                               A becomes 0 and the border is untouched, as
//                                               with crossBlur. One sweep spreads a picture
//                                               by a variance of 2/3 pixel^2 along each axis
//                                               and keeps its mean in place, and sweeps add
//                                               their variances: k^2 times the sweeps give k
//                                               times the radius, the same softness relative
//                                               to what is drawn.
//   clampToByte(v)                              v, or 255 when v is 256 or more.
#pragma once
#include <cstdint>

using PixelBuffer = std::uint32_t*;

PixelBuffer decodeIndexedImage(const unsigned char* data, int width, int height, bool hasPalette);
unsigned int createMipmappedTexture(const std::uint32_t* pixels, int width, int height);
unsigned int makeQuadrantTexture(int size, std::uint32_t colour1, std::uint32_t colour2,
                                 std::uint32_t colour3, std::uint32_t colour4);
void crossBlur(PixelBuffer pixels, int width, int height);
void crossBlurAtScale(PixelBuffer pixels, int width, int height, int passes, int scale);
int clampToByte(int value);
