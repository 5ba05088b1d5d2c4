// The rippling sheet's heights and the disc image's colour shift.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "gfx/image_texture.h"
#include "gfx/mesh.h"
#include "scenes/rippling_sheet.h"

namespace {

std::uint32_t pixelWord(int r, int g, int b) {
  return 0xFF000000u | static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(r);
}

}  // namespace

TEST(RippleSheet, HeightsAreTwoGridWavesTwentyFourUnitsDown) {
  Mesh sheet{};
  buildPlaneMesh(sheet, kSheetSide, kSheetSide, 140.0f, 140.0f, 1.2f, 1.2f);
  const MeshVertex builtVertex = sheet.vertices[91];
  float columnWave[kSheetSide];
  for (double t : {0.0, 7000.0, 18000.0}) {
    rippleSheet(t, columnWave, sheet);
    const double columnStep = (8.0 * std::fabs(std::sin(0.00002 * t)) + 12.0) * 0.011111111;
    const double rowStep = (18.0 * std::fabs(std::sin(0.0005 * t)) + 15.0) * 0.011111111;
    for (int row : {0, 44, 89}) {
      for (int column : {0, 17, 89}) {
        const double expected = 6.5 * std::sin(0.002 * t + row * rowStep) +
                                6.75 * std::cos(0.0015 * t + column * columnStep) - 24.0;
        EXPECT_NEAR(sheet.vertices[row * kSheetSide + column].z, expected, 1e-4)
            << "t " << t << " row " << row << " column " << column;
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
