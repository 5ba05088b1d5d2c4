// The desktop icon that tools/make_icon draws: the show's star picture cut out by its rounded
// square, at every hicolor size, shrunk by box filtering and enlarged with crisp corners.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/pixels.h"
#include "offline/png_file.h"
#include "platform/embedded_assets.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct Rgba {
  int r, g, b, a;
};

// An icon read back, first row first (the top of the picture).
struct Icon {
  int size = 0;
  std::vector<unsigned char> bottomUp;  // as readPngFile gives it
  Rgba at(int x, int y) const {
    const unsigned char* p = &bottomUp[(size_t(size - 1 - y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// Runs make_icon once per test into a fresh folder and reads the icons back.
class IconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outDir = fs::temp_directory_path() / ("make_icon_test_" + std::to_string(::getpid()));
    fs::remove_all(outDir);
    const fs::path tool = fs::path(QUARTZMOTH_BINARY_DIR) / "make_icon";
    ASSERT_TRUE(fs::exists(tool)) << "build the make_icon tool first";
    const std::string command = "'" + tool.string() + "' '" + outDir.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void TearDown() override { fs::remove_all(outDir); }

  Icon read(int size) const {
    Icon icon;
    const fs::path path =
        outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "quartzmoth.png";
    int width = 0, height = 0;
    EXPECT_TRUE(readPngFile(path.string(), width, height, icon.bottomUp)) << path;
    EXPECT_EQ(width, size) << path;
    EXPECT_EQ(height, size) << path;
    icon.size = width == size && height == size ? size : 0;
    return icon;
  }

  fs::path outDir;
};

// The decoded bytes of an embedded image: R, G, B per pixel, first row first.
std::vector<int> decodeAsset(const char* name, int size, bool hasPalette) {
  const EmbeddedAsset asset = findEmbeddedAsset(name);
  EXPECT_NE(asset.bytes, nullptr) << name;
  if (asset.bytes == nullptr) return {};
  PixelBuffer pixels = decodeIndexedImage(asset.bytes, size, size, hasPalette);
  std::vector<int> rgb;
  for (int n = 0; n < size * size; ++n)
    for (int c = 0; c < 3; ++c) rgb.push_back(int((pixels[n] >> (8 * c)) & 0xFF));
  delete[] pixels;
  return rgb;
}

// Channel c of the mean of the k x k block of a decoded image whose top left is
// (x * k, y * k), rounded half up.
int blockMean(const std::vector<int>& rgb, int size, int k, int x, int y, int c) {
  int sum = 0;
  for (int dy = 0; dy < k; ++dy)
    for (int dx = 0; dx < k; ++dx) sum += rgb[(size_t(y * k + dy) * size + x * k + dx) * 3 + c];
  return (sum + k * k / 2) / (k * k);
}

TEST_F(IconTest, EverySizeIsTheStarOnItsFieldWithTransparentCorners) {
  for (int size : kSizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    const Icon icon = read(size);
    ASSERT_EQ(icon.size, size);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(icon.at(x, y).a, 0) << "corner " << x << "," << y;
    const Rgba centre = icon.at(size / 2, size / 2);  // inside the red star
    EXPECT_EQ(centre.r, 241);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
    EXPECT_EQ(centre.a, 255);
    const Rgba field = icon.at(size / 2, size / 8);  // the yellow-orange field above it
    EXPECT_EQ(field.r, 255);
    EXPECT_EQ(field.g, 198);
    EXPECT_EQ(field.b, 43);
    EXPECT_EQ(field.a, 255);
  }
}

// Shrinking is a box filter: at 256 the icon's colours are the star picture's, and at each
// size that divides 256 every pixel is the mean of its block; likewise the alpha of the
// sizes that divide 64 is the rounded square's grey.
TEST_F(IconTest, ShrunkSizesAreBlockMeansOfTheArtwork) {
  const std::vector<int> star = decodeAsset("star.bin", 256, true);
  const std::vector<int> mask = decodeAsset("rounded_square.bin", 64, false);
  ASSERT_EQ(star.size(), 256u * 256 * 3);
  ASSERT_EQ(mask.size(), 64u * 64 * 3);
  for (int size : {256, 128, 64, 32, 16}) {
    SCOPED_TRACE("size " + std::to_string(size));
    const Icon icon = read(size);
    ASSERT_EQ(icon.size, size);
    int wrongColour = 0, wrongAlpha = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Rgba p = icon.at(x, y);
        const int k = 256 / size;
        wrongColour += p.r != blockMean(star, 256, k, x, y, 0) ||
                       p.g != blockMean(star, 256, k, x, y, 1) ||
                       p.b != blockMean(star, 256, k, x, y, 2);
        if (size <= 64) wrongAlpha += p.a != blockMean(mask, 64, 64 / size, x, y, 0);
      }
    EXPECT_EQ(wrongColour, 0);
    EXPECT_EQ(wrongAlpha, 0);
  }
}

// Enlarged, the rounded square keeps its 2-pixel transparent margin (in 64ths of the icon)
// and its edge stays at most two icon pixels wide instead of blurring over several.
TEST_F(IconTest, EnlargedSizesKeepTheMarginAndACrispEdge) {
  for (int size : {128, 256}) {
    SCOPED_TRACE("size " + std::to_string(size));
    const Icon icon = read(size);
    ASSERT_EQ(icon.size, size);
    const int margin = 2 * size / 64;  // icon pixels
    for (int side = 0; side < 4; ++side) {
      SCOPED_TRACE("side " + std::to_string(side));
      // Alpha along the middle of the icon from one side inward.
      auto alphaAt = [&](int inward) {
        const int m = size / 2, far = size - 1 - inward;
        const Rgba p = side == 0   ? icon.at(inward, m)
                       : side == 1 ? icon.at(far, m)
                       : side == 2 ? icon.at(m, inward)
                                   : icon.at(m, far);
        return p.a;
      };
      int partial = 0;
      for (int i = 0; i < size / 2; ++i) {
        const int a = alphaAt(i);
        if (i < margin - 1) EXPECT_EQ(a, 0) << "at " << i;
        if (i > margin + 1) EXPECT_EQ(a, 255) << "at " << i;
        if (i > 0) EXPECT_GE(a, alphaAt(i - 1)) << "at " << i;
        partial += a > 0 && a < 255;
      }
      EXPECT_GE(partial, 1);
      EXPECT_LE(partial, 2);
    }
  }
}

std::vector<unsigned char> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned littleEndian(const std::vector<unsigned char>& bytes, size_t at, int count) {
  unsigned value = 0;
  for (int n = count - 1; n >= 0; --n) value = value << 8 | bytes.at(at + n);
  return value;
}

// The Windows icon holds every size, in order, each entry the very PNG of the hicolor set,
// the images one after another right after the directory.
TEST_F(IconTest, WindowsIconHoldsThePngOfEverySize) {
  const fs::path ico = outDir / "quartzmoth.ico";
  const fs::path tool = fs::path(QUARTZMOTH_BINARY_DIR) / "make_icon";
  const std::string command = "'" + tool.string() + "' --ico '" + ico.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<unsigned char> file = readBytes(ico);
  const size_t count = std::size(kSizes);
  ASSERT_GE(file.size(), 6 + 16 * count);
  EXPECT_EQ(littleEndian(file, 0, 2), 0u);
  EXPECT_EQ(littleEndian(file, 2, 2), 1u);  // an icon, not a cursor
  ASSERT_EQ(littleEndian(file, 4, 2), count);
  size_t next = 6 + 16 * count;
  for (size_t n = 0; n < count; ++n) {
    const int size = kSizes[n];
    SCOPED_TRACE("size " + std::to_string(size));
    const size_t entry = 6 + 16 * n;
    EXPECT_EQ(littleEndian(file, entry, 1), unsigned(size % 256));      // width, 0 for 256
    EXPECT_EQ(littleEndian(file, entry + 1, 1), unsigned(size % 256));  // height
    EXPECT_EQ(littleEndian(file, entry + 4, 2), 1u);                    // planes
    EXPECT_EQ(littleEndian(file, entry + 6, 2), 32u);                   // bits per pixel
    const size_t bytes = littleEndian(file, entry + 8, 4);
    ASSERT_EQ(littleEndian(file, entry + 12, 4), next);
    ASSERT_LE(next + bytes, file.size());
    const std::vector<unsigned char> png(file.begin() + long(next),
                                         file.begin() + long(next + bytes));
    EXPECT_EQ(png, readBytes(outDir / (std::to_string(size) + "x" + std::to_string(size)) /
                             "apps" / "quartzmoth.png"));
    next += bytes;
  }
  EXPECT_EQ(next, file.size());
}

}  // namespace
