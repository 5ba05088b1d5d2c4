// The committed artwork: it is exactly what tools/make_art writes, and each picture has the
// size, form, colours and layout the scenes and the captions build on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gfx/text.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

fs::path assetPath(const char* name) { return fs::path(QUARTZMOTH_SOURCE_DIR) / "assets" / name; }

std::vector<uint8_t> readAsset(const char* name) { return readBytes(assetPath(name)); }

// Every check of an asset fails, naming it, when the asset is not committed.
bool haveAsset(const char* name) { return fs::exists(assetPath(name)); }

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
  auto operator<=>(const Rgb&) const = default;
};

// A decoded palette-form or grey-form image.
struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  std::vector<int> indices;  // palette index (or grey byte) of each pixel
  Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Image decode(const std::vector<uint8_t>& bytes, int width, int height, bool paletteForm) {
  Image image{width, height, {}, {}};
  const size_t start = paletteForm ? 768 : 0;
  for (size_t n = 0; n < size_t(width) * height; ++n) {
    const int index = bytes[start + n];
    image.indices.push_back(index);
    image.pixels.push_back(paletteForm
                               ? Rgb{bytes[3 * index], bytes[3 * index + 1], bytes[3 * index + 2]}
                               : Rgb{index, index, index});
  }
  return image;
}

Image loadImage(const char* name, int width, int height, bool paletteForm) {
  return decode(readAsset(name), width, height, paletteForm);
}

// The hue in degrees of an RGB colour, or -1 for a grey (no hue).
double hueOf(double r, double g, double b) {
  const double high = std::max({r, g, b}), low = std::min({r, g, b}), delta = high - low;
  if (high == 0 || delta == 0) return -1;
  double h;
  if (r == high) {
    h = ((high - b) - (high - g)) / delta;
  } else if (g == high) {
    h = 2 + ((high - r) - (high - b)) / delta;
  } else {
    h = 4 + ((high - g) - (high - r)) / delta;
  }
  h *= 60;
  while (h < 0) h += 360;
  return h;
}

constexpr const char* kAssetNames[] = {
    "blue_tiles.bin",    "pink_frame.bin",     "star.bin",         "disc.bin",
    "octagon_tiles.bin", "rounded_square.bin", "star_outline.bin", "font_strip.bin",
    "font_strip_2x.bin", "font_strip_4x.bin",
};

TEST(ArtAssets, ToolRewritesTheCommittedAssetsByteForByte) {
  const fs::path tool = fs::path(QUARTZMOTH_BINARY_DIR) / "make_art";
  ASSERT_TRUE(fs::exists(tool)) << "build the make_art tool first";
  const fs::path outDir =
      fs::temp_directory_path() / ("make_art_test_" + std::to_string(::getpid()));
  fs::create_directories(outDir);
  const std::string command = "'" + tool.string() + "' '" + outDir.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string missing;
  for (const char* name : kAssetNames) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> written = readBytes(outDir / name);
    ASSERT_FALSE(written.empty());
    if (!haveAsset(name)) {
      missing += std::string(" ") + name;
      continue;
    }
    EXPECT_TRUE(written == readAsset(name));
  }
  fs::remove_all(outDir);
  if (!missing.empty()) FAIL() << "missing asset" << missing;
}

// One picture's form and its flat colours, each of which must be a palette entry that
// pixels use.
struct ImageFacts {
  const char* name;
  int width, height;
  bool paletteForm;
  std::vector<Rgb> colours;
};

const ImageFacts kImageFacts[] = {
    {"blue_tiles.bin", 256, 256, true, {{129, 192, 212}, {48, 124, 162}, {1, 2, 2}}},
    {"pink_frame.bin", 256, 256, true, {{162, 48, 107}, {212, 129, 179}, {255, 255, 255}}},
    {"star.bin", 256, 256, true, {{241, 0, 0}, {0, 0, 0}, {255, 198, 43}}},
    {"disc.bin", 256, 256, true, {{87, 108, 154}, {148, 175, 221}, {41, 41, 41}, {255, 255, 255}}},
    {"octagon_tiles.bin",
     256,
     256,
     true,
     {{109, 66, 52}, {182, 130, 104}, {189, 123, 90}, {0, 0, 0}}},
    {"rounded_square.bin", 64, 64, false, {{255, 255, 255}, {0, 0, 0}}},
    {"star_outline.bin", 120, 88, true, {{0, 0, 0}, {255, 255, 255}}},
};

