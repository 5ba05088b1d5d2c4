// The caption texts and what each caption buffer holds, without GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/text.h"
#include "overlays/captions.h"
#include "overlays/overlays.h"
#include "platform/embedded_assets.h"

namespace {

constexpr int kGlyphBoxExtra = 3;  // a glyph's box is its advance plus three columns
constexpr int kLineRows = 36;      // rows a line of text occupies

// A font whose every glyph box is solid white with full alpha: ink marks exactly where boxes
// land.
class CaptionPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<unsigned char> strip(kFontStripWidth * kFontStripHeight, 0xFF);
    decodeFontStripFrom(strip.data());
    buffer.assign(512 * 256, 0xDEADBEEFu);
  }
  void TearDown() override { releaseFontImage(); }

  int textWidth(const char* text) {
    std::vector<std::uint32_t> scratch(1024 * 128);
    return drawText(text, scratch.data(), 1024, 128, 0, 0, true);
  }
  std::uint32_t pixel(int slot, int x, int y) const {
    return buffer[y * captionLayout(slot).width + x];
  }

  std::vector<std::uint32_t> buffer;
};

std::vector<std::string> wordsOf(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text;; ++c) {
    if (*c == ' ' || *c == '\0') {
      words.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  return words;
}

TEST_F(CaptionPixels, GreetingsLinesHaveTheirTagsAndWidths) {
  struct Line {
    int slot;
    size_t tags, characters;
    int width;  // pixels in the font
  };
  const Line lines[] = {{13, 11, 51, 720}, {14, 10, 50, 724}};
  for (const Line& line : lines) {
    const char* text = captionLayout(line.slot).first.text;
    SCOPED_TRACE(text);
    EXPECT_EQ(std::strlen(text), line.characters);
    const std::vector<std::string> tags = wordsOf(text);
    EXPECT_EQ(tags.size(), line.tags);
    for (const std::string& tag : tags) {
      EXPECT_FALSE(tag.empty()) << "two spaces in a row or a space at an end";
      for (char c : tag) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << tag;
    }
    EXPECT_EQ(textWidth(text), line.width);
  }
}

TEST_F(CaptionPixels, EveryTextUsesTheFontAndFitsItsBuffer) {
  int widestInNarrowBuffer = 0;
  for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
    const CaptionLayout& layout = captionLayout(slot);
    for (const CaptionLine* line : {&layout.first, &layout.second}) {
      if (line->text == nullptr) continue;
      SCOPED_TRACE(line->text);
      for (const char* c = line->text; *c; ++c) {
        EXPECT_TRUE((*c >= 'a' && *c <= 'z') || std::strchr(".!? ", *c) != nullptr) << *c;
      }
      const int width = textWidth(line->text);
      EXPECT_LT(line->x + width + kGlyphBoxExtra, layout.width);
      EXPECT_LE(line->y + kLineRows, layout.height);
      if (layout.width == 512 && width > widestInNarrowBuffer) widestInNarrowBuffer = width;
    }
  }
  EXPECT_EQ(widestInNarrowBuffer, textWidth("twinkle twinkle little pimp"));
  EXPECT_EQ(widestInNarrowBuffer, 362);
}

// Where ink lands in a slot's buffer (x, y in buffer pixels).
struct InkCase {
  const char* what;
  int slot;
  int x, y;
  bool ink;
};

const InkCase inkCases[] = {
    {"break. from the top-left corner", 1, 0, 0, true},
    {"break. last box column", 1, 88 + 2, 10, true},
    {"break. ends after its last box", 1, 88 + 3, 10, false},
    {"break. is one line high", 1, 10, 36, false},
    {"glimmerwave starts 14 rows down", 5, 10, 13, false},
    {"glimmerwave on row 14", 5, 10, 14, true},
    {"audio's second line below the first", 10, 12, 50, true},
    {"the handle's leading space indents it", 10, 5, 50, false},
    {"end of's second line 30 rows down", 2, 5, 65, true},
    {"greetings line 1 starts 20 rows down", 13, 5, 19, false},
    {"greetings line 1 on row 20", 13, 5, 20, true},
    {"greetings line 1 ends after 720 + 3", 13, 723, 30, false},
    {"greetings line 1 last column", 13, 722, 30, true},
    {"greetings line 2 last column", 14, 726, 10, true},
};

TEST_F(CaptionPixels, TextLandsWhereTheLayoutSays) {
  for (const InkCase& c : inkCases) {
    SCOPED_TRACE(c.what);
    drawCaptionPixels(c.slot, buffer.data());
    EXPECT_EQ(pixel(c.slot, c.x, c.y) != 0, c.ink) << std::hex << pixel(c.slot, c.x, c.y);
  }
}

