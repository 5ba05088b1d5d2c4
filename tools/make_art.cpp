// make_art: draws the show's seven images and its font strip and writes them in their raw
// embedded forms; optionally writes PNG previews of every asset.
//
//   usage: make_art OUTDIR [PREVIEWDIR]
//
//   OUTDIR      receives blue_tiles.bin, pink_frame.bin, star.bin, disc.bin,
//               octagon_tiles.bin (256 x 256 palette form: 768 palette bytes, then one
//               index byte per pixel, first row first), rounded_square.bin (64 x 64 grey
//               form: one byte per pixel), star_outline.bin (120 x 88 palette form) and
//               font_strip.bin (604 x 36 bytes: bit 7 the glyph mask, bits 0-6 the grey g,
//               brightness g * 2 + 1).
//   PREVIEWDIR  receives one PNG per asset plus a text specimen and an emboss specimen.
//
// Everything is drawn from plain geometry (polygons, rounded boxes, circles, stroked
// skeletons) by supersampling: every pixel is sampled 4 x 4 times and takes the mean of the
// flat colours its samples hit, so edges are anti-aliased with exact mixtures of the flat
// colours, and the flat colours themselves stay exact palette entries. The output depends
// on nothing but this file: running it twice gives the same bytes.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/text.h"

namespace {

// ---------------------------------------------------------------------------------------
// Colours and images

struct Rgb {
  uint8_t r, g, b;
};

bool operator<(Rgb a, Rgb b) {
  return (a.r << 16 | a.g << 8 | a.b) < (b.r << 16 | b.g << 8 | b.b);
}
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// An RGB picture, first row first (the first stored row of the asset).
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
};

// Samples per pixel along each axis; a pixel's colour is the mean of its 16 samples.
constexpr int kSamples = 4;

// Paints a picture from a function that names the flat colour (an index into inks) at a
// point (x to the right, y down, in pixels; pixel (i, j) covers [i, i+1) x [j, j+1)).
Picture paint(int width, int height, const std::vector<Rgb>& inks,
              const std::function<int(double, double)>& inkAt) {
  Picture picture{width, height, std::vector<Rgb>(size_t(width) * height)};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      int sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgb ink = inks[inkAt(i + (sx + 0.5) / kSamples, j + (sy + 0.5) / kSamples)];
          sum[0] += ink.r;
          sum[1] += ink.g;
          sum[2] += ink.b;
        }
      }
      const int n = kSamples * kSamples;
      picture.pixels[size_t(j) * width + i] =
          Rgb{uint8_t((sum[0] + n / 2) / n), uint8_t((sum[1] + n / 2) / n),
              uint8_t((sum[2] + n / 2) / n)};
    }
  }
  return picture;
}

// The palette form: the given flat colours take entries 0, 1, ... in order, every other
// colour of the picture follows in the order it first appears (row by row); unused entries
// stay black. Fails if the picture holds more than 256 colours.
std::vector<uint8_t> encodePaletteForm(const Picture& picture, const std::vector<Rgb>& inks) {
  std::vector<Rgb> palette = inks;
  std::map<Rgb, int> indexOf;
  for (size_t k = 0; k < palette.size(); ++k) indexOf.emplace(palette[k], int(k));
  std::vector<uint8_t> indices;
  indices.reserve(picture.pixels.size());
  for (Rgb colour : picture.pixels) {
    auto found = indexOf.find(colour);
    if (found == indexOf.end()) {
      found = indexOf.emplace(colour, int(palette.size())).first;
      palette.push_back(colour);
    }
    indices.push_back(uint8_t(found->second));
  }
  if (palette.size() > 256) {
    std::fprintf(stderr, "make_art: %zu colours do not fit a palette\n", palette.size());
    std::exit(1);
  }
  std::vector<uint8_t> bytes(768, 0);
  for (size_t k = 0; k < palette.size(); ++k) {
    bytes[3 * k] = palette[k].r;
    bytes[3 * k + 1] = palette[k].g;
    bytes[3 * k + 2] = palette[k].b;
  }
  bytes.insert(bytes.end(), indices.begin(), indices.end());
  return bytes;
}

// The grey form: one byte per pixel, the red byte of each (grey) pixel.
std::vector<uint8_t> encodeGreyForm(const Picture& picture) {
  std::vector<uint8_t> bytes;
  for (Rgb colour : picture.pixels) bytes.push_back(colour.r);
  return bytes;
}

