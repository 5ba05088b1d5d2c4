// The chequer sheet's relief: heights from the red bytes, the words written into it, and the
// swell that switches between reliefs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/mesh.h"
#include "gfx/text.h"
#include "platform/embedded_assets.h"
#include "scenes/chequer_sheet.h"

namespace {

constexpr int kPixels = kReliefColumns * kReliefRows;

// The font image, decoded once for every test here that writes words.
void ensureFontImage() {
  static bool decoded = false;
  if (!decoded) decodeFontStrip();
  decoded = true;
}

std::uint32_t pixelAt(const std::vector<std::uint32_t>& pixels, int column, int row) {
  return pixels[row * kReliefColumns + column];
}

TEST(ChequerSheetRelief, HeightIsTheRedByteScaledAtItsOwnVertex) {
  Mesh mesh = {};
  buildPlaneMesh(mesh, kReliefColumns, kReliefRows, 12.0f, 8.8f, 6.0f, 6.0f);
  std::vector<std::uint32_t> pixels(kPixels, 0);
  struct Case {
    int column, row;
    std::uint32_t pixel;  // bytes R, G, B, A in memory
    int red;              // the byte that makes the height
  };
  const Case cases[] = {
      {0, 0, 0xFFFFFF00u, 0},      // only the red byte counts
      {119, 0, 0x000000FFu, 255},  // end of the first row
      {5, 3, 0x00FF0080u, 128},
      {0, 87, 0x12345678u, 0x78},  // start of the last row
  };
  for (const Case& c : cases) pixels[c.row * kReliefColumns + c.column] = c.pixel;
  const MeshVertex before = mesh.vertices[3 * kReliefColumns + 5];
  setReliefHeights(mesh, pixels.data(), -1.0f / 512);
  for (const Case& c : cases) {
    const MeshVertex& v = mesh.vertices[c.row * kReliefColumns + c.column];
    EXPECT_FLOAT_EQ(v.z, -c.red / 512.0f) << c.column << ", " << c.row;
  }
  const MeshVertex& after = mesh.vertices[3 * kReliefColumns + 5];
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.s, before.s);
  EXPECT_EQ(after.nz, before.nz);
  EXPECT_FLOAT_EQ(mesh.vertices[1].z, 0.0f);
  releaseMesh(mesh);
}

class ChequerSheetWords : public testing::Test {
 protected:
  void SetUp() override {
    if (findEmbeddedAsset("font_strip.bin").bytes == nullptr)
      FAIL() << "asset missing: font_strip.bin";
    ensureFontImage();
    words.assign(kPixels, 0xDEADBEEFu);  // the buffer is cleared first
    writeWordBuffer(words.data());
    buildPlaneMesh(mesh, kReliefColumns, kReliefRows, 12.0f, 8.8f, 6.0f, 6.0f);
    setReliefHeights(mesh, words.data(), 1.0f / 512);
  }
  void TearDown() override {
    if (mesh.vertices != nullptr) releaseMesh(mesh);
  }

  float heightAt(int column, int row) const {
    return mesh.vertices[row * kReliefColumns + column].z;
  }

  float highestInRows(int firstRow, int lastRow) const {
    float highest = 0;
    for (int row = firstRow; row <= lastRow; ++row)
      for (int column = 0; column < kReliefColumns; ++column)
        highest = std::max(highest, heightAt(column, row));
    return highest;
  }

  std::vector<std::uint32_t> words;
  Mesh mesh = {};
};

TEST_F(ChequerSheetWords, SheetStaysFlatOutsideEveryGlyphBox) {
  // Left of the first box (column 27), above "be my" (row 16), below "rivad" (rows 37..72).
  const int flat[][2] = {{0, 0}, {26, 30}, {10, 60}, {60, 5}, {60, 14}, {60, 80}, {119, 87}};
  for (const auto& p : flat) {
    EXPECT_EQ(pixelAt(words, p[0], p[1]) & 0xFF, 0u) << p[0] << ", " << p[1];
    EXPECT_EQ(heightAt(p[0], p[1]), 0.0f) << p[0] << ", " << p[1];
  }
}

TEST_F(ChequerSheetWords, LetterBodiesRiseAlmostToFullHeight) {
  // "be my" alone in rows 16..36, "rivad" alone in rows 52..72: the white letter bodies
  // keep nearly full brightness through the blur, up to 255 / 512.
  EXPECT_GT(highestInRows(16, 36), 240 / 512.0f);
  EXPECT_GT(highestInRows(52, 72), 240 / 512.0f);
  EXPECT_LE(highestInRows(0, 87), 255 / 512.0f);
  for (int row = 0; row < 16; ++row) EXPECT_EQ(highestInRows(row, row), 0.0f) << row;
}

TEST_F(ChequerSheetWords, HeightsFollowTheBlurredRedBytes) {
  const int known[][2] = {{30, 25}, {45, 30}, {70, 40}, {50, 60}, {90, 65}, {100, 28}};
  for (const auto& p : known) {
    const std::uint32_t red = pixelAt(words, p[0], p[1]) & 0xFF;
    EXPECT_FLOAT_EQ(heightAt(p[0], p[1]), red / 512.0f) << p[0] << ", " << p[1];
  }
}

TEST(ChequerSheetSwell, ReliefSwitchesOnlyWhileNearlyFlat) {
  int switches = 0;
  for (double t = 104080; t < 115100; t += 1) {
    const bool words = reliefSwell(t) > 0;
    if (words != (reliefSwell(t + 1) > 0)) {
      ++switches;
      EXPECT_LT(std::fabs(reliefSwell(t + 1)), 0.002) << t;
    }
  }
  EXPECT_GE(switches, 1);  // the showing sees both reliefs
}

}  // namespace
