// Bitmap text: advances, box placement and additive drawing, on strips made here (so the
// results are known exactly) and on the embedded strip where it is built in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "gfx/pixels.h"
#include "gfx/text.h"
#include "platform/embedded_assets.h"
#include "support/pixel_words.h"

namespace {

constexpr int kTargetWidth = 200;
constexpr int kTargetHeight = 40;

// A strip of all-zero bytes: every box pixel is brightness 1, alpha 0, so a box shows up as
// exactly 1 (2 where two boxes overlap) on a cleared target.
class BlankFont : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<unsigned char> strip(kFontStripWidth * kFontStripHeight, 0);
    decodeFontStripFrom(strip.data());
  }
  void TearDown() override { releaseFontImage(); }

  std::vector<std::uint32_t> target = std::vector<std::uint32_t>(kTargetWidth * kTargetHeight);
  unsigned char redAt(int x, int y) const { return bytesOf(target[y * kTargetWidth + x])[0]; }
};

// A strip with one solid block (mask set) in glyph "a": white rows 8..27 over columns 5..18,
// a grey rim of level 32 (brightness 65) around it.
class BlockFont : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<unsigned char> strip(kFontStripWidth * kFontStripHeight, 0);
    for (int y = 7; y <= 28; ++y) {
      for (int x = 4; x <= 19; ++x) {
        const bool rim = y == 7 || y == 28 || x == 4 || x == 19;
        strip[y * kFontStripWidth + x] = rim ? 0x80 | 32 : 0xFF;
      }
    }
    decodeFontStripFrom(strip.data());
  }
  void TearDown() override { releaseFontImage(); }
};

}  // namespace

TEST(GlyphTable, IndicesAndAdvances) {
  struct Case {
    char c;
    int index, first, last;
  };
  const Case cases[] = {
      {'a', 0, 3, 20},     {'l', 11, 235, 242}, {'z', 25, 537, 552}, {'.', 26, 557, 565},
      {'!', 27, 571, 579}, {'?', 28, 584, 600}, {'0', 29, 612, 627}, {'9', 38, 810, 825},
      {':', 39, 832, 839}, {'/', 40, 846, 857}, {'%', 41, 864, 885}, {'*', 42, 892, 905},
      {'|', 43, 912, 919},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_EQ(glyphIndex(c.c), c.index);
    EXPECT_EQ(glyphColumns(c.index).first, c.first);
    EXPECT_EQ(glyphColumns(c.index).last, c.last);
  }
  // Glyphs stand left to right with their boxes (two columns before, one after) in the strip.
  for (int i = 0; i < kGlyphCount; ++i) {
    EXPECT_GE(glyphColumns(i).first - 2, i == 0 ? 0 : glyphColumns(i - 1).last + 2) << i;
    EXPECT_LT(glyphColumns(i).last + 1, kFontStripWidth) << i;
  }
}

TEST_F(BlankFont, TextAdvances) {
  const struct {
    const char* text;
    int advance;
  } cases[] = {
      {"l", 8}, {"a b", 46}, {"loading?", 123}, {"", 0}, {" ", 10}, {"!.", 18},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drawText(c.text, target.data(), kTargetWidth, kTargetHeight, 3, 2, true), c.advance)
        << '"' << c.text << '"';
  }
}

TEST_F(BlankFont, GlyphBoxCoversAdvancePlusThreeColumns) {
  // "l" at (5, 2): its box is columns 5..15 (8 + 3), rows 2..37.
  drawText("l", target.data(), kTargetWidth, kTargetHeight, 5, 2, true);
  for (int y = 0; y < kTargetHeight; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inBox = x >= 5 && x <= 15 && y >= 2 && y <= 37;
      ASSERT_EQ(redAt(x, y), inBox ? 1 : 0) << x << ", " << y;
    }
  }
  EXPECT_EQ(bytesOf(target[10 * kTargetWidth + 10]), (Rgba{1, 1, 1, 0}));
}