TEST(ArtAssets, ImagesHaveTheirSizeFormAndExactColours) {
  std::string missing;
  for (const ImageFacts& facts : kImageFacts) {
    SCOPED_TRACE(facts.name);
    if (!haveAsset(facts.name)) {
      missing += std::string(" ") + facts.name;
      continue;
    }
    const std::vector<uint8_t> bytes = readAsset(facts.name);
    ASSERT_EQ(bytes.size(), size_t(facts.width) * facts.height + (facts.paletteForm ? 768 : 0));
    const Image image = decode(bytes, facts.width, facts.height, facts.paletteForm);
    const std::set<Rgb> used(image.pixels.begin(), image.pixels.end());
    for (const Rgb& colour : facts.colours) {
      EXPECT_TRUE(used.count(colour)) << colour.r << "," << colour.g << "," << colour.b;
    }
    if (facts.name == std::string("star_outline.bin")) {
      // Two colours only, at palette entries 0 and 1.
      EXPECT_EQ(used.size(), 2u);
      EXPECT_EQ(std::set<int>(image.indices.begin(), image.indices.end()), (std::set<int>{0, 1}));
      EXPECT_EQ((Rgb{bytes[0], bytes[1], bytes[2]}), (Rgb{0, 0, 0}));
      EXPECT_EQ((Rgb{bytes[3], bytes[4], bytes[5]}), (Rgb{255, 255, 255}));
    } else {
      // Anti-aliased edges: mixtures between the flat colours.
      EXPECT_GT(used.size(), facts.colours.size() + 4);
    }
  }
  if (!missing.empty()) FAIL() << "missing asset" << missing;
}

// Pixels at known places of each picture.
struct PixelFact {
  const char* name;
  int x, y;
  Rgb colour;
};

const PixelFact kPixelFacts[] = {
    {"blue_tiles.bin", 0, 0, {1, 2, 2}},              // border line
    {"blue_tiles.bin", 64, 64, {129, 192, 212}},      // light tile, top left
    {"blue_tiles.bin", 192, 64, {48, 124, 162}},      // dark tile, top right
    {"blue_tiles.bin", 64, 192, {48, 124, 162}},      // dark tile, bottom left
    {"blue_tiles.bin", 192, 192, {129, 192, 212}},    // light tile, bottom right
    {"blue_tiles.bin", 128, 128, {1, 2, 2}},          // crossing of the middle lines
    {"pink_frame.bin", 4, 4, {162, 48, 107}},         // field
    {"pink_frame.bin", 128, 128, {255, 255, 255}},    // inner square
    {"pink_frame.bin", 128, 45, {212, 129, 179}},     // pink frame above the inner square
    {"pink_frame.bin", 128, 20, {162, 48, 107}},      // field above the frame
    {"star.bin", 3, 3, {255, 198, 43}},               // field
    {"star.bin", 124, 120, {241, 0, 0}},              // centre of the star
    {"disc.bin", 3, 3, {87, 108, 154}},               // field
    {"disc.bin", 128, 128, {255, 255, 255}},          // centre
    {"disc.bin", 128, 128 + 70, {148, 175, 221}},     // band
    {"disc.bin", 128 - 83, 128, {41, 41, 41}},        // rim
    {"octagon_tiles.bin", 64, 64, {109, 66, 52}},     // dark octagon, top left
    {"octagon_tiles.bin", 192, 64, {182, 130, 104}},  // light octagon, top right
    {"octagon_tiles.bin", 64, 192, {182, 130, 104}},  // light octagon, bottom left
    {"octagon_tiles.bin", 192, 192, {109, 66, 52}},   // dark octagon, bottom right
    {"octagon_tiles.bin", 128, 128, {189, 123, 90}},  // ground where four octagons meet
    {"octagon_tiles.bin", 0, 0, {189, 123, 90}},      // ground at the corner
    {"octagon_tiles.bin", 64, 4, {0, 0, 0}},          // outline of the top left octagon
    {"rounded_square.bin", 1, 32, {0, 0, 0}},         // margin
    {"rounded_square.bin", 2, 32, {255, 255, 255}},   // edge of the square
    {"rounded_square.bin", 32, 61, {255, 255, 255}},  // bottom edge of the square
    {"rounded_square.bin", 32, 62, {0, 0, 0}},        // bottom margin
    {"rounded_square.bin", 2, 2, {0, 0, 0}},          // outside the rounded corner
};

