// What a recording into a folder says it will take.
#include <gtest/gtest.h>

#include <cstdint>

#include "offline/png_folder_sink.h"

namespace {

TEST(FrameFolderEstimate, CountsFramesAtTheShowsRateAndTheSoundtrack) {
  // 0.4 bytes a pixel: 192000 bytes an 800 x 600 frame; 1 s of sound is 176400 bytes + header.
  EXPECT_EQ(estimateFrameFolderBytes(1, 800, 600, 0), 192000u + 44u);
  EXPECT_EQ(estimateFrameFolderBytes(10, 800, 600, 1000), 1920000u + 176444u);
  // The whole show at 60 fps in 4K: 9481 frames of 3840 x 2160.
  EXPECT_EQ(estimateFrameFolderBytes(9481, 3840, 2160, 158016),
            9481ull * 3317760ull + 158016ull * 441 / 10 * 4 + 44);
}

struct BytesCase {
  uint64_t bytes;
  const char* text;
};

TEST(DescribeBytes, UsesDecimalUnitsAndFewFigures) {
  const BytesCase cases[] = {
      {0, "0 bytes"},         {999, "999 bytes"},     {1000, "1.0 kB"},
      {192044, "192 kB"},     {9950000, "9.9 MB"},    {950000000, "950 MB"},
      {1820000000, "1.8 GB"}, {31480000000, "31 GB"}, {2500000000000, "2.5 TB"},
  };
  for (const BytesCase& c : cases) EXPECT_EQ(describeBytes(c.bytes), c.text) << c.bytes;
}

}  // namespace