TEST_F(BlankFont, SpaceAdvancesWithoutDrawing) {
  // "a b" at x 4: the "a" box is columns 4..24, the space leaves 25..31, "b" starts at 32.
  drawText("a b", target.data(), kTargetWidth, kTargetHeight, 4, 0, true);
  EXPECT_EQ(redAt(24, 5), 1);
  EXPECT_EQ(redAt(25, 5), 0);
  EXPECT_EQ(redAt(31, 5), 0);
  EXPECT_EQ(redAt(32, 5), 1);
  EXPECT_EQ(redAt(52, 5), 1);
  EXPECT_EQ(redAt(53, 5), 0);
}

TEST_F(BlankFont, NeighbouringBoxesAddUpWhereTheyOverlap) {
  // "lo": the "l" box covers 0..10, the "o" box starts at 8.
  drawText("lo", target.data(), kTargetWidth, kTargetHeight, 0, 0, true);
  EXPECT_EQ(redAt(7, 3), 1);
  EXPECT_EQ(redAt(8, 3), 2);
  EXPECT_EQ(redAt(10, 3), 2);
  EXPECT_EQ(redAt(11, 3), 1);
}

TEST(GlyphTable, CharactersTheFontLacksHaveNoIndex) {
  for (char c : {'A', 'Z', '@', '`', '{', ',', '-', '(', '\n', '\x7f', '\xe9', ' '}) {
    EXPECT_EQ(glyphIndex(c), -1) << int(static_cast<unsigned char>(c));
  }
}

// A character the font lacks, drawn on its own or inside a word, writes no pixel and moves
// the pen by nothing: the word comes out as if it were not there.
TEST_F(BlankFont, CharactersTheFontLacksDrawNothingAndAdvanceNothing) {
  std::fill(target.begin(), target.end(), 0xDEADBEEFu);
  for (char c : {'A', 'Q', '(', ',', '-', '\t', '\xff', '@'}) {
    SCOPED_TRACE(int(static_cast<unsigned char>(c)));
    EXPECT_EQ(drawGlyph(c, target.data(), kTargetWidth, kTargetHeight, 50, 2), 0);
    for (std::uint32_t word : target) ASSERT_EQ(word, 0xDEADBEEFu);
  }
  struct Case {
    const char* withStrangers;
    const char* without;
  };
  const Case cases[] = {
      {"Hello", "ello"}, {"a,b", "ab"}, {"WHY?", "?"}, {"l(o", "lo"}, {"ABC", ""},
  };
  std::vector<std::uint32_t> expected(target.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withStrangers);
    const int advance =
        drawText(c.without, expected.data(), kTargetWidth, kTargetHeight, 3, 2, true);
    EXPECT_EQ(drawText(c.withStrangers, target.data(), kTargetWidth, kTargetHeight, 3, 2, true),
              advance);
    EXPECT_EQ(target, expected);
  }
}

TEST_F(BlankFont, EmptyTextStillClearsWhenAsked) {
  std::fill(target.begin(), target.end(), 0xDEADBEEFu);
  EXPECT_EQ(drawText("", target.data(), kTargetWidth, kTargetHeight, 0, 0, false), 0);
  EXPECT_EQ(target[123], 0xDEADBEEFu);
  EXPECT_EQ(drawText("", target.data(), kTargetWidth, kTargetHeight, 0, 0, true), 0);
  for (std::uint32_t word : target) ASSERT_EQ(word, 0u);
}