TEST(ArtAssets, PixelsAtKnownPlaces) {
  std::string missing;
  for (const PixelFact& fact : kPixelFacts) {
    if (!haveAsset(fact.name)) {
      if (missing.find(fact.name) == std::string::npos) missing += std::string(" ") + fact.name;
      continue;
    }
    SCOPED_TRACE(std::string(fact.name) + " at " + std::to_string(fact.x) + "," +
                 std::to_string(fact.y));
    const ImageFacts* facts = nullptr;
    for (const ImageFacts& f : kImageFacts) {
      if (std::string(f.name) == fact.name) facts = &f;
    }
    ASSERT_NE(facts, nullptr);
    const Image image = loadImage(fact.name, facts->width, facts->height, facts->paletteForm);
    EXPECT_EQ(image.at(fact.x, fact.y), fact.colour);
  }
  if (!missing.empty()) FAIL() << "missing asset" << missing;
}

TEST(ArtAssets, BlueTileLinesAreThreePixelsAtTheBorderAndFiveInTheMiddle) {
  if (!haveAsset("blue_tiles.bin")) FAIL() << "missing asset blue_tiles.bin";
  const Image image = loadImage("blue_tiles.bin", 256, 256, true);
  const Rgb line{1, 2, 2};
  for (int along = 0; along < 256; ++along) {
    for (int across : {0, 1, 2, 126, 127, 128, 129, 130, 253, 254, 255}) {
      ASSERT_EQ(image.at(across, along), line) << "column " << across << " row " << along;
      ASSERT_EQ(image.at(along, across), line) << "row " << across << " column " << along;
    }
  }
  // Next to each line the tiles begin: no column or row beside them is line-coloured.
  for (int beside : {3, 125, 131, 252}) {
    EXPECT_NE(image.at(beside, 64), line) << "column " << beside;
    EXPECT_NE(image.at(64, beside), line) << "row " << beside;
  }
}

TEST(ArtAssets, RoundedSquareHasATwoPixelMarginAndSoftCorners) {
  if (!haveAsset("rounded_square.bin")) FAIL() << "missing asset rounded_square.bin";
  const Image image = loadImage("rounded_square.bin", 64, 64, false);
  int softCornerPixels = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int v = image.at(x, y).r;
      const bool margin = x < 2 || y < 2 || x > 61 || y > 61;
      if (margin) {
        ASSERT_EQ(v, 0) << x << "," << y;
      } else if (v != 0 && v != 255) {
        EXPECT_TRUE((x < 12 || x > 51) && (y < 12 || y > 51))
            << "grey away from a corner " << x << "," << y;
        ++softCornerPixels;
      }
    }
  }
  EXPECT_GE(softCornerPixels, 8);
  EXPECT_EQ(image.at(2, 12).r, 255);
  EXPECT_EQ(image.at(12, 2).r, 255);
}

// Columns of the white (or given-coloured) pixels in one row.
std::vector<int> columnsOf(const Image& image, int row, Rgb colour) {
  std::vector<int> columns;
  for (int x = 0; x < image.width; ++x) {
    if (image.at(x, row) == colour) columns.push_back(x);
  }
  return columns;
}