// ---------------------------------------------------------------------------------------
// Geometry: points are (x, y) in pixels, y down.

struct Point {
  double x, y;
};

constexpr double kPi = 3.14159265358979323846;

double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool insidePolygon(Point p, const std::vector<Point>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

double distanceToOutline(Point p, const std::vector<Point>& polygon) {
  double best = 1e9;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    best = std::min(best, distanceToSegment(p, polygon[j], polygon[i]));
  }
  return best;
}

// Signed distance to a polygon's outline: negative inside.
double signedDistance(Point p, const std::vector<Point>& polygon) {
  const double d = distanceToOutline(p, polygon);
  return insidePolygon(p, polygon) ? -d : d;
}

// A five-pointed star with its single point down (toward higher y): outer radius, inner
// radius as a share of it, centre, and a horizontal stretch.
std::vector<Point> starPointDown(Point centre, double outerRadius, double stretchX) {
  const double innerRadius = outerRadius * std::sin(18 * kPi / 180) / std::sin(54 * kPi / 180);
  std::vector<Point> polygon;
  for (int k = 0; k < 10; ++k) {
    const double angle = (90.0 + 36.0 * k) * kPi / 180;  // 90 degrees points down
    const double radius = k % 2 == 0 ? outerRadius : innerRadius;
    polygon.push_back(Point{centre.x + stretchX * radius * std::cos(angle),
                            centre.y + radius * std::sin(angle)});
  }
  return polygon;
}