TEST_F(CaptionPixels, OnlyTheLoadingCaptionIsBlurredAndLosesItsAlpha) {
  drawCaptionPixels(1, buffer.data());
  EXPECT_EQ(pixel(1, 5, 5), 0xFFFFFFFFu);  // solid ink, full alpha
  drawCaptionPixels(0, buffer.data());
  // Inside the text the blur keeps the colour but leaves alpha 0; the first row and column
  // are never touched.
  EXPECT_EQ(pixel(0, 5, 5), 0x00FFFFFFu);
  EXPECT_EQ(pixel(0, 0, 5), 0xFFFFFFFFu);
  // Below "loading?" (rows 26..61) the blur smears a little ink into the empty rows.
  EXPECT_NE(pixel(0, 5, 62) & 0xFFu, 0u);
  EXPECT_EQ(pixel(0, 5, 62) >> 24, 0u);
}

TEST(CaptionFontScale, NearestPowerOfTwoOfThePictureScaleInRatio) {
  const int cases[][2] = {
      // picture height in pixels, font scale
      {240, 1},   // smaller than the captions were laid out for: no smaller strip
      {600, 1},   // the show's own picture
      {848, 1},   // just under sqrt(2) x 600
      {849, 2},   // just over it
      {1080, 2},  // 1920 x 1080: 1.8
      {1200, 2},  // 1600 x 1200: 2 exactly
      {1440, 2},  // 2560 x 1440: 2.4
      {1697, 2},  // just under 2 sqrt(2) x 600
      {1698, 4},  // just over it
      {2160, 4},  // 3840 x 2160: 3.6
      {4320, 4},  // 7680 x 4320: 7.2, the largest strip
  };
  for (const auto& c : cases) EXPECT_EQ(captionFontScale(c[0]), c[1]) << c[0];
}

// At font scale k, with the solid font of that scale, every ink case of scale 1 holds for
// each of the k x k pixels that stand for its one.
TEST(ScaledCaptionPixels, TextLandsWhereTheLayoutSaysTimesTheScale) {
  for (int scale : {2, 4}) {
    SCOPED_TRACE(scale);
    std::vector<unsigned char> strip(size_t(kFontStripWidth) * kFontStripHeight * scale * scale,
                                     0xFF);
    decodeFontStripFrom(strip.data(), scale);
    std::vector<std::uint32_t> buffer(size_t(512) * 256 * scale * scale, 0xDEADBEEFu);
    for (const InkCase& c : inkCases) {
      SCOPED_TRACE(c.what);
      drawCaptionPixels(c.slot, buffer.data(), scale);
      const int width = captionLayout(c.slot).width * scale;
      for (int j = 0; j < scale; ++j) {
        for (int i = 0; i < scale; ++i) {
          const std::uint32_t p = buffer[size_t(c.y * scale + j) * width + c.x * scale + i];
          ASSERT_EQ(p != 0, c.ink) << std::hex << p << " at +" << i << ", +" << j;
        }
      }
    }
    releaseFontImage(scale);
  }
}

// The brightness of a caption buffer's row as GL's linear magnification shows it, at a
// point u output pixels from the buffer's left edge when a texel spans pixelsPerTexel.
double shownBrightness(const std::vector<std::uint32_t>& buffer, int width, int row, double u,
                       double pixelsPerTexel) {
  const double x = u / pixelsPerTexel - 0.5;  // texel centres sit at i + 0.5
  const int left = int(std::floor(x));
  const double f = x - left;
  auto red = [&](int i) { return double(buffer[size_t(row) * width + i] & 0xFFu); };
  return red(left) * (1 - f) + red(left + 1) * f;
}

// How many output pixels the brightness takes to rise from 10 % to 90 % of the way from the
// dark outline to the white body, going right from u0 over span output pixels.
double riseInPixels(const std::vector<std::uint32_t>& buffer, int width, int row, double u0,
                    double span, double pixelsPerTexel) {
  const double step = 0.02;
  double low = 255, high = 0;
  for (double u = u0; u <= u0 + span; u += step) {
    const double v = shownBrightness(buffer, width, row, u, pixelsPerTexel);
    low = std::min(low, v), high = std::max(high, v);
  }
  double from = -1, to = -1;
  for (double u = u0; u <= u0 + span && to < 0; u += step) {
    const double v = shownBrightness(buffer, width, row, u, pixelsPerTexel);
    if (from < 0 && v >= low + 0.1 * (high - low)) from = u;
    if (v >= low + 0.9 * (high - low)) to = u;
  }
  return to - from;
}

