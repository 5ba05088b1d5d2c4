// PNG previews: the images enlarged, the font strip, and the font as the program uses it.
#include "previews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/pixels.h"
#include "gfx/text.h"
#include "overlays/captions.h"
#include "scenes/chequer_sheet.h"

namespace {

// The caption preview's text buffer, pixels.
constexpr int kCaptionWidth = 420;    // columns, before enlarging
constexpr int kCaptionLeft = 6;       // pen start of every line, columns
constexpr int kCaptionLineStep = 30;  // rows from one line's top to the next
constexpr int kCaptionFooter = 12;    // rows added below the last step: 36-row boxes fit

// The bytes of one pixel of a PixelBuffer word (R in the low byte, A in the high byte).
struct Rgba {
  int r, g, b, a;  // 0..255 each
};

Rgba unpack(std::uint32_t word) {
  return Rgba{int(word & 0xFF), int(word >> 8 & 0xFF), int(word >> 16 & 0xFF), int(word >> 24)};
}

// How far a line advances the pen as the program writes it, measured by writing it into a
// scratch buffer of its own caption's size (where the program itself writes it).
int lineAdvance(const char* text, const CaptionLayout& layout) {
  std::vector<std::uint32_t> scratch(size_t(layout.width) * layout.height);
  return drawText(text, scratch.data(), layout.width, layout.height, 0, 0, true);
}

// Whether a line's glyph boxes, which reach 2 columns past the pen's end, fit the preview.
bool fitsPreview(const char* text, const CaptionLayout& layout) {
  return kCaptionLeft + lineAdvance(text, layout) + 3 <= kCaptionWidth;
}

// The caption lines in slot order, then the font's glyphs: the letters before "n", the rest
// with the punctuation set apart by a space, and the figures with the signs set apart.
std::vector<std::string> captionPreviewLines() {
  std::vector<std::string> lines;
  for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
    const CaptionLayout& layout = captionLayout(slot);
    for (const CaptionLine& line : {layout.first, layout.second}) {
      if (line.text != nullptr && fitsPreview(line.text, layout)) lines.push_back(line.text);
    }
  }
  std::string firstHalf, secondHalf, figures;
  for (int n = 0; n < kGlyphCount; ++n) {
    std::string& line = n < glyphIndex('n')   ? firstHalf
                        : n < glyphIndex('0') ? secondHalf
                                              : figures;
    if (n == glyphIndex('.') || n == glyphIndex(':')) line += ' ';
    line += glyphCharacter(n);
  }
  lines.push_back(firstHalf);
  lines.push_back(secondHalf);
  lines.push_back(figures);
  return lines;
}

}  // namespace

Picture imagePreview(const Picture& picture) {
  return enlarge(picture, picture.width < 200 ? 4 : 2);
}

Picture stripPreview(const std::vector<uint8_t>& strip, int scale) {
  Picture picture{kFontStripWidth * scale, kFontStripHeight * scale, {}};
  for (uint8_t b : strip) {
    const uint8_t level = uint8_t((b & 0x7F) * 2 + 1);
    picture.pixels.push_back((b & 0x80) ? Rgb{level, level, level} : Rgb{40, 70, 120});
  }
  return enlarge(picture, scale == 1 ? 3 : 1);
}

Picture captionPreview(const std::vector<uint8_t>& strip) {
  decodeFontStripFrom(strip.data());
  const std::vector<std::string> lines = captionPreviewLines();
  const int width = kCaptionWidth;
  const int height = int(lines.size()) * kCaptionLineStep + kCaptionFooter;
  std::vector<std::uint32_t> text(size_t(width) * height, 0);
  for (size_t n = 0; n < lines.size(); ++n) {
    drawText(lines[n].c_str(), text.data(), width, height, kCaptionLeft,
             int(n) * kCaptionLineStep, false);
  }
  releaseFontImage();
  Picture picture{width, height, {}};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      // Over a backdrop of two shades of blue, the way a caption lies over a scene.
      const Rgba t = unpack(text[size_t(j) * width + i]);
      const int back = ((i / 24 + j / 24) % 2) ? 70 : 110;
      auto over = [&](int ink, int ground) {
        return uint8_t((ink * t.a + ground * (255 - t.a)) / 255);
      };
      picture.pixels.push_back(
          Rgb{over(t.r, back / 2), over(t.g, back - 10), over(t.b, back + 60)});
    }
  }
  return enlarge(picture, 2);
}

Picture reliefPreview(const std::vector<uint8_t>& strip) {
  const int width = kReliefColumns, height = kReliefRows;
  std::vector<std::uint32_t> words(size_t(width) * height);
  decodeFontStripFrom(strip.data());
  writeWordBuffer(words.data());
  releaseFontImage();
  Picture picture{width, height, {}};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      auto h = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return unpack(words[size_t(y) * width + x]).r / 255.0 * 6.0;
      };
      const double nx = h(i - 1, j) - h(i + 1, j), ny = h(i, j - 1) - h(i, j + 1), nz = 2.0;
      const double light =
          (nx * -0.5 + ny * -0.5 + nz * 0.7) / std::sqrt(nx * nx + ny * ny + nz * nz);
      const bool check = ((i / 20) + (j / 20)) % 2;
      const double shade = std::clamp(0.25 + 0.75 * light, 0.0, 1.0);
      const Rgb base = check ? Rgb{255, 255, 255} : Rgb{72, 159, 72};
      picture.pixels.push_back(
          Rgb{uint8_t(base.r * shade), uint8_t(base.g * shade), uint8_t(base.b * shade)});
    }
  }
  return enlarge(picture, 4);
}