// Signed distance to an axis-aligned box with rounded corners: centre, half size, corner
// radius. Negative inside.
double roundedBoxDistance(Point p, Point centre, double half, double radius) {
  const double qx = std::abs(p.x - centre.x) - (half - radius);
  const double qy = std::abs(p.y - centre.y) - (half - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Signed distance (exact inside, close outside) to a regular octagon with flat sides facing
// the axes: centre and apothem (half the flat-to-flat width).
double octagonDistance(Point p, Point centre, double apothem) {
  const double ax = std::abs(p.x - centre.x), ay = std::abs(p.y - centre.y);
  return std::max({ax - apothem, ay - apothem, (ax + ay) / std::sqrt(2.0) - apothem});
}

// ---------------------------------------------------------------------------------------
// The seven images. Each returns its picture and names its flat colours (palette order).

struct Image {
  const char* name;     // asset file name
  bool paletteForm;     // palette form (true) or grey form (false)
  std::vector<Rgb> inks;
  Picture picture;
};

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

// ---------------------------------------------------------------------------------------
// The font strip: 29 glyphs (a-z . ! ?) drawn as stroked skeletons. Every point of a
// skeleton carries a weight: the pixel is white within the weight's body radius of it and
// dark out to its mask radius; the mask is where at least half a pixel lies within the mask
// radius of some stroke.
//
// The strokes are light enough for the 20-row x-height to keep every counter and opening
// at least 3 pixels of dark across, which the smallest captions (1.7 x 1.3 screen pixels a
// strip pixel) still show as a gap. Where strokes stack closely (the bar of "e", the spine
// of "s", the bar of "f" under its hook), the middle stroke is thinner.

constexpr int kStripWidth = 604, kStripHeight = 36;

// Half widths of a stroke, pixels: white out to body, dark outline from there to mask.
struct Weight {
  double body, mask;
};
constexpr Weight kRegular = {1.8, 3.4};    // every stroke unless named otherwise
constexpr Weight kThin = {1.15, 2.75};     // bars and spines stacked between strokes
constexpr Weight kWideRim = {1.8, 3.95};   // "i": a wider dark rim reaching its 9 columns
constexpr Weight kDotWeight = {1.65, 3.4};  // the dots of "i" and "j"
constexpr Weight kBigDot = {2.4, 4.1};     // full stops: bolder than a stroke

// Vertical metrics of the skeletons (rows, y down): the lettering's ink spans rows 3-32.
constexpr double kAscender = 3.0 + kRegular.mask + 0.1;    // top of b d f h k l, ! ?
constexpr double kXHeight = 8.5 + kRegular.mask;           // top of the small letters
constexpr double kBaseline = 27.5 - kRegular.mask;         // bottom of the small letters
constexpr double kDescender = 33.0 - kRegular.mask - 0.1;  // bottom of g j p q y
constexpr double kMiddle = (kXHeight + kBaseline) / 2;     // centre of the bowls
constexpr double kSide = kRegular.mask + 0.3;              // skeleton inset from each side

// One point of a stroke and the weight of the stroke there.
struct Node {
  double x, y;
  Weight weight;
};

// How far a point lies outside a stroke's body and outside its mask (negative inside).
struct Reach {
  double body, mask;
};

// A glyph's skeleton: polylines in glyph coordinates (x from 0 at the glyph's first column
// to its advance at the end of its last column, y in strip rows). Between two nodes the
// weight changes linearly.
struct Skeleton {
  std::vector<std::vector<Node>> strokes;

  void line(double x0, double y0, double x1, double y1, Weight weight = kRegular) {
    strokes.push_back({Node{x0, y0, weight}, Node{x1, y1, weight}});
  }
  void dot(double x, double y, Weight weight) { strokes.push_back({Node{x, y, weight}}); }
  // Elliptical arc from angle a0 to a1 (degrees; 0 right, 90 down, 270 up), in 2-degree
  // steps or finer; the weight runs from w0 at a0 to w1 at a1.
  void arc(double cx, double cy, double rx, double ry, double a0, double a1,
           Weight w0 = kRegular, Weight w1 = kRegular) {
      const int steps = std::max(2, int(std::ceil(std::abs(a1 - a0) / 2)));
    std::vector<Node> nodes;
    for (int k = 0; k <= steps; ++k) {
      const double f = double(k) / steps;
      const double a = (a0 + (a1 - a0) * f) * kPi / 180;
      nodes.push_back(Node{cx + rx * std::cos(a), cy + ry * std::sin(a),
                           Weight{w0.body + (w1.body - w0.body) * f,
                                  w0.mask + (w1.mask - w0.mask) * f}});
    }
    strokes.push_back(nodes);
  }

  Reach reach(Point p) const {
    Reach best{1e9, 1e9};
    auto take = [&](double d, Weight w) {
      best.body = std::min(best.body, d - w.body);
      best.mask = std::min(best.mask, d - w.mask);
    };
    for (const auto& stroke : strokes) {
      if (stroke.size() == 1) {
        take(std::hypot(p.x - stroke[0].x, p.y - stroke[0].y), stroke[0].weight);
      }
      for (size_t k = 1; k < stroke.size(); ++k) {
        const Node a = stroke[k - 1], b = stroke[k];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double lengthSquared = dx * dx + dy * dy;
        double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
        t = std::clamp(t, 0.0, 1.0);
        take(std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)),
             Weight{a.weight.body + (b.weight.body - a.weight.body) * t,
                    a.weight.mask + (b.weight.mask - a.weight.mask) * t});
      }
    }
    return best;
  }
};