TEST_F(BlockFont, BrightnessFromGreyLevelAlphaFromBlurredMask) {
  std::vector<std::uint32_t> target(64 * kFontStripHeight, 0);
  drawGlyph('a', target.data(), 64, kFontStripHeight, 0, 0);  // strip column c lands at c - 1
  // The mask of the block alone, blurred three times, is what the alpha must be.
  std::vector<std::uint32_t> mask(kFontStripWidth * kFontStripHeight, 0);
  for (int y = 7; y <= 28; ++y) {
    for (int x = 4; x <= 19; ++x) mask[y * kFontStripWidth + x] = 0x00FFFFFFu;
  }
  for (int pass = 0; pass < 3; ++pass) crossBlur(mask.data(), kFontStripWidth, kFontStripHeight);
  for (int y = 0; y < kFontStripHeight; ++y) {
    for (int stripX = 1; stripX <= 21; ++stripX) {
      SCOPED_TRACE(testing::Message() << "strip " << stripX << ", " << y);
      const Rgba p = bytesOf(target[y * 64 + stripX - 1]);
      const bool block = y >= 7 && y <= 28 && stripX >= 4 && stripX <= 19;
      const bool rim = block && (y == 7 || y == 28 || stripX == 4 || stripX == 19);
      const int brightness = !block ? 1 : rim ? 65 : 255;
      ASSERT_EQ(p, (Rgba{static_cast<unsigned char>(brightness),
                         static_cast<unsigned char>(brightness),
                         static_cast<unsigned char>(brightness),
                         bytesOf(mask[y * kFontStripWidth + stripX])[0]}));
    }
  }
  // Soft edge: opaque well inside, partly transparent around the outline, clear far off.
  EXPECT_GT(bytesOf(target[17 * 64 + 10])[3], 240);
  EXPECT_GT(bytesOf(target[17 * 64 + 2])[3], 0);
  EXPECT_LT(bytesOf(target[17 * 64 + 2])[3], 255);
  EXPECT_EQ(bytesOf(target[0 * 64 + 10])[3], 0);
}

TEST_F(BlockFont, DrawingTwiceDoublesAndSaturates) {
  std::vector<std::uint32_t> once(64 * 40, 0);
  std::vector<std::uint32_t> twice(64 * 40, 0);
  drawGlyph('a', once.data(), 64, 40, 0, 0);
  drawGlyph('a', twice.data(), 64, 40, 0, 0);
  EXPECT_EQ(drawGlyph('a', twice.data(), 64, 40, 0, 0), 18);
  int saturated = 0, doubled = 0;
  for (size_t i = 0; i < once.size(); ++i) {
    const Rgba a = bytesOf(once[i]), b = bytesOf(twice[i]);
    for (int k = 0; k < 4; ++k) {
      ASSERT_EQ(b[k], std::min(255, 2 * a[k])) << "pixel " << i << " byte " << k;
      saturated += a[k] >= 128;
      doubled += a[k] > 0 && a[k] < 128;
    }
  }
  EXPECT_GT(saturated, 0);
  EXPECT_GT(doubled, 0);
}

TEST(EmbeddedFont, LettersAreWhiteAndOpaqueInsideTheirColumns) {
  const EmbeddedAsset strip = findEmbeddedAsset("font_strip.bin");
  if (strip.size < static_cast<unsigned>(kFontStripWidth * kFontStripHeight)) {
    FAIL() << "asset font_strip.bin is not built in";
  }
  decodeFontStrip();
  for (const char* letter : {"a", "l", "w", "?"}) {
    SCOPED_TRACE(letter);
    std::vector<std::uint32_t> target(40 * 36);
    const int advance = drawText(letter, target.data(), 40, 36, 0, 0, true);
    int whiteOpaque = 0;
    for (int y = 0; y < 36; ++y) {
      for (int x = 0; x < advance + 3; ++x) {
        const Rgba p = bytesOf(target[y * 40 + x]);
        // The in-place blur rounds down as it sweeps, so a glyph's core reaches 240..252.
        whiteOpaque += p[0] == 255 && p[3] >= 240;
        if (y < 3 || y > 32) EXPECT_EQ(p[0], 1) << "no lettering outside rows 3..32";
      }
    }
    EXPECT_GT(whiteOpaque, 20);
  }
  releaseFontImage();
}