// Number of separate runs in a sorted list of columns.
int runCount(const std::vector<int>& columns) {
  int runs = 0;
  for (size_t k = 0; k < columns.size(); ++k)
    runs += (k == 0 || columns[k] != columns[k - 1] + 1);
  return runs;
}

TEST(ArtAssets, StarOutlineSpansItsBoxWithTheSinglePointDown) {
  if (!haveAsset("star_outline.bin")) FAIL() << "missing asset star_outline.bin";
  const Image image = loadImage("star_outline.bin", 120, 88, true);
  const Rgb white{255, 255, 255};
  int left = 120, right = -1, top = 88, bottom = -1;
  for (int y = 0; y < 88; ++y) {
    for (int x = 0; x < 120; ++x) {
      if (image.at(x, y) != white) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 25);
  EXPECT_EQ(right, 92);
  EXPECT_EQ(top, 18);
  EXPECT_EQ(bottom, 76);
  // Two points at the first rows, one point in the middle at the last.
  EXPECT_EQ(runCount(columnsOf(image, top + 1, white)), 2);
  const std::vector<int> lowest = columnsOf(image, bottom, white);
  ASSERT_FALSE(lowest.empty());
  EXPECT_EQ(runCount(lowest), 1);
  EXPECT_LE(lowest.size(), 6u);
  EXPECT_NEAR((lowest.front() + lowest.back()) / 2.0, (left + right) / 2.0, 1.5);
  // An outline, not a filled star: the centre is black.
  EXPECT_EQ(image.at((left + right) / 2, (top + bottom) / 2 + 3), (Rgb{0, 0, 0}));
}

TEST(ArtAssets, StarOutlineIsFourToSixPixelsThick) {
  if (!haveAsset("star_outline.bin")) FAIL() << "missing asset star_outline.bin";
  const Image image = loadImage("star_outline.bin", 120, 88, true);
  auto white = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < 120 && y < 88 && image.at(x, y).r == 255;
  };
  // The share of white pixels whose whole disc of the given radius is white (a square for
  // radius 1): a stroke at least 4 thick keeps about half of its pixels under radius 1, a
  // stroke under 7 thick loses all but its joins under radius 3.
  auto survivingShare = [&](int radius) {
    int whites = 0, survivors = 0;
    for (int y = 0; y < 88; ++y) {
      for (int x = 0; x < 120; ++x) {
        if (!white(x, y)) continue;
        ++whites;
        bool all = true;
        for (int dy = -radius; dy <= radius; ++dy) {
          for (int dx = -radius; dx <= radius; ++dx) {
            if (radius > 1 && dx * dx + dy * dy > radius * radius) continue;
            all = all && white(x + dx, y + dy);
          }
        }
        survivors += all;
      }
    }
    return double(survivors) / whites;
  };
  EXPECT_GE(survivingShare(1), 0.4);
  EXPECT_LE(survivingShare(3), 0.12);
}

TEST(ArtAssets, RedStarPointsDownWithItsShadowBelowRight) {
  if (!haveAsset("star.bin")) FAIL() << "missing asset star.bin";
  const Image image = loadImage("star.bin", 256, 256, true);
  const Rgb red{241, 0, 0}, black{0, 0, 0};
  double redX = 0, redY = 0, blackX = 0, blackY = 0;
  int reds = 0, blacks = 0, top = 256, bottom = -1;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      if (image.at(x, y) == red) {
        redX += x, redY += y, ++reds;
        top = std::min(top, y), bottom = std::max(bottom, y);
      } else if (image.at(x, y) == black) {
        blackX += x, blackY += y, ++blacks;
      }
    }
  }
  ASSERT_GT(reds, 5000);
  ASSERT_GT(blacks, 1000);
  EXPECT_EQ(runCount(columnsOf(image, top + 3, red)), 2);
  EXPECT_EQ(runCount(columnsOf(image, bottom - 3, red)), 1);
  EXPECT_GT(blackX / blacks, redX / reds + 3);
  EXPECT_GT(blackY / blacks, redY / reds + 3);
}

