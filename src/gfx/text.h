// Bitmap text: one embedded strip of 44 glyphs (a..z, ".", "!", "?", the captions' letters;
// then 0..9, ":", "/", "%", "*" drawn as a times sign and "|" a bar of the pause mark, for the
// player's status line) drawn additively into pixel buffers, which then become caption
// textures, height maps or the status line. Never drawn with GL.
//
// Font strip (asset "font_strip.bin"): 926 x 36 bytes, row after row; bit 7 is the mask (the
// glyph body and its dark outline), bits 0..6 the grey level g, brightness g * 2 + 1.
// Font image: 926 x 36 pixels, R = G = B = brightness, A = the mask softened by three
// crossBlur passes, the letters' columns (0 .. kLetterColumns - 1) and the rest each
// blurred on their own, so the letters' image is that of a strip of the letters alone.
//
// The same lettering is also embedded drawn at 2 and 4 times the size (scale k: a strip of
// 604k x 36k bytes, "font_strip_2x.bin" and "font_strip_4x.bin"), for text that is shown
// large: every column, row, advance and box margin below is k times the one at scale 1, and
// the mask is softened by crossBlurAtScale (the three passes of scale 1 with k times their
// radius, pixels.h): the same softness relative to the glyph. Each scale has its own font
// image, which exists between decodeFontStrip and releaseFontImage of that scale. A scale
// is 1 (the default everywhere), 2 or 4.
//
//   decodeFontStrip(k)            decodes the embedded strip of scale k into its font image
//                                 (start-up).
//   decodeFontStripFrom(strip, k) the same from any 604k x 36k strip bytes (tools, tests).
//   releaseFontImage(k)           frees the font image of scale k (shutdown).
//   fontStripName(k)              the asset name of the strip of scale k.
//   glyphIndex(c)                 table index of a character: a..z 0..25, "." 26, "!" 27,
//                                 "?" 28, 0..9 29..38, ":" 39, "/" 40, "%" 41, "*" 42, "|"
//                                 43; -1 for any character the font lacks.
//   glyphCharacter(index)         the character of glyph index 0..43 (inverse of glyphIndex).
//   glyphColumns(index, k)        first and last strip column of glyph index 0..43 at scale k
//                                 (k * first .. k * last + k - 1 of scale 1); its advance is
//                                 last - first + 1.
//   drawGlyph(c, target, w, h, x, y, k)
//                                 adds the glyph's box (strip columns first - 2k .. last + k,
//                                 all 36k rows) into target at column x, row y, byte by byte
//                                 saturating at 255; returns the advance. The box is not
//                                 clipped: the caller keeps it inside the target. A
//                                 character the font lacks draws nothing and advances 0.
//   drawText(text, target, w, h, x, y, clear, k)
//                                 optionally zeroes the whole target first, then draws the
//                                 glyphs from pen x; a space advances 10k pixels, a
//                                 character the font lacks 0. Returns the total advance
//                                 (0 for ""). Occupies rows y .. y + 36k - 1.
#pragma once
#include "gfx/pixels.h"

constexpr int kFontStripWidth = 926;
constexpr int kFontStripHeight = 36;
constexpr int kLetterColumns = 604;  // the captions' glyphs' section of the strip, columns
constexpr int kGlyphCount = 44;
constexpr int kSpaceAdvance = 10;
constexpr int kFontScales[] = {1, 2, 4};  // the scales a strip is embedded at

struct GlyphColumns {
  int first;  // first strip column of the glyph, inclusive
  int last;   // last strip column, inclusive
};

void decodeFontStrip(int scale = 1);
void decodeFontStripFrom(const unsigned char* strip, int scale = 1);
void releaseFontImage(int scale = 1);
const char* fontStripName(int scale);
int glyphIndex(char c);
char glyphCharacter(int index);
GlyphColumns glyphColumns(int index, int scale = 1);
int drawGlyph(char c, PixelBuffer target, int width, int height, int x, int y, int scale = 1);
int drawText(const char* text, PixelBuffer target, int width, int height, int x, int y,
             bool clear, int scale = 1);