// The strokes of one glyph of the given advance (width in pixels).
Skeleton glyphSkeleton(char character, double width) {
  Skeleton s;
  const double left = kSide, right = width - kSide, centre = width / 2;
  const double rx = (right - left) / 2, ry = (kBaseline - kXHeight) / 2;
  const double bowlX = (left + right) / 2;
  const double archDepth = 5.0;  // how far an arch's round part reaches down from the top
  switch (character) {
    case 'a':
      s.arc(bowlX, kMiddle, rx, ry, 0, 360);
      s.line(right, kXHeight, right, kBaseline);
      break;
    case 'b':
      s.line(left, kAscender, left, kBaseline);
      s.arc(bowlX, kMiddle, rx, ry, 0, 360);
      break;
    case 'c': {
      // A wider bowl cut open on the right, so that both ends reach the last column.
      const double open = 48;  // degrees from the horizontal to each end
      const double wide = (right - left) / (1 + std::cos(open * kPi / 180));
      s.arc(left + wide, kMiddle, wide, ry, open, 360 - open);
      break;
    }
    case 'd':
      s.arc(bowlX, kMiddle, rx, ry, 0, 360);
      s.line(right, kAscender, right, kBaseline);
      break;
    case 'e': {
      // A thin bar just below the middle leaves the eye above it 3 rows of dark; the lower
      // arc stops early, so that the mouth under the bar stays wide.
      const double low = 0.15;
      const double a = std::asin(low / ry) * 180 / kPi;
      s.line(left, kMiddle + low, right, kMiddle + low, kThin);
      s.arc(bowlX, kMiddle, rx, ry, 68, 360 + a);
      break;
    }
    case 'f': {
      const double stem = left + 0.3, hook = 2.8;
      s.arc(stem + hook, kAscender + hook, hook, hook, 180, 285);
      s.line(stem, kAscender + hook, stem, kBaseline);
      // A thin bar a little below the x-height keeps 3 rows of dark under the hook, and
      // reaches the last column.
      const double bar = kXHeight + 0.7, barEnd = width - kThin.mask - 0.3;
      s.line(left, bar, barEnd, bar, kThin);
      break;
    }
    case 'g': {
      // The bowl sits a little high so that the hook below it stays apart.
      const double bowlRy = ry - 0.6, bowlY = kXHeight + bowlRy;
      s.arc(bowlX, bowlY, rx, bowlRy, 0, 360);
      s.line(right, kXHeight, right, kDescender - 3.0);
      s.arc(bowlX, kDescender - 3.0, rx, 3.0, 0, 145);
      break;
    }
    case 'h':
      s.line(left, kAscender, left, kBaseline);
      s.arc(bowlX, kXHeight + archDepth, rx, archDepth, 180, 360);
      s.line(right, kXHeight + archDepth, right, kBaseline);
      break;
    case 'i':
      // The stem starts a row low and the dot is small, keeping 3 rows of dark between.
      s.line(centre, kXHeight + 1.0, centre, kBaseline, kWideRim);
      s.dot(centre, 3.0 + kDotWeight.mask + 0.1, kDotWeight);
      break;
    case 'j': {
      const double stem = right;
      const double hookX = 2.9;
      s.line(stem, kXHeight + 1.0, stem, kDescender - 3.0);
      s.arc(stem - hookX, kDescender - 3.0, hookX, 3.0, 0, 100);
      s.dot(stem, 3.0 + kDotWeight.mask + 0.1, kDotWeight);
      break;
    }
    case 'k': {
      const double joinY = kMiddle + 1.5;
      s.line(left, kAscender, left, kBaseline);
      s.line(right, kXHeight, left + 0.5, joinY);
      s.line(left + 4.2, kMiddle - 0.3, right, kBaseline);
      break;
    }
    case 'l':
      s.line(centre, kAscender, centre, kBaseline);
      break;
    case 'm': {
      const double middle = (left + right) / 2;
      const double half = (middle - left) / 2;
      s.line(left, kXHeight, left, kBaseline);
      s.arc(left + half, kXHeight + archDepth, half, archDepth, 180, 360);
      s.line(middle, kXHeight + archDepth, middle, kBaseline);
      s.arc(middle + half, kXHeight + archDepth, half, archDepth, 180, 360);
      s.line(right, kXHeight + archDepth, right, kBaseline);
      break;
    }
    case 'n':
      s.line(left, kXHeight, left, kBaseline);
      s.arc(bowlX, kXHeight + archDepth, rx, archDepth, 180, 360);
      s.line(right, kXHeight + archDepth, right, kBaseline);
      break;
    case 'o':
      s.arc(bowlX, kMiddle, rx, ry, 0, 360);
      break;
    case 'p':
      s.line(left, kXHeight, left, kDescender);
      s.arc(bowlX, kMiddle, rx, ry, 0, 360);
      break;
    case 'q':
      s.arc(bowlX, kMiddle, rx, ry, 0, 360);
      s.line(right, kXHeight, right, kDescender);
      break;
    case 'r':
      s.line(left, kXHeight, left, kBaseline);
      s.arc(right, kXHeight + 3.6, right - left, 3.6, 180, 275);
      break;
    case 's': {
      // Two half bowls joined by a thin slanting spine; the ends stop well short of it.
      const double bowl = ry / 2, topY = kXHeight + bowl, bottomY = kBaseline - bowl;
      const double join = 150;  // where the spine leaves the upper bowl, degrees
      const double jx = rx * std::cos(join * kPi / 180), jy = bowl * std::sin(join * kPi / 180);
      s.arc(bowlX, topY, rx, bowl, 318, join);
      s.line(bowlX + jx, topY + jy, bowlX - jx, bottomY - jy, kThin);
      s.arc(bowlX, bottomY, rx, bowl, join + 180, 498);
      break;
    }
    case 't': {
      const double stem = left + 0.3, hook = right - stem;
      s.line(stem, kAscender + 1.5, stem, kBaseline - hook);
      s.arc(right, kBaseline - hook, hook, hook, 180, 90);
      s.line(left, kXHeight, right, kXHeight);
      break;
    }
    case 'u':
      s.line(left, kXHeight, left, kBaseline - archDepth);
      s.arc(bowlX, kBaseline - archDepth, rx, archDepth, 180, 0);
      s.line(right, kXHeight, right, kBaseline);
      break;
    case 'v':
      s.line(left, kXHeight, centre, kBaseline);
      s.line(centre, kBaseline, right, kXHeight);
      break;
    case 'w': {
      const double quarter = (right - left) / 4;
      s.line(left, kXHeight, left + quarter, kBaseline);
      s.line(left + quarter, kBaseline, centre, kXHeight + 2.5);
      s.line(centre, kXHeight + 2.5, right - quarter, kBaseline);
      s.line(right - quarter, kBaseline, right, kXHeight);
      break;
    }
    case 'x':
      s.line(left, kXHeight, right, kBaseline);
      s.line(right, kXHeight, left, kBaseline);
      break;
    case 'y': {
      const double reach = (kDescender - kXHeight) / (kBaseline - kXHeight);
      s.line(left, kXHeight, centre, kBaseline);
      s.line(right, kXHeight, right + (centre - right) * reach, kDescender);
      break;
    }
    case 'z':
      s.line(left, kXHeight, right, kXHeight);
      s.line(right, kXHeight, left, kBaseline);
      s.line(left, kBaseline, right, kBaseline);
      break;
    case '.':
      s.dot(centre, kBaseline, kBigDot);
      break;
    case '!':
      s.line(centre, kAscender, centre, kBaseline - 7.0);
      s.dot(centre, kBaseline, kBigDot);
      break;
    case '?': {
      const double hookY = kAscender + 4.6;
      const double endX = bowlX + rx * 0.5, endY = hookY + 4.6 * 0.866;
      s.arc(bowlX, hookY, rx, 4.6, 195, 420);
      s.line(endX, endY, centre, endY + 2.2);
      s.line(centre, endY + 2.2, centre, kBaseline - 6.8);
      s.dot(centre, kBaseline, kBigDot);
      break;
    }
    default:
      break;
  }
  return s;
}