// The figures and signs sit beside the letters in the strip, yet every letter draws exactly
// as from a strip of the letters alone (kLetterColumns wide), made here as the font image was
// made before the strip grew: so every caption stays byte for byte what it was. At every
// scale.
TEST(EmbeddedFont, LettersDrawAsFromAStripOfTheLettersAlone) {
  for (int scale : kFontScales) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const EmbeddedAsset strip = findEmbeddedAsset(fontStripName(scale));
    const int width = kFontStripWidth * scale, height = kFontStripHeight * scale;
    if (strip.size != static_cast<unsigned>(width * height))
      FAIL() << "the strip is not built in";
    const int letters = kLetterColumns * scale;
    std::vector<std::uint32_t> mask(size_t(letters) * height), alone(mask.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < letters; ++x) {
        const unsigned char byte = strip.bytes[y * width + x];
        const std::uint32_t brightness = (byte & 0x7Fu) * 2 + 1, covered = byte & 0x80u ? 255 : 0;
        alone[size_t(y) * letters + x] = brightness << 16 | brightness << 8 | brightness;
        mask[size_t(y) * letters + x] = covered << 16 | covered << 8 | covered;
      }
    }
    crossBlurAtScale(mask.data(), letters, height, 3, scale);
    for (size_t i = 0; i < alone.size(); ++i) alone[i] |= (mask[i] & 0xFFu) << 24;
    decodeFontStrip(scale);
    for (int n = 0; n < glyphIndex('0'); ++n) {
      const GlyphColumns glyph = glyphColumns(n, scale);
      const int from = glyph.first - 2 * scale, boxWidth = glyph.last + scale + 1 - from;
      std::vector<std::uint32_t> target(size_t(boxWidth) * height, 0);
      drawGlyph(glyphCharacter(n), target.data(), boxWidth, height, 0, 0, scale);
      int differing = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < boxWidth; ++x)
          differing += target[size_t(y) * boxWidth + x] != alone[size_t(y) * letters + from + x];
      EXPECT_EQ(differing, 0) << glyphCharacter(n);
    }
    releaseFontImage(scale);
  }
}

// ---------------------------------------------------------------------------------------
// The font at 2 and 4 times the size

TEST(GlyphTable, ColumnsAndAdvancesScaleExactly) {
  for (int scale : kFontScales) {
    for (int n = 0; n < kGlyphCount; ++n) {
      SCOPED_TRACE(testing::Message() << glyphCharacter(n) << " at scale " << scale);
      const GlyphColumns one = glyphColumns(n), scaled = glyphColumns(n, scale);
      EXPECT_EQ(scaled.first, scale * one.first);
      EXPECT_EQ(scaled.last - scaled.first + 1, scale * (one.last - one.first + 1));
      // Boxes (2k columns before, k after) stay inside the strip and apart.
      EXPECT_LT(scaled.last + scale, kFontStripWidth * scale);
      if (n > 0) EXPECT_GE(scaled.first - 2 * scale, glyphColumns(n - 1, scale).last + scale);
    }
  }
  EXPECT_STREQ(fontStripName(1), "font_strip.bin");
  EXPECT_STREQ(fontStripName(2), "font_strip_2x.bin");
  EXPECT_STREQ(fontStripName(4), "font_strip_4x.bin");
}

