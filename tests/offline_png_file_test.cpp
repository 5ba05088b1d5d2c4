// PNG files: what the encoder writes reads back as the picture it was given.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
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

}  // namespace