// The mask bit and grey level of one pixel of a glyph (column k of the glyph, strip row),
// or 0 where less than half the pixel lies inside the mask.
uint8_t glyphByte(const Skeleton& skeleton, int k, int row) {
  const int samples = kSamples * kSamples;
  int inMask = 0, inBody = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      const Reach r =
          skeleton.reach(Point{k + (sx + 0.5) / kSamples, row + (sy + 0.5) / kSamples});
      inMask += r.mask <= 0 ? 1 : 0;
      inBody += r.body <= 0 ? 1 : 0;
    }
  }
  if (2 * inMask < samples) return 0;
  const int grey = (127 * inBody + samples / 2) / samples;  // 0 dark .. 127 white
  return uint8_t(0x80 | grey);
}

std::vector<uint8_t> makeFontStrip() {
  std::vector<uint8_t> strip(size_t(kStripWidth) * kStripHeight, 0);
  for (int n = 0; n < kGlyphCount; ++n) {
    const GlyphColumns glyph = glyphColumns(n);
    const int advance = glyph.last - glyph.first + 1;
    const Skeleton skeleton = glyphSkeleton(glyphCharacter(n), advance);
    // The lettering must stay inside its columns and rows 3-32: a stroke that would
    // reach beyond them is a drawing mistake, not something to cut off silently.
    for (int row = 0; row < kStripHeight; ++row) {
      for (int k = -2; k < advance + 2; ++k) {
        const bool inside = row >= 3 && row <= 32 && k >= 0 && k < advance;
        if (!inside && glyphByte(skeleton, k, row) != 0) {
          std::fprintf(stderr, "make_art: glyph '%c' reaches column %d, row %d\n",
                       glyphCharacter(n), k, row);
          std::exit(1);
        }
      }
    }
    for (int row = 3; row <= 32; ++row) {
      for (int k = 0; k < advance; ++k) {
        strip[size_t(row) * kStripWidth + glyph.first + k] = glyphByte(skeleton, k, row);
      }
    }
  }
  return strip;
}

