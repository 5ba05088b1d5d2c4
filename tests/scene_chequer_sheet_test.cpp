#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "embedded_assets.h"
#include "gfx/text.h"
#include "scenes/chequer_sheet.h"
#include "scenes/scenes.h"
#include "shell/show.h"
#include "support/headless_gl.h"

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

class ChequerSheetScene : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"star_outline.bin", "font_strip.bin"})
      if (findEmbeddedAsset(name).bytes == nullptr) FAIL() << "asset missing: " << name;
    openHeadlessGL();
    static bool built = false;
    if (!built) {
      ensureFontImage();
      findScene(kChequerSheet)->setup();
      built = true;
    }
  }

  // The state the sheet finds in the show: standing state, a black front specular, and a
  // caption placement (translation and scale) left current on the modelview.
  static void inheritShowState(float captionX, float captionScale) {
    // Errors left pending by earlier tests in this process are not this scene's.
    while (glGetError() != GL_NO_ERROR) {
    }
    setupGLState();
    const GLfloat black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialf(GL_FRONT, GL_SHININESS, 90);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
    glTranslatef(captionX, 0.2f, 0);
    glScalef(captionScale, captionScale, 1);
  }

  static std::vector<unsigned char> centreStrip() {
    std::vector<unsigned char> pixels;
    for (int x = 0; x < 800; x += 8) {
      unsigned char rgba[4];
      readPixelRGBA(x, 300, rgba);
      pixels.insert(pixels.end(), rgba, rgba + 3);
    }
    return pixels;
  }
};

TEST_F(ChequerSheetScene, RendersBothReliefsAtSeveralTimes) {
  struct Case {
    std::uint32_t localMs;
    const char* reference;
  };
  const Case cases[] = {
      {107000, "scene_chequer_sheet_107000"},  // the words near their highest
      {110000, "scene_chequer_sheet_110000"},  // demo time 88000: the star rising
      {112000, "scene_chequer_sheet_112000"},  // the star at its deepest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    inheritShowState(0, 1);
    findScene(kChequerSheet)->render(c.localMs);
    expectNoGLError();
    expectFrameMatchesReference(c.reference, 8, 0.01);
  }
}

TEST_F(ChequerSheetScene, LampFollowsTheMatrixThePreviousFrameLeft) {
  inheritShowState(0, 1);
  findScene(kChequerSheet)->render(110000);
  const std::vector<unsigned char> plain = centreStrip();
  inheritShowState(-0.8f, 0.3f);
  findScene(kChequerSheet)->render(110000);
  EXPECT_NE(centreStrip(), plain);
  inheritShowState(0, 1);
  findScene(kChequerSheet)->render(110000);
  EXPECT_EQ(centreStrip(), plain);
}

}  // namespace