// A blank strip at each scale: boxes show up as brightness 1 on a cleared target.
TEST(ScaledFont, AdvancesAndBoxesAreScaleTimesThoseOfScaleOne) {
  for (int scale : {2, 4}) {
    SCOPED_TRACE(scale);
    const int width = 240 * scale, height = 40 * scale;
    std::vector<unsigned char> strip(size_t(kFontStripWidth) * kFontStripHeight * scale * scale);
    decodeFontStripFrom(strip.data(), scale);
    std::vector<std::uint32_t> target(size_t(width) * height);
    for (const char* text : {"l", "a b", "loading?", " ", "!.", ""}) {
      std::vector<std::uint32_t> one(kTargetWidth * kTargetHeight);
      const std::vector<unsigned char> blank(kFontStripWidth * kFontStripHeight);
      decodeFontStripFrom(blank.data());
      const int advance = drawText(text, one.data(), kTargetWidth, kTargetHeight, 0, 0, true);
      releaseFontImage();
      EXPECT_EQ(drawText(text, target.data(), width, height, 0, 0, true, scale), scale * advance)
          << '"' << text << '"';
    }
    // "l" at (5k, 2k): its box is columns 5k .. 16k - 1 (8k + 3k), rows 2k .. 38k - 1.
    drawText("l", target.data(), width, height, 5 * scale, 2 * scale, true, scale);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 20 * scale; ++x) {
        const bool inBox = x >= 5 * scale && x < 16 * scale && y >= 2 * scale && y < 38 * scale;
        ASSERT_EQ(bytesOf(target[size_t(y) * width + x])[0], inBox ? 1 : 0) << x << ", " << y;
      }
    }
    releaseFontImage(scale);
  }
}

// The embedded strips: the font image of scale k, its alpha averaged over k x k pixels, is
// that of scale 1 but for the finer edges of the mask, and the soft part of the alpha (the
// pixels neither clear nor nearly opaque) covers the same share of every glyph: the
// softened outline keeps its softness relative to the glyph. Each scale's image lives
// beside the others.
TEST(EmbeddedFont, LargerStripsKeepTheSoftnessOfTheirAlpha) {
  for (int scale : kFontScales) {
    const unsigned size = unsigned(kFontStripWidth * kFontStripHeight * scale * scale);
    if (findEmbeddedAsset(fontStripName(scale)).size != size) {
      FAIL() << "asset " << fontStripName(scale) << " is not built in at its size";
    }
  }
  const int width = 40, height = kFontStripHeight;
  auto soft = [](int alpha) { return alpha >= 16 && alpha < 240; };
  decodeFontStrip();
  std::vector<std::uint32_t> one(width * height);
  for (int scale : {2, 4}) {
    decodeFontStrip(scale);
    double difference = 0;  // mean over every glyph's box, levels of 255
    for (int n = 0; n < kGlyphCount; ++n) {
      SCOPED_TRACE(testing::Message() << glyphCharacter(n) << " at scale " << scale);
      const char letter[] = {glyphCharacter(n), '\0'};
      const int advance = drawText(letter, one.data(), width, height, 0, 0, true);
      std::vector<std::uint32_t> large(size_t(width) * height * scale * scale);
      ASSERT_EQ(drawText(letter, large.data(), width * scale, height * scale, 0, 0, true, scale),
                scale * advance);
      double alphaOne = 0, alphaLarge = 0, softOne = 0, softLarge = 0, boxDifference = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < advance + 3; ++x) {
          double sum = 0;
          for (int j = 0; j < scale; ++j) {
            for (int i = 0; i < scale; ++i) {
              const int a =
                  bytesOf(large[size_t(y * scale + j) * width * scale + x * scale + i])[3];
              sum += a;
              softLarge += soft(a);
            }
          }
          const int a = bytesOf(one[y * width + x])[3];
          boxDifference += std::abs(sum / (scale * scale) - a);
          alphaOne += a, alphaLarge += sum / (scale * scale), softOne += soft(a);
        }
      }
      EXPECT_NEAR(softLarge / (scale * scale) / softOne, 1.0, 0.1);
      EXPECT_NEAR(alphaLarge / alphaOne, 1.0, 0.1);  // "l": its scale-1 mask is a little wider
      difference += boxDifference / ((advance + 3) * height) / kGlyphCount;
    }
    EXPECT_LT(difference, 6.0) << "scale " << scale;
    releaseFontImage(scale);
  }
  // Scale 1 is untouched by the others coming and going.
  std::vector<std::uint32_t> again(width * height);
  drawText("a", one.data(), width, height, 0, 0, true);
  releaseFontImage();
  decodeFontStrip();
  drawText("a", again.data(), width, height, 0, 0, true);
  EXPECT_EQ(again, one);
  releaseFontImage();
}
