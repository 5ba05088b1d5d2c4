// The seven images: each a function naming its flat colours and where each one lies.
#include "images.h"

#include <cmath>

#include "shapes.h"

namespace {

// Four square tiles in a 2 x 2 checker between near-black lines, 3 pixels wide along the
// border (columns and rows 0-2 and 253-255) and 5 through the middle (126-130). Each tile's
// outermost ring of pixels is a shaded mix with the line colour, more tile at the top and
// left edge than at the bottom and right, like a slight bevel.
Image makeBlueTiles() {
  const std::vector<Rgb> inks = {
      {1, 2, 2},        // 0: lines
      {129, 192, 212},  // 1: light blue, top left and bottom right
      {48, 124, 162},   // 2: dark blue, top right and bottom left
  };
  // Tile spans along one axis: [start, end) in pixels; the ring pixels are only partly
  // covered (3/4 on the leading side, 1/4 on the trailing side).
  struct Span {
    double start, end;
  };
  const Span spans[2] = {{3.25, 125.25}, {131.25, 252.25}};
  auto spanOf = [&](double v) {
    for (int k = 0; k < 2; ++k) {
      if (v >= spans[k].start && v < spans[k].end) return k;
    }
    return -1;
  };
  Picture picture = paint(256, 256, inks, [&](double x, double y) {
    const int column = spanOf(x), row = spanOf(y);
    if (column < 0 || row < 0) return 0;
    return column == row ? 1 : 2;
  });
  return Image{"blue_tiles.bin", true, inks, picture};
}

// A magenta field with a centred pink rounded square (190 across, outlined thinly in dark
// brown) holding a white rounded square 140 across.
Image makePinkFrame() {
  const std::vector<Rgb> inks = {
      {162, 48, 107},   // 0: magenta field
      {212, 129, 179},  // 1: pink square
      {255, 255, 255},  // 2: white inner square
      {78, 38, 26},     // 3: dark brown outline
  };
  const Point centre{128, 128};
  Picture picture = paint(256, 256, inks, [&](double x, double y) {
    const Point p{x, y};
    if (roundedBoxDistance(p, centre, 70, 16) <= 0) return 2;
    const double outer = roundedBoxDistance(p, centre, 95, 22);
    if (outer <= -2.5) return 1;
    if (outer <= 0) return 3;
    return 0;
  });
  return Image{"pink_frame.bin", true, inks, picture};
}

// A red five-pointed star, single point down, over a black copy of itself grown by 7
// pixels and moved 4 down and 4 right: a thin black edge at the top left, a thick shadow
// at the bottom right; on a yellow-orange field.
Image makeStar() {
  const std::vector<Rgb> inks = {
      {255, 198, 43},  // 0: field
      {241, 0, 0},     // 1: star
      {0, 0, 0},       // 2: outline and shadow
  };
  const std::vector<Point> star = starPointDown(Point{124, 114.5}, 100, 1.0);
  const std::vector<Point> shadow = starPointDown(Point{128, 118.5}, 100, 1.0);
  Picture picture = paint(256, 256, inks, [&](double x, double y) {
    const Point p{x, y};
    if (insidePolygon(p, star)) return 1;
    if (signedDistance(p, shadow) <= 7) return 2;
    return 0;
  });
  return Image{"star.bin", true, inks, picture};
}

// A slate-blue field with a centred disc: a dark-grey rim 4 pixels wide (outer diameter
// 169), a light-blue band, and a white centre 120 across.
Image makeDisc() {
  const std::vector<Rgb> inks = {
      {87, 108, 154},   // 0: field
      {41, 41, 41},     // 1: rim
      {148, 175, 221},  // 2: band
      {255, 255, 255},  // 3: centre
  };
  Picture picture = paint(256, 256, inks, [&](double x, double y) {
    const double r = std::hypot(x - 128, y - 128);
    if (r <= 60) return 3;
    if (r <= 80.5) return 2;
    if (r <= 84.5) return 1;
    return 0;
  });
  return Image{"disc.bin", true, inks, picture};
}

// Four regular octagons (126 across, flat sides to the axes) in a 2 x 2 layout, each with
// a black outline 5 pixels thick; the tan ground shows as a thin cross through the middle
// and along the border, and as small diamonds where four octagons meet.
Image makeOctagonTiles() {
  const std::vector<Rgb> inks = {
      {189, 123, 90},   // 0: ground
      {109, 66, 52},    // 1: dark brown, top left and bottom right
      {182, 130, 104},  // 2: light brown, top right and bottom left
      {0, 0, 0},        // 3: outline
  };
  Picture picture = paint(256, 256, inks, [&](double x, double y) {
    const int column = x < 128 ? 0 : 1, row = y < 128 ? 0 : 1;
    const Point centre{64.0 + 128 * column, 64.0 + 128 * row};
    const double d = octagonDistance(Point{x, y}, centre, 62.6);
    if (d > 0) return 0;
    if (d > -5) return 3;
    return column == row ? 1 : 2;
  });
  return Image{"octagon_tiles.bin", true, inks, picture};
}

// A white square with rounded corners (radius 8) filling the 64 x 64 tile up to a black
// margin of exactly 2 pixels; only the corners are anti-aliased.
Image makeRoundedSquare() {
  const std::vector<Rgb> inks = {{0, 0, 0}, {255, 255, 255}};
  Picture picture = paint(64, 64, inks, [&](double x, double y) {
    return roundedBoxDistance(Point{x, y}, Point{32, 32}, 30, 8) <= 0 ? 1 : 0;
  });
  return Image{"rounded_square.bin", false, inks, picture};
}

// The outline of a five-pointed star, single point down, stroked 5 pixels thick with round
// joins, in two colours only (a pixel is white when at least half of it is covered). It
// spans columns 25-92 and rows 18-76 of the 120 x 88 image.
Image makeStarOutline() {
  const std::vector<Rgb> inks = {{0, 0, 0}, {255, 255, 255}};
  const std::vector<Point> star = starPointDown(Point{59.0, 44.9}, 29.6, 1.12);
  const int samples = kSamples * kSamples;
  Picture picture{120, 88, std::vector<Rgb>(120 * 88, inks[0])};
  for (int j = 0; j < 88; ++j) {
    for (int i = 0; i < 120; ++i) {
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{i + (sx + 0.5) / kSamples, j + (sy + 0.5) / kSamples};
          covered += distanceToOutline(p, star) <= 2.5 ? 1 : 0;
        }
      }
      if (2 * covered >= samples) picture.pixels[size_t(j) * 120 + i] = inks[1];
    }
  }
  return Image{"star_outline.bin", true, inks, picture};
}

// Every image in asset order.
Image (*const kImageMakers[])() = {
    makeBlueTiles,      // blue_tiles.bin, 256 x 256 palette
    makePinkFrame,      // pink_frame.bin, 256 x 256 palette
    makeStar,           // star.bin, 256 x 256 palette
    makeDisc,           // disc.bin, 256 x 256 palette
    makeOctagonTiles,   // octagon_tiles.bin, 256 x 256 palette
    makeRoundedSquare,  // rounded_square.bin, 64 x 64 grey
    makeStarOutline,    // star_outline.bin, 120 x 88 palette, two colours
};

}  // namespace

std::vector<Image> drawImages() {
  std::vector<Image> images;
  for (auto make : kImageMakers) images.push_back(make());
  return images;
}