// The scenes turn the hues of these two pictures by fixed amounts (reading red and blue
// swapped) and keep the previous pixel's result where a hue leaves 0 to 360 degrees; every
// colour of the tiles and the disc keeps its turned hue in range, so every pixel gets its
// own colour.
TEST(ArtAssets, RecolouredTilesKeepTheirHuesInRange) {
  if (!haveAsset("blue_tiles.bin")) FAIL() << "missing asset blue_tiles.bin";
  const Image tiles = loadImage("blue_tiles.bin", 256, 256, true);
  for (const Rgb& c : std::set<Rgb>(tiles.pixels.begin(), tiles.pixels.end())) {
    SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    const double swapped = hueOf(c.b, c.g, c.r);
    ASSERT_GE(swapped, 0);
    EXPECT_LT(swapped + 70, 360);
    const double negative = hueOf(255 - c.b, 255 - c.g, 255 - c.r);
    ASSERT_GE(negative, 6);
    EXPECT_LT(negative, 360);
  }
}

TEST(ArtAssets, RecolouredDiscKeepsItsHuesInRange) {
  if (!haveAsset("disc.bin")) FAIL() << "missing asset disc.bin";
  const Image disc = loadImage("disc.bin", 256, 256, true);
  for (const Rgb& c : std::set<Rgb>(disc.pixels.begin(), disc.pixels.end())) {
    SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    const double swapped = hueOf(c.b, c.g, c.r);
    EXPECT_TRUE(swapped < 0 || swapped + 300 < 360) << swapped;
    EXPECT_GE(std::max({c.r, c.g, c.b}), 10);
  }
}

// ---------------------------------------------------------------------------------------
// The font strip

constexpr int kStripWidth = kFontStripWidth, kStripHeight = kFontStripHeight;


TEST(ArtAssets, FontStripHoldsEachGlyphInsideItsColumnsAndRows) {
  if (!haveAsset("font_strip.bin")) FAIL() << "missing asset font_strip.bin";
  const std::vector<uint8_t> strip = readAsset("font_strip.bin");
  ASSERT_EQ(strip.size(), size_t(kStripWidth) * kStripHeight);
  std::vector<int> owner(kStripWidth, -1);  // glyph index of each column, -1 between glyphs
  for (int n = 0; n < kGlyphCount; ++n) {
    for (int x = glyphColumns(n).first; x <= glyphColumns(n).last; ++x) owner[x] = n;
  }
  std::vector<int> firstInk(kGlyphCount, kStripWidth), lastInk(kGlyphCount, -1);
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < kStripWidth; ++x) {
      const uint8_t b = strip[size_t(y) * kStripWidth + x];
      if (b == 0) continue;
      ASSERT_TRUE(b & 0x80) << "grey outside the mask at " << x << "," << y;
      ASSERT_GE(owner[x], 0) << "mask between glyphs at column " << x;
      ASSERT_TRUE(y >= 3 && y <= 32) << "mask outside rows 3-32 at row " << y;
      firstInk[owner[x]] = std::min(firstInk[owner[x]], x);
      lastInk[owner[x]] = std::max(lastInk[owner[x]], x);
    }
  }
  // Each glyph fills its columns: the mask reaches the first and the last.
  for (int n = 0; n < kGlyphCount; ++n) {
    SCOPED_TRACE(std::string(1, glyphCharacter(n)));
    EXPECT_EQ(firstInk[n], glyphColumns(n).first);
    EXPECT_EQ(lastInk[n], glyphColumns(n).last);
  }
}