// A caption on a 3840 x 2160 show: its 2880 x 2160 picture shows slot 6 ("twinkle twinkle
// little pimp") over 1.1 of the picture's width. With the strip of scale 1 a texel spans 6.2
// output pixels, and the white bodies' left edges rise over 5 to 10 of them; with the strip
// of scale 4 a texel spans 1.5 output pixels and they rise within about 2 (1.2 to 2.5), as
// sharp as the edges of the geometry.
TEST(ScaledCaptionPixels, BodyEdgesAreSharpAtScaleFourOnA2160PixelPicture) {
  if (findEmbeddedAsset(fontStripName(4)).bytes == nullptr) {
    FAIL() << "asset " << fontStripName(4) << " is missing";
  }
  const int slot = 6;
  const double quadPixels = 1.1 * 2880;  // the caption quad's width on screen
  const int row = 18;                    // through the middle of the small letters
  auto leftEdgeRises = [&](int scale, const std::vector<int>& edges) {
    const int width = captionLayout(slot).width * scale,
              height = captionLayout(slot).height * scale;
    std::vector<std::uint32_t> buffer(size_t(width) * height);
    decodeFontStrip(scale);
    drawCaptionPixels(slot, buffer.data(), scale);
    releaseFontImage(scale);
    const double pixelsPerTexel = quadPixels / width;
    std::vector<double> rises;  // output pixels, one per edge
    for (int edge : edges) {
      // From 1.5 scale-1 texels before the edge to 1.5 after, the same stretch of screen.
      const double u0 = (edge - 1.5) * scale * pixelsPerTexel;
      rises.push_back(riseInPixels(buffer, width, row * scale + scale / 2, u0,
                                   3.0 * scale * pixelsPerTexel, pixelsPerTexel));
    }
    return rises;
  };
  // The left edges of the white bodies along the row at scale 1: dark to white.
  std::vector<int> edges;
  {
    const int width = captionLayout(slot).width;
    std::vector<std::uint32_t> buffer(size_t(width) * captionLayout(slot).height);
    decodeFontStrip();
    drawCaptionPixels(slot, buffer.data());
    releaseFontImage();
    for (int x = 2; x < width; ++x) {
      const int before = buffer[size_t(row) * width + x - 2] & 0xFF;
      const int now = buffer[size_t(row) * width + x] & 0xFF;
      if (before < 64 && now >= 192) edges.push_back(x), x += 2;
    }
  }
  ASSERT_GE(edges.size(), 20u);  // the stems and bowls of 24 letters
  const std::vector<double> one = leftEdgeRises(1, edges), four = leftEdgeRises(4, edges);
  for (size_t n = 0; n < edges.size(); ++n) {
    SCOPED_TRACE(testing::Message() << "edge at texel " << edges[n]);
    EXPECT_GE(one[n], 4.0);
    EXPECT_LE(four[n], 2.5);
  }
}

// The loading caption, blurred twice at scale 1, is blurred as far relative to its letters
// at scale 4: averaged over 4 x 4 texels it is the caption of scale 1 but for the finer
// edges, and like it, it keeps no alpha inside the border.
TEST(ScaledCaptionPixels, LoadingCaptionKeepsItsSoftnessAtScaleFour) {
  if (findEmbeddedAsset(fontStripName(4)).bytes == nullptr) {
    FAIL() << "asset " << fontStripName(4) << " is missing";
  }
  const int width = 512, height = 256, scale = 4;
  std::vector<std::uint32_t> one(size_t(width) * height);
  std::vector<std::uint32_t> four(one.size() * scale * scale);
  decodeFontStrip();
  drawCaptionPixels(0, one.data());
  releaseFontImage();
  decodeFontStrip(scale);
  drawCaptionPixels(0, four.data(), scale);
  releaseFontImage(scale);
  double difference = 0, brightnessOne = 0, brightnessFour = 0;
  const int textWidth = 130, textHeight = 70;  // "are we" over "loading?", texels
  for (int y = 1; y < textHeight; ++y) {
    for (int x = 1; x < textWidth; ++x) {
      double sum = 0;
      for (int j = 0; j < scale; ++j) {
        for (int i = 0; i < scale; ++i) {
          const std::uint32_t p = four[size_t(y * scale + j) * width * scale + x * scale + i];
          ASSERT_EQ(p >> 24, 0u) << "alpha at " << x << ", " << y;
          sum += p & 0xFFu;
        }
      }
      const double a = one[size_t(y) * width + x] & 0xFFu;
      difference += std::abs(sum / (scale * scale) - a);
      brightnessOne += a, brightnessFour += sum / (scale * scale);
    }
  }
  // Blurred only as far as at scale 1 (2 passes), it would differ by about 15 levels.
  EXPECT_LT(difference / ((textWidth - 1) * (textHeight - 1)), 5.0);
  EXPECT_NEAR(brightnessFour / brightnessOne, 1.0, 0.06);
}

}  // namespace
