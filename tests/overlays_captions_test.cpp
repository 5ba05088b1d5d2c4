// The caption texts and what each caption buffer holds, without GL.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/text.h"
#include "overlays/captions.h"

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

}  // namespace