TEST(ArtAssets, FontGlyphsAreWhiteWithADarkOutlineOneToTwoPixelsWide) {
  if (!haveAsset("font_strip.bin")) FAIL() << "missing asset font_strip.bin";
  const std::vector<uint8_t> strip = readAsset("font_strip.bin");
  ASSERT_EQ(strip.size(), size_t(kStripWidth) * kStripHeight);
  auto byteAt = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= kStripWidth || y >= kStripHeight) return 0;
    return strip[size_t(y) * kStripWidth + x];
  };
  for (int n = 0; n < kGlyphCount; ++n) {
    const GlyphColumns glyph = glyphColumns(n);
    SCOPED_TRACE(std::string(1, glyphCharacter(n)));
    int white = 0, dark = 0, between = 0;
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = glyph.first; x <= glyph.last; ++x) {
        const int b = byteAt(x, y);
        if (!(b & 0x80)) continue;
        const int grey = b & 0x7F;
        if (grey == 127) ++white;
        else if (grey == 0) ++dark;
        else ++between;
        if (grey > 0) {
          // Lit pixels are ringed by the outline: none touches the outside of the mask.
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            EXPECT_TRUE(byteAt(x + dx, y + dy) & 0x80)
                << "lit pixel at the edge " << x << "," << y;
          }
        } else {
          // The outline is at most two pixels wide: a lit pixel lies within two.
          bool litNearby = false;
          for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx)
              litNearby = litNearby || (byteAt(x + dx, y + dy) & 0x7F) > 0;
          }
          EXPECT_TRUE(litNearby) << "outline wider than two pixels at " << x << "," << y;
        }
      }
    }
    EXPECT_GE(white, 8);
    EXPECT_GE(dark, 12);
    EXPECT_GE(between, 3);
  }
}

// The smallest captions show a strip pixel as about 1.7 x 1.3 screen pixels, filtered
// linearly: a gap of dark between two white strokes stays visible when it is 3 pixels
// across, and closes when it is narrower. A glyph's "wide dark" is every dark pixel (less
// than half lit, or outside the mask) that a dark plus of 3 x 3 pixels covers; its parts are
// the outside of the glyph and the counters, which must be exactly those of the letter.
struct GlyphDark {
  int first = 0, width = 0;  // strip column of the map's column 0, map width
  std::vector<int> part;     // per pixel: 0 not wide dark, 1 outside, 2.. each counter
  int counters = 0;
  int at(int column, int row) const { return part[size_t(row) * width + column - first]; }
};

GlyphDark wideDark(const std::vector<uint8_t>& strip, int n) {
  GlyphDark map;
  map.first = glyphColumns(n).first - 3;
  map.width = glyphColumns(n).last - glyphColumns(n).first + 7;
  auto dark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= map.width || y >= kStripHeight) return true;
    const uint8_t b = strip[size_t(y) * kStripWidth + map.first + x];
    return !(b & 0x80) || (b & 0x7F) < 64;
  };
  const int plus[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  auto core = [&](int x, int y) {
    for (auto [dx, dy] : plus) {
      if (!dark(x + dx, y + dy)) return false;
    }
    return true;
  };
  std::vector<bool> wide(size_t(map.width) * kStripHeight);
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < map.width; ++x) {
      bool covered = false;
      for (auto [dx, dy] : plus) covered = covered || core(x + dx, y + dy);
      wide[size_t(y) * map.width + x] = dark(x, y) && covered;
    }
  }
  map.part.assign(wide.size(), 0);
  int parts = 0;
  for (size_t start = 0; start < wide.size(); ++start) {
    if (!wide[start] || map.part[start] != 0) continue;
    map.part[start] = ++parts;
    std::vector<size_t> open = {start};
    while (!open.empty()) {
      const int x = int(open.back() % map.width), y = int(open.back() / map.width);
      open.pop_back();
      for (int k = 1; k < 5; ++k) {
        const int nx = x + plus[k][0], ny = y + plus[k][1];
        const size_t next = size_t(ny) * map.width + nx;
        if (nx < 0 || ny < 0 || nx >= map.width || ny >= kStripHeight) continue;
        if (!wide[next] || map.part[next] != 0) continue;
        map.part[next] = parts;
        open.push_back(next);
      }
    }
  }
  map.counters = parts - 1;  // the first part found, at the top-left corner, is the outside
  return map;
}

