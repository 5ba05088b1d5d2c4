// The status line's texts: the moment and the show's length, the volume, the information.
#include <gtest/gtest.h>

#include <string>

#include "gfx/text.h"
#include "shell/status_line.h"

namespace {

// Tenths are cut, not rounded: 83499 ms is 83.499 s and reads 1:23.4, and 59999 ms stays 0:59.9. A
// moment past the show's length is not clamped, so 605300 ms reads 10:05.3.
TEST(StatusLine, TimeIsMinutesSecondsAndATenthThenTheLengthAndThePauseMark) {
  const struct {
    uint32_t ms;
    bool paused;
    const char* text;
  } cases[] = {
      {0, false, "0:00.0 / 2:38"},        {83456, false, "1:23.4 / 2:38"},
      {83499, true, "1:23.4 / 2:38 | |"}, {59999, false, "0:59.9 / 2:38"},
      {60000, false, "1:00.0 / 2:38"},    {158000, true, "2:38.0 / 2:38 | |"},
      {605300, false, "10:05.3 / 2:38"},
  };
  for (const auto& c : cases) EXPECT_EQ(statusTimeText(c.ms, c.paused), c.text) << c.ms;
}

// The mute flag wins over the percentage, while an unmuted volume of 0 still reads as a number.
TEST(StatusLine, VolumeIsItsPercentageOrMuted) {
  EXPECT_EQ(statusVolumeText({70, false}), "volume 70 %");
  EXPECT_EQ(statusVolumeText({0, false}), "volume 0 %");
  EXPECT_EQ(statusVolumeText({100, false}), "volume 100 %");
  EXPECT_EQ(statusVolumeText({70, true}), "muted");
}

TEST(StatusLine, InformationKeepsOnlyWhatTheFontDraws) {
  EXPECT_EQ(statusInfoText(59.94, 800, 600, 2, "llvmpipe (LLVM 15.0.6, 256 bits)"),
            "59.9 fps 800*600 *2 llvmpipe llvm 15.0.6 256 bits");
  // Each run of undrawable characters becomes one space, so "Intel(R) UHD" gives "intel r uhd",
  // and the closing bracket leaves no trailing space.
  EXPECT_EQ(statusInfoText(144, 3840, 2160, 1, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"),
            "144.0 fps 3840*2160 *1 mesa intel r uhd graphics 620 kbl gt2");
  // A null renderer name ends the line after the scale.
  EXPECT_EQ(statusInfoText(30, 640, 480, 4, nullptr), "30.0 fps 640*480 *4");
  // Every character of every line is one the font draws, or a space.
  for (const std::string& text :
       {statusTimeText(83456, true), statusVolumeText({70, false}),
        statusInfoText(59.94, 800, 600, 2, "llvmpipe (LLVM 15.0.6, 256 bits) #@&")}) {
    // The space needs its own test beside the glyph lookup.
    for (char c : text) EXPECT_TRUE(c == ' ' || glyphIndex(c) >= 0) << text << ": " << c;
  }
}

}  // namespace
