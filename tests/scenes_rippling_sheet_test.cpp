// The rippling sheet's heights and the disc image's colour shift.
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/image_texture.h"
#include "gfx/mesh.h"
#include "scenes/rippling_sheet.h"

namespace {

std::uint32_t pixelWord(int r, int g, int b) {
  return 0xFF000000u | static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(r);
}

// The sheet at three local times, worked by hand. Column j's wave is 6.75 cos(0.0015 t + j d)
// with d = (8 |sin(0.00002 t)| + 12) * 0.011111111; row h's wave is 6.5 sin(0.002 t + h g)
// with g = (18 |sin(0.0005 t)| + 15) * 0.011111111; a vertex's height is its row's wave plus
// its column's wave, 24 units down. Angles in radians, rounded to 6 places, waves to 5.
struct RippleCase {
  double t;             // local time, ms
  float columnWave[3];  // columns 0, 17 and 89, units
  float height[3][3];   // rows 0, 44 and 89 by columns 0, 17 and 89, units
};
constexpr int kRippleColumns[3] = {0, 17, 89};
constexpr int kRippleRows[3] = {0, 44, 89};
const RippleCase kRippleCases[] = {
    // t = 0: d = 12 * 0.011111111 = 0.133333, g = 15 * 0.011111111 = 0.166667.
    // Columns: 6.75 cos 0 = 6.75; cos(17 d = 2.266667) = -0.641054, wave -4.32711;
    //          cos(89 d = 11.866667) = 0.765033, wave 5.16397.
    // Rows: 6.5 sin 0 = 0; sin(44 g = 7.333333) = 0.867497, wave 5.63873;
    //       sin(89 g = 14.833333) = 0.767306, wave 4.98749.
    {0.0,
     {6.75f, -4.32711f, 5.16397f},
     {{-17.25f, -28.32711f, -18.83603f},       // 0 + column wave - 24
      {-11.61127f, -22.68838f, -13.19730f},    // 5.63873 + column wave - 24
      {-12.26251f, -23.33962f, -13.84854f}}},  // 4.98749 + column wave - 24
    // t = 7000: sin 0.14 = 0.139543, d = (1.116345 + 12) * 0.011111111 = 0.145737;
    //           |sin 3.5| = 0.350783, g = (6.314098 + 15) * 0.011111111 = 0.236823.
    // Columns: cos(10.5) = -0.475537, wave -3.20987; cos(10.5 + 17 d = 12.977532) = 0.916657,
    //          wave 6.18744; cos(10.5 + 89 d = 23.470608) = -0.091210, wave -0.61567.
    // Rows: sin(14) = 0.990607, wave 6.43895; sin(14 + 44 g = 24.420226) = -0.653739,
    //       wave -4.24931; sin(14 + 89 g = 35.077275) = -0.496668, wave -3.22834.
    {7000.0,
     {-3.20987f, 6.18744f, -0.61567f},
     {{-20.77092f, -11.37361f, -18.17672f},    // 6.43895 + column wave - 24
      {-31.45918f, -22.06187f, -28.86498f},    // -4.24931 + column wave - 24
      {-30.43821f, -21.04090f, -27.84401f}}},  // -3.22834 + column wave - 24
    // t = 18000: sin 0.36 = 0.352274, d = (2.818194 + 12) * 0.011111111 = 0.164647;
    //            sin 9 = 0.412118, g = (7.418133 + 15) * 0.011111111 = 0.249090.
    // Columns: cos(27) = -0.292139, wave -1.97194; cos(27 + 17 d = 29.798992) = -0.046122,
    //          wave -0.31132; cos(27 + 89 d = 41.653547) = -0.687437, wave -4.64020.
    // Rows: sin(36) = -0.991779, wave -6.44656; sin(36 + 44 g = 46.959976) = 0.163181,
    //       wave 1.06068; sin(36 + 89 g = 58.169042) = 0.998771, wave 6.49201.
    {18000.0,
     {-1.97194f, -0.31132f, -4.64020f},
     {{-32.41850f, -30.75788f, -35.08676f},    // -6.44656 + column wave - 24
      {-24.91126f, -23.25064f, -27.57952f},    // 1.06068 + column wave - 24
      {-19.47993f, -17.81931f, -22.14819f}}},  // 6.49201 + column wave - 24
};

}  // namespace

TEST(RippleSheet, HeightsAreTwoGridWavesTwentyFourUnitsDown) {
  Mesh sheet{};
  buildPlaneMesh(sheet, kSheetSide, kSheetSide, 140.0f, 140.0f, 1.2f, 1.2f);
  const MeshVertex builtVertex = sheet.vertices[91];
  float columnWave[kSheetSide];
  for (const RippleCase& c : kRippleCases) {
    rippleSheet(c.t, columnWave, sheet);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(columnWave[kRippleColumns[i]], c.columnWave[i], 1e-4)
          << "t " << c.t << " column " << kRippleColumns[i];
    }
    for (int r = 0; r < 3; ++r) {
      for (int i = 0; i < 3; ++i) {
        const int row = kRippleRows[r], column = kRippleColumns[i];
        EXPECT_NEAR(sheet.vertices[row * kSheetSide + column].z, c.height[r][i], 1e-4)
            << "t " << c.t << " row " << row << " column " << column;
      }
    }
    for (int i = 0; i < sheet.vertexCount; ++i) {
      EXPECT_GE(sheet.vertices[i].z, -37.25f);
      EXPECT_LE(sheet.vertices[i].z, -10.75f);
    }
  }
  // Only heights and normals change.
  EXPECT_EQ(sheet.vertices[91].x, builtVertex.x);
  EXPECT_EQ(sheet.vertices[91].y, builtVertex.y);
  EXPECT_EQ(sheet.vertices[91].s, builtVertex.s);
  EXPECT_GT(sheet.vertices[91].nz, 0.0f) << "normals face the camera at +z";
  releaseMesh(sheet);
}

TEST(ShiftPixelColour, DiscColoursTurnPurpleLilacAndGrey) {
  struct Case {
    int in[3];   // R, G, B of the disc image
    int out[3];  // R, G, B after the shift; alpha ends 0
  };
  const Case cases[] = {
      {{87, 108, 154}, {124, 81, 144}},    // slate field: purple ground
      {{148, 175, 221}, {185, 141, 211}},  // light-blue ring: lilac band
      {{255, 255, 255}, {245, 245, 245}},  // white disc
      {{41, 41, 41}, {31, 31, 31}},        // dark-grey outline
  };
  for (const Case& c : cases) {
    CarriedColour carried{0.0, 0.0, 0.0};
    const std::uint32_t word =
        shiftPixelColour(pixelWord(c.in[0], c.in[1], c.in[2]), 300.0, 0.0, -10.0, carried);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(static_cast<int>(word >> (8 * k) & 0xFF), c.out[k], 2)
          << "colour (" << c.in[0] << ", " << c.in[1] << ", " << c.in[2] << ") byte " << k;
    }
    EXPECT_EQ(word >> 24, 0u);
  }
}

TEST(ShiftPixelColour, HueShiftedToExactly360StillYieldsAColour) {
  // Read as 0x00RRGGBB, bytes R = 255, B = 0 are a pure blue: hue 240, and 240 + 120 = 360.
  CarriedColour carried{-1.0, -1.0, -1.0};
  const std::uint32_t word = shiftPixelColour(pixelWord(255, 0, 0), 120.0, 0.0, 0.0, carried);
  EXPECT_EQ(word & 0x00FFFFFFu, 0x00FF0000u) << "hue 0: red, which lands in the B byte";
  EXPECT_EQ(carried.r, 255.0);
}