TEST(ArtAssets, FontCountersStayOpenAtCaptionSize) {
  if (!haveAsset("font_strip.bin")) FAIL() << "missing asset font_strip.bin";
  const std::vector<uint8_t> strip = readAsset("font_strip.bin");
  ASSERT_EQ(strip.size(), size_t(kStripWidth) * kStripHeight);
  const std::string closed = "abdegopq069";  // the glyphs with one closed counter
  const std::string twice = "8%";            // and with two
  for (int n = 0; n < kGlyphCount; ++n) {
    const char c = glyphCharacter(n);
    SCOPED_TRACE(std::string(1, c));
    const GlyphDark map = wideDark(strip, n);
    // A missing counter has shut; an extra one is an opening whose mouth has shut.
    const int counters = twice.find(c) != std::string::npos    ? 2
                         : closed.find(c) != std::string::npos ? 1
                                                               : 0;
    EXPECT_EQ(map.counters, counters);
  }
}

TEST(ArtAssets, FontOpeningsReachTheOutsideAtCaptionSize) {
  if (!haveAsset("font_strip.bin")) FAIL() << "missing asset font_strip.bin";
  const std::vector<uint8_t> strip = readAsset("font_strip.bin");
  ASSERT_EQ(strip.size(), size_t(kStripWidth) * kStripHeight);
  // A point inside each opening (column from the glyph's first column, row): it must be
  // wide dark and joined to the outside by wide dark.
  const struct {
    char c;
    int column, row;
    const char* where;
  } openings[] = {
      {'c', 9, 17, "the mouth of c"},
      {'e', 7, 20, "below the bar of e"},
      {'f', 6, 9, "between the hook and the bar of f"},
      {'g', 7, 25, "between the bowl and the tail of g"},
      {'s', 7, 15, "the upper opening of s"},
      {'s', 5, 20, "the lower opening of s"},
  };
  for (const auto& o : openings) {
    SCOPED_TRACE(o.where);
    const GlyphDark map = wideDark(strip, glyphIndex(o.c));
    EXPECT_EQ(map.at(glyphColumns(glyphIndex(o.c)).first + o.column, o.row), 1);
  }
}

// The program softens the mask with three in-place cross blurs (each pixel becomes the
// mean of itself and its four neighbours, the left and upper ones already blurred) and
// uses it as alpha: every glyph keeps a nearly opaque core.
TEST(ArtAssets, FontGlyphsKeepANearlyOpaqueCoreUnderTheBlurredMask) {
  if (!haveAsset("font_strip.bin")) FAIL() << "missing asset font_strip.bin";
  const std::vector<uint8_t> strip = readAsset("font_strip.bin");
  ASSERT_EQ(strip.size(), size_t(kStripWidth) * kStripHeight);
  std::vector<int> mask(strip.size());
  for (size_t n = 0; n < strip.size(); ++n) mask[n] = (strip[n] & 0x80) ? 255 : 0;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 1; y < kStripHeight - 1; ++y) {
      for (int x = 1; x < kStripWidth - 1; ++x) {
        int* p = &mask[size_t(y) * kStripWidth + x];
        *p = (p[0] + p[-1] + p[1] + p[-kStripWidth] + p[kStripWidth]) / 5;
      }
    }
  }
  for (int n = 0; n < kGlyphCount; ++n) {
    const GlyphColumns glyph = glyphColumns(n);
    SCOPED_TRACE(std::string(1, glyphCharacter(n)));
    int core = 0;
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = glyph.first; x <= glyph.last; ++x) {
        core += mask[size_t(y) * kStripWidth + x] >= 240 &&
                strip[size_t(y) * kStripWidth + x] == 0xFF;
      }
    }
    EXPECT_GE(core, 4);
  }
}

