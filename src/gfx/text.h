// Bitmap text: one embedded strip of 29 glyphs (a..z, ".", "!", "?") drawn additively into
// pixel buffers, which then become caption textures or height maps. Never drawn with GL.
//
// Font strip (asset "font_strip.bin"): 604 x 36 bytes, row after row; bit 7 is the mask (the
// glyph body and its dark outline), bits 0..6 the grey level g, brightness g * 2 + 1.
// Font image: 604 x 36 pixels, R = G = B = brightness, A = the mask softened by three
// crossBlur passes. One font image exists between decodeFontStrip and releaseFontImage.
//
//   decodeFontStrip()             decodes the embedded strip into the font image (start-up).
//   decodeFontStripFrom(strip)    the same from any 604 x 36 strip bytes (tools, tests).
//   releaseFontImage()            frees the font image (shutdown).
//   glyphIndex(c)                 table index of a character: a..z 0..25, "." 26, "!" 27,
//                                 "?" 28; -1 for any character the font lacks.
//   glyphCharacter(index)         the character of glyph index 0..28 (inverse of glyphIndex).
//   glyphColumns(index)           first and last strip column of glyph index 0..28; its
//                                 advance is last - first + 1.
//   drawGlyph(c, target, w, h, x, y)
//                                 adds the glyph's box (strip columns first - 2 .. last + 1,
//                                 all 36 rows) into target at column x, row y, byte by byte
//                                 saturating at 255; returns the advance. The box is not
//                                 clipped: the caller keeps it inside the target. A
//                                 character the font lacks draws nothing and advances 0.
//   drawText(text, target, w, h, x, y, clear)
//                                 optionally zeroes the whole target first, then draws the
//                                 glyphs from pen x; a space advances 10 pixels, a
//                                 character the font lacks 0. Returns the total advance
//                                 (0 for ""). Occupies rows y .. y + 35.
#pragma once
#include "gfx/pixels.h"

constexpr int kFontStripWidth = 604;
constexpr int kFontStripHeight = 36;
constexpr int kGlyphCount = 29;
constexpr int kSpaceAdvance = 10;

struct GlyphColumns {
  int first;  // first strip column of the glyph, inclusive
  int last;   // last strip column, inclusive
};

void decodeFontStrip();
void decodeFontStripFrom(const unsigned char* strip);
void releaseFontImage();
int glyphIndex(char c);
char glyphCharacter(int index);
GlyphColumns glyphColumns(int index);
int drawGlyph(char c, PixelBuffer target, int width, int height, int x, int y);
int drawText(const char* text, PixelBuffer target, int width, int height, int x, int y,
             bool clear);
