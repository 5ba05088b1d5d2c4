// RGB <-> HSV conversion, including the hues whose conversion writes nothing.
#include <gtest/gtest.h>

#include "gfx/colour.h"

namespace {

struct HsvCase {
  double r, g, b;
  double h, s, v;
};

struct RgbCase {
  double h, s, v;
  double r, g, b;
};

}  // namespace

TEST(RgbToHsv, PrimariesGreysAndTies) {
  const HsvCase cases[] = {
      // r    g    b      h              s    v
      {0, 0, 0, kUndefinedHue, 0, 0},          // black
      {128, 128, 128, kUndefinedHue, 0, 128},  // grey
      {255, 0, 0, 0, 1, 255},
      {0, 255, 0, 120, 1, 255},
      {0, 0, 255, 240, 1, 255},
      {255, 0, 255, 300, 1, 255},  // r and b tie: r wins, negative hue wrapped
      {255, 255, 0, 60, 1, 255},   // r and g tie: r wins
      {0, 255, 255, 180, 1, 255},  // g and b tie: g wins
      {200, 100, 50, 20, 0.75, 200},
  };
  for (const HsvCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << ", " << c.g << ", " << c.b);
    double h = -1, s = -1, v = -1;
    rgbToHsv(c.r, c.g, c.b, h, s, v);
    EXPECT_DOUBLE_EQ(h, c.h);
    EXPECT_DOUBLE_EQ(s, c.s);
    EXPECT_DOUBLE_EQ(v, c.v);
  }
}

TEST(HsvToRgb, EverySectorAndHue360) {
  const RgbCase cases[] = {
      // h    s    v      r     g     b
      {0, 1, 1, 1, 0, 0},
      {360, 1, 1, 1, 0, 0},    // 360 counts as 0
      {30, 1, 1, 1, 0.5, 0},   // sector 0
      {90, 1, 1, 0.5, 1, 0},   // sector 1
      {150, 1, 1, 0, 1, 0.5},  // sector 2
      {210, 1, 1, 0, 0.5, 1},  // sector 3
      {270, 1, 1, 0.5, 0, 1},  // sector 4
      {330, 1, 1, 1, 0, 0.5},  // sector 5
      {20, 0.75, 200, 200, 100, 50},
      {123, 0, 77, 77, 77, 77},  // no saturation: grey, hue ignored
      {kUndefinedHue, 0, 9, 9, 9, 9},
  };
  for (const RgbCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "h " << c.h << " s " << c.s << " v " << c.v);
    double r = -1, g = -1, b = -1;
    hsvToRgb(c.h, c.s, c.v, r, g, b);
    EXPECT_NEAR(r, c.r, 1e-12);
    EXPECT_NEAR(g, c.g, 1e-12);
    EXPECT_NEAR(b, c.b, 1e-12);
  }
}

TEST(HsvToRgb, HueOutsideTheCircleLeavesOutputsUnchanged) {
  const double hues[] = {400, -6, 360.5, kUndefinedHue};
  for (double h : hues) {
    SCOPED_TRACE(h);
    double r = 11, g = 22, b = 33;  // the previous pixel's colour
    hsvToRgb(h, 0.5, 200, r, g, b);
    EXPECT_EQ(r, 11);
    EXPECT_EQ(g, 22);
    EXPECT_EQ(b, 33);
  }
}

TEST(HsvToRgb, RoundTripsRgbToHsv) {
  const double colours[][3] = {{12, 200, 99}, {255, 198, 43}, {48, 124, 162}, {1, 2, 2}};
  for (const auto& c : colours) {
    double h, s, v, r, g, b;
    rgbToHsv(c[0], c[1], c[2], h, s, v);
    hsvToRgb(h, s, v, r, g, b);
    EXPECT_NEAR(r, c[0], 1e-9);
    EXPECT_NEAR(g, c[1], 1e-9);
    EXPECT_NEAR(b, c[2], 1e-9);
  }
}