// The strips at 2 and 4 times the size: the same skeletons sampled k x k times as finely.
// Each glyph's mask stays inside its scaled columns and rows 3k .. 33k - 1 and reaches to
// within one scale-1 column of both ends (at scale 1 the half-pixel rule widens a few masks
// to the very ends); its mask covers k^2 times the pixels of scale 1, give or take the
// finer edges; the bytes are encoded as at scale 1, with white bodies ringed by a dark
// outline at most 2k pixels wide.
TEST(ArtAssets, LargerFontStripsAreTheSameGlyphsScaled) {
  const std::vector<uint8_t> one = readAsset("font_strip.bin");
  ASSERT_EQ(one.size(), size_t(kStripWidth) * kStripHeight) << "missing asset font_strip.bin";
  for (int scale : {2, 4}) {
    const char* name = fontStripName(scale);
    SCOPED_TRACE(name);
    if (!haveAsset(name)) FAIL() << "missing asset " << name;
    const std::vector<uint8_t> strip = readAsset(name);
    const int width = kStripWidth * scale, height = kStripHeight * scale;
    ASSERT_EQ(strip.size(), size_t(width) * height);
    auto byteAt = [&](int x, int y) -> int {
      if (x < 0 || y < 0 || x >= width || y >= height) return 0;
      return strip[size_t(y) * width + x];
    };
    std::vector<int> owner(width, -1);  // glyph index of each column, -1 between glyphs
    for (int n = 0; n < kGlyphCount; ++n) {
      for (int x = glyphColumns(n, scale).first; x <= glyphColumns(n, scale).last; ++x) {
        owner[x] = n;
      }
    }
    std::vector<int> firstInk(kGlyphCount, width), lastInk(kGlyphCount, -1);
    std::vector<int> masked(kGlyphCount), white(kGlyphCount), dark(kGlyphCount);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int b = byteAt(x, y);
        if (b == 0) continue;
        ASSERT_TRUE(b & 0x80) << "grey outside the mask at " << x << "," << y;
        const int n = owner[x];
        ASSERT_GE(n, 0) << "mask between glyphs at column " << x;
        ASSERT_TRUE(y >= 3 * scale && y < 33 * scale) << "mask outside the rows at " << y;
        firstInk[n] = std::min(firstInk[n], x);
        lastInk[n] = std::max(lastInk[n], x);
        ++masked[n];
        white[n] += (b & 0x7F) == 127;
        if ((b & 0x7F) > 0) {
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            ASSERT_TRUE(byteAt(x + dx, y + dy) & 0x80)
                << "lit pixel at the edge " << x << "," << y;
          }
          continue;
        }
        ++dark[n];
        bool litNearby = false;
        for (int dy = -2 * scale; dy <= 2 * scale; ++dy) {
          for (int dx = -2 * scale; dx <= 2 * scale; ++dx)
            litNearby = litNearby || (byteAt(x + dx, y + dy) & 0x7F) > 0;
        }
        ASSERT_TRUE(litNearby) << "outline wider than 2k pixels at " << x << "," << y;
      }
    }
    for (int n = 0; n < kGlyphCount; ++n) {
      SCOPED_TRACE(std::string(1, glyphCharacter(n)));
      const GlyphColumns glyph = glyphColumns(n, scale);
      EXPECT_GE(firstInk[n], glyph.first);
      EXPECT_LT(firstInk[n], glyph.first + scale);
      EXPECT_LE(lastInk[n], glyph.last);
      EXPECT_GT(lastInk[n], glyph.last - scale);
      int maskedOne = 0;
      for (int y = 0; y < kStripHeight; ++y) {
        for (int x = glyphColumns(n).first; x <= glyphColumns(n).last; ++x) {
          maskedOne += (one[size_t(y) * kStripWidth + x] & 0x80) != 0;
        }
      }
      EXPECT_NEAR(double(masked[n]) / (scale * scale), maskedOne, 0.12 * maskedOne);
      EXPECT_GE(white[n], 8 * scale * scale);
      EXPECT_GE(dark[n], 12 * scale * scale);
    }
  }
}

}  // namespace
