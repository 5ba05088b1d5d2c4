// The font strip: 44 glyphs, the captions' letters and the status line's figures and signs,
// drawn as stroked skeletons and sampled into the strip's bytes.
//
// Every point of a skeleton carries a weight: a pixel is white within the weight's body
// radius of it and dark out to its mask radius; the mask is where at least half a pixel
// lies within the mask radius of some stroke. Each glyph fills its own strip columns
// (glyphColumns in gfx/text.h) and rows 3 to 32; at 2 and 4 times the size, the same
// skeletons fill columns and rows scaled by 2 and 4, with pixels 1/2 and 1/4 as wide.
//
// The strokes are light enough for the 20-row x-height to keep every counter and opening
// at least 3 pixels of dark across, which the smallest captions (1.7 x 1.3 screen pixels a
// strip pixel) still show as a gap. Where strokes stack closely (the bar of "e", the spine
// of "s", the bar of "f" under its hook), the middle stroke is thinner.
//
//   drawFontStrip(strip, error, k)
//                                 fills strip with the lettering drawn at scale k (1, 2 or
//                                 4): kFontStripWidth k x kFontStripHeight k bytes, row after
//                                 row: bit 7 the mask, bits 0-6 the grey g (0 dark, 127
//                                 white), 0 outside every mask. The same skeletons, sampled
//                                 k x k times as finely: each glyph fills glyphColumns(n, k)
//                                 and rows 3k to 33k - 1. False, with error naming the glyph,
//                                 scale, column and row, when a stroke would reach beyond its
//                                 glyph's columns or those rows: a drawing mistake, not
//                                 something to cut off silently.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool drawFontStrip(std::vector<uint8_t>& strip, std::string& error, int scale);
