// Bitmap text: the font image decoded from the strip, and glyphs added into pixel buffers.
#include "gfx/text.h"

#include <iterator>
#include <vector>

#include "platform/embedded_assets.h"

namespace {

// Strip columns of each glyph at scale 1, inclusive; row k is glyph index k.
const GlyphColumns glyphTable[kGlyphCount] = {
    {3, 20},     // a
    {26, 43},    // b
    {53, 67},    // c
    {75, 93},    // d
    {99, 114},   // e
    {119, 130},  // f
    {139, 156},  // g
    {161, 177},  // h
    {182, 190},  // i
    {198, 208},  // j
    {214, 229},  // k
    {235, 242},  // l
    {248, 271},  // m
    {277, 292},  // n
    {297, 314},  // o
    {319, 336},  // p
    {346, 364},  // q
    {369, 379},  // r
    {388, 400},  // s
    {405, 415},  // t
    {420, 435},  // u
    {440, 455},  // v
    {461, 484},  // w
    {490, 505},  // x
    {516, 532},  // y
    {537, 552},  // z
    {557, 565},  // .
    {571, 579},  // !
    {584, 600},  // ?
    // The figures and signs, a section of their own from kLetterColumns on.
    {612, 627},  // 0
    {634, 649},  // 1
    {656, 671},  // 2
    {678, 693},  // 3
    {700, 715},  // 4
    {722, 737},  // 5
    {744, 759},  // 6
    {766, 781},  // 7
    {788, 803},  // 8
    {810, 825},  // 9
    {832, 839},  // :
    {846, 857},  // /
    {864, 885},  // %
    {892, 905},  // * (drawn as a times sign)
    {912, 919},  // | (a bar of the pause mark)
};

// The sections of the strip, blurred apart: the letters' columns, then the figures' and
// signs'. So the letters' image, and every caption made from it, is the same as when the
// strip held the letters alone.
const int kSectionStarts[] = {0, kLetterColumns};

constexpr int kBoxMarginBefore = 2;  // box columns before a glyph's first column, at scale 1
constexpr int kBoxMarginAfter = 1;   // box columns after its last column, at scale 1
constexpr int kMaskBlurPasses = 3;   // softness of the alpha edge at scale 1

// Per scale, in the order of kFontScales: the embedded strip's name.
const char* const stripNames[] = {"font_strip.bin", "font_strip_2x.bin", "font_strip_4x.bin"};

// The font image of each scale (kFontStripWidth k x kFontStripHeight k pixels), in the order
// of kFontScales, between its decode and its release; nullptr otherwise.
struct Fonts {
  PixelBuffer images[std::size(kFontScales)];
};
Fonts fonts = {};

// Where a scale's image and name sit in the tables above.
int scaleSlot(int scale) { return scale == 4 ? 2 : scale - 1; }

}  // namespace

void decodeFontStrip(int scale) {
  decodeFontStripFrom(findEmbeddedAsset(fontStripName(scale)).bytes, scale);
}

void decodeFontStripFrom(const unsigned char* strip, int scale) {
  const int width = kFontStripWidth * scale, height = kFontStripHeight * scale;
  const int count = width * height;
  PixelBuffer image = new std::uint32_t[count];
  PixelBuffer mask = new std::uint32_t[count];
  for (int i = 0; i < count; ++i) {
    const std::uint32_t brightness = (strip[i] & 0x7Fu) * 2 + 1;
    const std::uint32_t covered = (strip[i] & 0x80u) ? 255 : 0;
    image[i] = brightness << 16 | brightness << 8 | brightness;
    mask[i] = covered << 16 | covered << 8 | covered;
  }
  for (size_t n = 0; n < std::size(kSectionStarts); ++n) {
    const int first = kSectionStarts[n] * scale;
    const int end = n + 1 < std::size(kSectionStarts) ? kSectionStarts[n + 1] * scale : width;
    const int sectionWidth = end - first;
    std::vector<std::uint32_t> section(size_t(sectionWidth) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < sectionWidth; ++x)
        section[size_t(y) * sectionWidth + x] = mask[y * width + first + x];
    crossBlurAtScale(section.data(), sectionWidth, height, kMaskBlurPasses, scale);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < sectionWidth; ++x)
        image[y * width + first + x] |= (section[size_t(y) * sectionWidth + x] & 0xFFu) << 24;
  }
  delete[] mask;
  fonts.images[scaleSlot(scale)] = image;
}

void releaseFontImage(int scale) {
  delete[] fonts.images[scaleSlot(scale)];
  fonts.images[scaleSlot(scale)] = nullptr;
}

const char* fontStripName(int scale) { return stripNames[scaleSlot(scale)]; }

int glyphIndex(char c) {
  switch (c) {
    case '.': return 26;
    case '!': return 27;
    case '?': return 28;
    case ':': return 39;
    case '/': return 40;
    case '%': return 41;
    case '*': return 42;
    case '|': return 43;
    default:
      if (c >= '0' && c <= '9') return 29 + (c - '0');
      return c >= 'a' && c <= 'z' ? c - 'a' : -1;
  }
}

char glyphCharacter(int index) { return "abcdefghijklmnopqrstuvwxyz.!?0123456789:/%*|"[index]; }

GlyphColumns glyphColumns(int index, int scale) {
  return GlyphColumns{glyphTable[index].first * scale, glyphTable[index].last * scale + scale - 1};
}

int drawGlyph(char c, PixelBuffer target, int width, int /*height*/, int x, int y, int scale) {
  const int index = glyphIndex(c);
  if (index < 0) return 0;
  const GlyphColumns glyph = glyphColumns(index, scale);
  const int before = kBoxMarginBefore * scale, after = kBoxMarginAfter * scale;
  const int boxWidth = glyph.last - glyph.first + 1 + before + after;
  const int stripWidth = kFontStripWidth * scale;
  const PixelBuffer fontImage = fonts.images[scaleSlot(scale)];
  for (int r = 0; r < kFontStripHeight * scale; ++r) {
    const std::uint32_t* from = fontImage + r * stripWidth + glyph.first - before;
    std::uint32_t* to = target + (y + r) * width + x;
    for (int k = 0; k < boxWidth; ++k) {
      std::uint32_t sum = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int byte = static_cast<int>((to[k] >> shift & 0xFFu) + (from[k] >> shift & 0xFFu));
        sum |= static_cast<std::uint32_t>(clampToByte(byte)) << shift;
      }
      to[k] = sum;
    }
  }
  return glyph.last - glyph.first + 1;
}

int drawText(const char* text, PixelBuffer target, int width, int height, int x, int y,
             bool clear, int scale) {
  if (clear) {
    for (int i = 0; i < width * height; ++i) target[i] = 0;
  }
  int pen = 0;
  for (const char* c = text; *c; ++c) {
    if (*c == ' ') {
      pen += kSpaceAdvance * scale;
    } else {
      pen += drawGlyph(*c, target, width, height, x + pen, y, scale);
    }
  }
  return pen;
}