// ---------------------------------------------------------------------------------------
// Writing

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

bool writePng(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr) != 0;
}

Picture enlarge(const Picture& picture, int factor) {
  Picture big{picture.width * factor, picture.height * factor, {}};
  big.pixels.resize(size_t(big.width) * big.height);
  for (int j = 0; j < big.height; ++j) {
    for (int i = 0; i < big.width; ++i) {
      big.pixels[size_t(j) * big.width + i] =
          picture.pixels[size_t(j / factor) * picture.width + i / factor];
    }
  }
  return big;
}

// ---------------------------------------------------------------------------------------
// Previews of the font: the strip itself, captions written with it the way the show
// writes them (brightness in the colour, the mask blurred three times as alpha, glyph
// boxes added with saturation), and a shaded relief of two words.

struct Rgba {
  int r, g, b, a;
};

void blurInPlace(std::vector<Rgba>& pixels, int width, int height) {
  for (int y = 1; y < height - 1; ++y) {
    for (int x = 1; x < width - 1; ++x) {
      Rgba& p = pixels[size_t(y) * width + x];
      const Rgba &l = pixels[size_t(y) * width + x - 1], &r = pixels[size_t(y) * width + x + 1];
      const Rgba &u = pixels[size_t(y - 1) * width + x], &d = pixels[size_t(y + 1) * width + x];
      p = Rgba{(p.r + l.r + r.r + u.r + d.r) / 5, (p.g + l.g + r.g + u.g + d.g) / 5,
               (p.b + l.b + r.b + u.b + d.b) / 5, 0};
    }
  }
}

std::vector<Rgba> fontImage(const std::vector<uint8_t>& strip) {
  std::vector<Rgba> image(strip.size()), mask(strip.size());
  for (size_t n = 0; n < strip.size(); ++n) {
    const int level = (strip[n] & 0x7F) * 2 + 1;
    const int m = (strip[n] & 0x80) ? 255 : 0;
    image[n] = Rgba{level, level, level, 0};
    mask[n] = Rgba{m, m, m, 0};
  }
  for (int pass = 0; pass < 3; ++pass) blurInPlace(mask, kStripWidth, kStripHeight);
  for (size_t n = 0; n < strip.size(); ++n) image[n].a = mask[n].r;
  return image;
}

// Adds text into a buffer; returns its width. Unknown characters are skipped.
int writeText(const std::vector<Rgba>& font, const char* text, std::vector<Rgba>& target,
              int width, int x, int y) {
  int pen = 0;
  for (const char* c = text; *c; ++c) {
    if (*c == ' ') {
      pen += 10;
      continue;
    }
    for (int n = 0; n < kGlyphCount; ++n) {
      if (glyphCharacter(n) != *c) continue;
      const GlyphColumns glyph = glyphColumns(n);
      for (int row = 0; row < kStripHeight; ++row) {
        for (int k = 0; k <= glyph.last - glyph.first + 3; ++k) {
          const Rgba& f = font[size_t(row) * kStripWidth + glyph.first - 2 + k];
          Rgba& t = target[size_t(y + row) * width + x + pen + k];
          t = Rgba{std::min(255, t.r + f.r), std::min(255, t.g + f.g), std::min(255, t.b + f.b),
                   std::min(255, t.a + f.a)};
        }
      }
      pen += glyph.last - glyph.first + 1;
    }
  }
  return pen;
}

Picture stripPreview(const std::vector<uint8_t>& strip) {
  Picture picture{kStripWidth, kStripHeight, {}};
  for (uint8_t b : strip) {
    const uint8_t level = uint8_t((b & 0x7F) * 2 + 1);
    picture.pixels.push_back((b & 0x80) ? Rgb{level, level, level} : Rgb{40, 70, 120});
  }
  return enlarge(picture, 3);
}

