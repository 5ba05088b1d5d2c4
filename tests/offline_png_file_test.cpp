// PNG files: what the encoder writes reads back as the picture it was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "offline/png_file.h"

namespace {

TEST(PngFile, EncodesAPictureThatReadsBackUpright) {
  std::vector<unsigned char> rgba(4 * 3 * 4, 0);
  rgba[0] = 200;                    // bottom-left pixel red
  rgba[(2 * 4 + 3) * 4 + 2] = 100;  // top-right pixel blue
  std::vector<unsigned char> png;
  ASSERT_TRUE(encodePng(4, 3, rgba.data(), png));
  char name[] = "/tmp/quartzmoth-png-test-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, png.data(), png.size()), static_cast<ssize_t>(png.size()));
  close(fd);
  int width = 0, height = 0;
  std::vector<unsigned char> back;
  ASSERT_TRUE(readPngFile(name, width, height, back));
  unlink(name);
  ASSERT_EQ(width, 4);
  ASSERT_EQ(height, 3);
  EXPECT_EQ(back[0], 200);
  EXPECT_EQ(back[(2 * 4 + 3) * 4 + 2], 100);
  EXPECT_EQ(back[3], 255) << "alpha is dropped: the file reads back opaque";
}

// Every row order and alpha choice: the file shows the picture upright, and keeps alpha
// only when asked. The picture is 3 x 2 with a distinct colour and alpha in every pixel.
TEST(PngFile, HonoursRowOrderAndAlpha) {
  struct Case {
    PngRows rows;
    PngAlpha alpha;
  };
  const Case cases[] = {{PngRows::kBottomFirst, PngAlpha::kDrop},
                        {PngRows::kBottomFirst, PngAlpha::kKeep},
                        {PngRows::kTopFirst, PngAlpha::kDrop},
                        {PngRows::kTopFirst, PngAlpha::kKeep}};
  const int width = 3, height = 2;
  // The picture as seen, top row first: pixel n is (10n, 20 + n, 200 - n, 40n + 1).
  std::vector<unsigned char> topFirst;
  for (int n = 0; n < width * height; ++n)
    topFirst.insert(topFirst.end(),
                    {static_cast<unsigned char>(10 * n), static_cast<unsigned char>(20 + n),
                     static_cast<unsigned char>(200 - n), static_cast<unsigned char>(40 * n + 1)});
  std::vector<unsigned char> bottomFirst;
  for (int y = height - 1; y >= 0; --y)
    bottomFirst.insert(bottomFirst.end(), topFirst.begin() + y * width * 4,
                       topFirst.begin() + (y + 1) * width * 4);
  for (const Case& c : cases) {
    const bool top = c.rows == PngRows::kTopFirst, keep = c.alpha == PngAlpha::kKeep;
    SCOPED_TRACE(std::string(top ? "top first" : "bottom first") + (keep ? ", alpha kept" : ""));
    char name[] = "/tmp/quartzmoth-png-test-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(writePngFile(name, width, height, (top ? topFirst : bottomFirst).data(), c.rows,
                             c.alpha));
    int readWidth = 0, readHeight = 0;
    std::vector<unsigned char> back;  // bottom row first
    ASSERT_TRUE(readPngFile(name, readWidth, readHeight, back));
    unlink(name);
    ASSERT_EQ(readWidth, width);
    ASSERT_EQ(readHeight, height);
    ASSERT_EQ(back.size(), bottomFirst.size());
    for (size_t i = 0; i < back.size(); ++i) {
      const unsigned char expected = i % 4 == 3 && !keep ? 255 : bottomFirst[i];
      EXPECT_EQ(back[i], expected) << "byte " << i;
    }
  }
}

}  // namespace