Picture captionPreview(const std::vector<uint8_t>& strip) {
  const char* lines[] = {
      "are we",       "loading?",      "break.",          "end of",
      "rivad..",      "zorb..",        "..in the mix",    "glimmerwave",
      "twinkle twinkle little pimp",   "shake ya nuts",   "vector massage",
      "velvet signal bakers",          "audio",           " tuv",
      "visuals",      " nilo",         "would you?",      "the sugar tunnel",
      "your fav kids in town!",        "abcdefghijklm",   "nopqrstuvwxyz .!?",
  };
  const int count = int(sizeof lines / sizeof lines[0]);
  const int width = 420, lineHeight = 30, height = count * lineHeight + 12;
  const std::vector<Rgba> font = fontImage(strip);
  std::vector<Rgba> text(size_t(width) * height, Rgba{0, 0, 0, 0});
  for (int n = 0; n < count; ++n) writeText(font, lines[n], text, width, 6, n * lineHeight);
  Picture picture{width, height, {}};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      // Over a backdrop of two shades of blue, the way a caption lies over a scene.
      const Rgba& t = text[size_t(j) * width + i];
      const int back = ((i / 24 + j / 24) % 2) ? 70 : 110;
      auto over = [&](int ink, int ground) { return uint8_t((ink * t.a + ground * (255 - t.a)) / 255); };
      picture.pixels.push_back(Rgb{over(t.r, back / 2), over(t.g, back - 10), over(t.b, back + 60)});
    }
  }
  return enlarge(picture, 2);
}

// The two words of the relief sheet, blurred once and lit from the upper left.
Picture reliefPreview(const std::vector<uint8_t>& strip) {
  const int width = 120, height = 88;
  const std::vector<Rgba> font = fontImage(strip);
  std::vector<Rgba> words(size_t(width) * height, Rgba{0, 0, 0, 0});
  writeText(font, "be my", words, width, 27, 16);
  writeText(font, "rivad", words, width, 29, 37);
  blurInPlace(words, width, height);
  Picture picture{width, height, {}};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      auto h = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return words[size_t(y) * width + x].r / 255.0 * 6.0;
      };
      const double nx = h(i - 1, j) - h(i + 1, j), ny = h(i, j - 1) - h(i, j + 1), nz = 2.0;
      const double light = (nx * -0.5 + ny * -0.5 + nz * 0.7) / std::sqrt(nx * nx + ny * ny + nz * nz);
      const bool check = ((i / 20) + (j / 20)) % 2;
      const double shade = std::clamp(0.25 + 0.75 * light, 0.0, 1.0);
      const Rgb base = check ? Rgb{255, 255, 255} : Rgb{72, 159, 72};
      picture.pixels.push_back(
          Rgb{uint8_t(base.r * shade), uint8_t(base.g * shade), uint8_t(base.b * shade)});
    }
  }
  return enlarge(picture, 4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_art OUTDIR [PREVIEWDIR]\n");
    return 2;
  }
  const std::string outDir = argv[1];
  const std::string previewDir = argc > 2 ? argv[2] : "";
  bool ok = true;

  const Image images[] = {makeBlueTiles(),     makePinkFrame(),     makeStar(),
                          makeDisc(),          makeOctagonTiles(),  makeRoundedSquare(),
                          makeStarOutline()};
  for (const Image& image : images) {
    const std::vector<uint8_t> bytes = image.paletteForm
                                           ? encodePaletteForm(image.picture, image.inks)
                                           : encodeGreyForm(image.picture);
    ok = writeFile(outDir + "/" + image.name, bytes) && ok;
    if (!previewDir.empty()) {
      const std::string stem = std::string(image.name).substr(0, std::string(image.name).find('.'));
      const int factor = image.picture.width < 200 ? 4 : 2;
      ok = writePng(previewDir + "/" + stem + ".png", enlarge(image.picture, factor)) && ok;
    }
  }

  const std::vector<uint8_t> strip = makeFontStrip();
  ok = writeFile(outDir + "/font_strip.bin", strip) && ok;
  if (!previewDir.empty()) {
    ok = writePng(previewDir + "/font_strip.png", stripPreview(strip)) && ok;
    ok = writePng(previewDir + "/captions.png", captionPreview(strip)) && ok;
    ok = writePng(previewDir + "/relief.png", reliefPreview(strip)) && ok;
  }
  if (!ok) {
    std::fprintf(stderr, "make_art: could not write every file\n");
    return 1;
  }
  return 0;
}
