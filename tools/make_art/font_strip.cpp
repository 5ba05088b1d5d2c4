// The font strip: the skeleton of every glyph, and the strip sampled from them.
#include "font_strip.h"

#include <algorithm>
#include <cmath>

#include "gfx/text.h"
#include "raster.h"
#include "shapes.h"

namespace {

// Half widths of a stroke, pixels: white out to body, dark outline from there to mask.
struct Weight {
  double body, mask;
};
constexpr Weight kRegular = {1.8, 3.4};     // every stroke unless named otherwise
constexpr Weight kThin = {1.15, 2.75};      // bars and spines stacked between strokes
constexpr Weight kWideRim = {1.8, 3.95};    // "i": a wider dark rim reaching its 9 columns
constexpr Weight kDotWeight = {1.65, 3.4};  // the dots of "i" and "j"
constexpr Weight kBigDot = {2.4, 4.1};      // full stops: bolder than a stroke
constexpr Weight kFigureDot = {2.2, 3.85};  // the colon's dots and the pause bars

// The rows a glyph may ink, inclusive; the rows above and below stay 0.
constexpr int kFirstInkRow = 3, kLastInkRow = 32;

// Vertical metrics of the skeletons (rows, y down): the lettering's ink spans rows 3-32.
constexpr double kAscender = 3.0 + kRegular.mask + 0.1;    // top of b d f h k l, ! ?
constexpr double kXHeight = 8.5 + kRegular.mask;           // top of the small letters
constexpr double kBaseline = 27.5 - kRegular.mask;         // bottom of the small letters
constexpr double kDescender = 33.0 - kRegular.mask - 0.1;  // bottom of g j p q y
constexpr double kMiddle = (kXHeight + kBaseline) / 2;     // centre of the bowls
constexpr double kSide = kRegular.mask + 0.3;              // skeleton inset from each side
// The figures and signs: thin strokes, so that their counters stay open in the narrower
// figures, standing from the ascender's top ink to the baseline's bottom ink.
constexpr double kFigureTop = 3.0 + kThin.mask + 0.1;
constexpr double kFigureBottom = 27.5 - kThin.mask;
constexpr double kFigureSide = kThin.mask + 0.3;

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
// weight changes linearly; a stroke of one node is a dot.
struct Skeleton {
  std::vector<std::vector<Node>> strokes;
};

void addLine(Skeleton& s, double x0, double y0, double x1, double y1, Weight weight = kRegular) {
  s.strokes.push_back({Node{x0, y0, weight}, Node{x1, y1, weight}});
}

void addDot(Skeleton& s, double x, double y, Weight weight) {
  s.strokes.push_back({Node{x, y, weight}});
}

// Elliptical arc from angle a0 to a1 (degrees; 0 right, 90 down, 270 up), in 2-degree steps
// or finer; the weight runs from w0 at a0 to w1 at a1.
void addArc(Skeleton& s, double cx, double cy, double rx, double ry, double a0, double a1,
            Weight w0 = kRegular, Weight w1 = kRegular) {
  const int steps = std::max(2, int(std::ceil(std::abs(a1 - a0) / 2)));
  std::vector<Node> nodes;
  for (int k = 0; k <= steps; ++k) {
    const double f = double(k) / steps;
    const double a = (a0 + (a1 - a0) * f) * kPi / 180;
    nodes.push_back(
        Node{cx + rx * std::cos(a), cy + ry * std::sin(a),
             Weight{w0.body + (w1.body - w0.body) * f, w0.mask + (w1.mask - w0.mask) * f}});
  }
  s.strokes.push_back(nodes);
}

// How far p lies outside the nearest body and the nearest mask of any stroke.
Reach reach(const Skeleton& s, Point p) {
  Reach best{1e9, 1e9};
  auto take = [&](double d, Weight w) {
    best.body = std::min(best.body, d - w.body);
    best.mask = std::min(best.mask, d - w.mask);
  };
  for (const auto& stroke : s.strokes) {
    if (stroke.size() == 1) {
      take(std::hypot(p.x - stroke[0].x, p.y - stroke[0].y), stroke[0].weight);
    }
    for (size_t k = 1; k < stroke.size(); ++k) {
      const Node a = stroke[k - 1], b = stroke[k];
      const Point from{a.x, a.y}, to{b.x, b.y};
      const double t = segmentParameter(p, from, to);
      take(distanceToSegment(p, from, to),
           Weight{a.weight.body + (b.weight.body - a.weight.body) * t,
                  a.weight.mask + (b.weight.mask - a.weight.mask) * t});
    }
  }
  return best;
}

// The dots and segments of s that may reach into the box from (x0, y0) to (x1, y1), each
// as a stroke of its own: one whose box, widened by its mask radius and a margin for
// rounding, misses the box leaves every point of it outside its mask, so reach over the
// rest says the same inside the box. Sampling a pixel from these alone makes the strips at
// 2 and 4 times the size quick to draw.
Skeleton nearBox(const Skeleton& s, double x0, double y0, double x1, double y1) {
  Skeleton near;
  auto meets = [&](double left, double top, double right, double bottom, double out) {
    return right + out >= x0 && left - out <= x1 && bottom + out >= y0 && top - out <= y1;
  };
  for (const auto& stroke : s.strokes) {
    if (stroke.size() == 1) {
      const Node d = stroke[0];
      if (meets(d.x, d.y, d.x, d.y, d.weight.mask + 0.01)) near.strokes.push_back(stroke);
    }
    for (size_t k = 1; k < stroke.size(); ++k) {
      const Node a = stroke[k - 1], b = stroke[k];
      if (meets(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y),
                std::max(a.weight.mask, b.weight.mask) + 0.01)) {
        near.strokes.push_back({a, b});
      }
    }
  }
  return near;
}

// The strokes of a figure or sign of the given advance: 0..9 and ":", "/", "%", "*" (a
// times sign), "|" (a bar of the pause mark); nothing for any other character.
void figureSkeleton(Skeleton& s, char character, double width) {
  const Weight w = kThin;
  const double left = kFigureSide, right = width - kFigureSide, cx = width / 2;
  const double top = kFigureTop, bottom = kFigureBottom, height = bottom - top;
  const double rx = (right - left) / 2, middle = (top + bottom) / 2;
  switch (character) {
    case '0': addArc(s, cx, middle, rx, height / 2, 0, 360, w, w); break;
    case '1':
      addLine(s, cx, top, cx, bottom, w);
      addLine(s, cx, top, cx - 4.0, top + 3.5, w);
      addLine(s, left, bottom, right, bottom, w);
      break;
    case '2': {
      const double r = height * 0.27;
      addArc(s, cx, top + r, rx, r, 195, 380, w, w);
      const double a = 20 * kPi / 180;
      addLine(s, cx + rx * std::cos(a), top + r + r * std::sin(a), left, bottom, w);
      addLine(s, left, bottom, right, bottom, w);
      break;
    }
    case '3': {
      const double upper = height * 0.24, lower = height * 0.26;
      addArc(s, cx, top + upper, rx * 0.9, upper, 200, 450, w, w);
      addLine(s, left, top + upper * 0.45, left + 0.6, top + upper * 0.6, w);
      addArc(s, cx, bottom - lower, rx, lower, 270, 520, w, w);
      break;
    }
    case '4': {
      const double bar = bottom - height * 0.3, stem = right - 2.5;
      addLine(s, left + 2.0, top, left, bar, w);
      addLine(s, left, bar, right, bar, w);
      addLine(s, stem, top + height * 0.3, stem, bottom, w);
      break;
    }
    case '5': {
      const double r = height * 0.3, knee = bottom - 2 * r;
      addLine(s, right, top, left, top, w);
      addLine(s, left, top, left, knee + 0.8, w);
      addArc(s, cx, bottom - r, rx, r, 215, 495, w, w);
      break;
    }
    case '6': {
      const double r = height * 0.29;
      addArc(s, cx, bottom - r, rx, r, 0, 360, w, w);
      addArc(s, right, bottom - r, right - left, bottom - r - top, 180, 262, w, w);
      break;
    }
    case '7':
      addLine(s, left, top, right, top, w);
      addLine(s, right, top, cx - 1.0, bottom, w);
      break;
    case '8': {
      const double upper = height * 0.235, lower = height - 2 * upper;
      addArc(s, cx, top + upper, rx * 0.85, upper, 0, 360, w, w);
      addArc(s, cx, bottom - lower / 2, rx, lower / 2, 0, 360, w, w);
      break;
    }
    case '9': {
      const double r = height * 0.29;
      addArc(s, cx, top + r, rx, r, 0, 360, w, w);
      addArc(s, left, top + r, right - left, bottom - top - r, 0, 82, w, w);
      break;
    }
    case ':':
      addDot(s, cx, kXHeight + 1.0, kFigureDot);
      addDot(s, cx, kBaseline, kFigureDot);
      break;
    case '/': addLine(s, left, bottom, right, top, w); break;
    case '%': {
      const double r = 3.6;
      addArc(s, left + r, top + r + 0.5, r, r + 0.5, 0, 360, w, w);
      addArc(s, right - r, bottom - r - 0.5, r, r + 0.5, 0, 360, w, w);
      addLine(s, left + 1.0, bottom, right - 1.0, top, w);
      break;
    }
    case '*':
      addLine(s, left, kXHeight + 0.5, right, kBaseline - 0.5, w);
      addLine(s, right, kXHeight + 0.5, left, kBaseline - 0.5, w);
      break;
    case '|':
      addLine(s, cx, 3.0 + kFigureDot.mask + 0.2, cx, 27.5 - kFigureDot.mask, kFigureDot);
      break;
    default: break;
  }
}

// The strokes of one glyph of the given advance (width in pixels).
Skeleton glyphSkeleton(char character, double width) {
  Skeleton s;
  const double left = kSide, right = width - kSide, centre = width / 2;
  const double rx = (right - left) / 2, ry = (kBaseline - kXHeight) / 2;
  const double bowlX = (left + right) / 2;
  const double archDepth = 5.0;  // how far an arch's round part reaches down from the top
  switch (character) {
    case 'a':
      addArc(s, bowlX, kMiddle, rx, ry, 0, 360);
      addLine(s, right, kXHeight, right, kBaseline);
      break;
    case 'b':
      addLine(s, left, kAscender, left, kBaseline);
      addArc(s, bowlX, kMiddle, rx, ry, 0, 360);
      break;
    case 'c': {
      // A wider bowl cut open on the right, so that both ends reach the last column.
      const double open = 48;  // degrees from the horizontal to each end
      const double wide = (right - left) / (1 + std::cos(open * kPi / 180));
      addArc(s, left + wide, kMiddle, wide, ry, open, 360 - open);
      break;
    }
    case 'd':
      addArc(s, bowlX, kMiddle, rx, ry, 0, 360);
      addLine(s, right, kAscender, right, kBaseline);
      break;
    case 'e': {
      // A thin bar just below the middle leaves the eye above it 3 rows of dark; the lower
      // arc stops early, so that the mouth under the bar stays wide.
      const double low = 0.15;
      const double a = std::asin(low / ry) * 180 / kPi;
      addLine(s, left, kMiddle + low, right, kMiddle + low, kThin);
      addArc(s, bowlX, kMiddle, rx, ry, 68, 360 + a);
      break;
    }
    case 'f': {
      const double stem = left + 0.3, hook = 2.8;
      addArc(s, stem + hook, kAscender + hook, hook, hook, 180, 285);
      addLine(s, stem, kAscender + hook, stem, kBaseline);
      // A thin bar a little below the x-height keeps 3 rows of dark under the hook, and
      // reaches the last column.
      const double bar = kXHeight + 0.7, barEnd = width - kThin.mask - 0.3;
      addLine(s, left, bar, barEnd, bar, kThin);
      break;
    }
    case 'g': {
      // The bowl sits a little high so that the hook below it stays apart.
      const double bowlRy = ry - 0.6, bowlY = kXHeight + bowlRy;
      addArc(s, bowlX, bowlY, rx, bowlRy, 0, 360);
      addLine(s, right, kXHeight, right, kDescender - 3.0);
      addArc(s, bowlX, kDescender - 3.0, rx, 3.0, 0, 145);
      break;
    }
    case 'h':
      addLine(s, left, kAscender, left, kBaseline);
      addArc(s, bowlX, kXHeight + archDepth, rx, archDepth, 180, 360);
      addLine(s, right, kXHeight + archDepth, right, kBaseline);
      break;
    case 'i':
      // The stem starts a row low and the dot is small, keeping 3 rows of dark between.
      addLine(s, centre, kXHeight + 1.0, centre, kBaseline, kWideRim);
      addDot(s, centre, 3.0 + kDotWeight.mask + 0.1, kDotWeight);
      break;
    case 'j': {
      const double stem = right;
      const double hookX = 2.9;
      addLine(s, stem, kXHeight + 1.0, stem, kDescender - 3.0);
      addArc(s, stem - hookX, kDescender - 3.0, hookX, 3.0, 0, 100);
      addDot(s, stem, 3.0 + kDotWeight.mask + 0.1, kDotWeight);
      break;
    }
    case 'k': {
      const double joinY = kMiddle + 1.5;
      addLine(s, left, kAscender, left, kBaseline);
      addLine(s, right, kXHeight, left + 0.5, joinY);
      addLine(s, left + 4.2, kMiddle - 0.3, right, kBaseline);
      break;
    }
    case 'l': addLine(s, centre, kAscender, centre, kBaseline); break;
    case 'm': {
      const double middle = (left + right) / 2;
      const double half = (middle - left) / 2;
      addLine(s, left, kXHeight, left, kBaseline);
      addArc(s, left + half, kXHeight + archDepth, half, archDepth, 180, 360);
      addLine(s, middle, kXHeight + archDepth, middle, kBaseline);
      addArc(s, middle + half, kXHeight + archDepth, half, archDepth, 180, 360);
      addLine(s, right, kXHeight + archDepth, right, kBaseline);
      break;
    }
    case 'n':
      addLine(s, left, kXHeight, left, kBaseline);
      addArc(s, bowlX, kXHeight + archDepth, rx, archDepth, 180, 360);
      addLine(s, right, kXHeight + archDepth, right, kBaseline);
      break;
    case 'o': addArc(s, bowlX, kMiddle, rx, ry, 0, 360); break;
    case 'p':
      addLine(s, left, kXHeight, left, kDescender);
      addArc(s, bowlX, kMiddle, rx, ry, 0, 360);
      break;
    case 'q':
      addArc(s, bowlX, kMiddle, rx, ry, 0, 360);
      addLine(s, right, kXHeight, right, kDescender);
      break;
    case 'r':
      addLine(s, left, kXHeight, left, kBaseline);
      addArc(s, right, kXHeight + 3.6, right - left, 3.6, 180, 275);
      break;
    case 's': {
      // Two half bowls joined by a thin slanting spine; the ends stop well short of it.
      const double bowl = ry / 2, topY = kXHeight + bowl, bottomY = kBaseline - bowl;
      const double join = 150;  // where the spine leaves the upper bowl, degrees
      const double jx = rx * std::cos(join * kPi / 180), jy = bowl * std::sin(join * kPi / 180);
      addArc(s, bowlX, topY, rx, bowl, 318, join);
      addLine(s, bowlX + jx, topY + jy, bowlX - jx, bottomY - jy, kThin);
      addArc(s, bowlX, bottomY, rx, bowl, join + 180, 498);
      break;
    }
    case 't': {
      const double stem = left + 0.3, hook = right - stem;
      addLine(s, stem, kAscender + 1.5, stem, kBaseline - hook);
      addArc(s, right, kBaseline - hook, hook, hook, 180, 90);
      addLine(s, left, kXHeight, right, kXHeight);
      break;
    }
    case 'u':
      addLine(s, left, kXHeight, left, kBaseline - archDepth);
      addArc(s, bowlX, kBaseline - archDepth, rx, archDepth, 180, 0);
      addLine(s, right, kXHeight, right, kBaseline);
      break;
    case 'v':
      addLine(s, left, kXHeight, centre, kBaseline);
      addLine(s, centre, kBaseline, right, kXHeight);
      break;
    case 'w': {
      const double quarter = (right - left) / 4;
      addLine(s, left, kXHeight, left + quarter, kBaseline);
      addLine(s, left + quarter, kBaseline, centre, kXHeight + 2.5);
      addLine(s, centre, kXHeight + 2.5, right - quarter, kBaseline);
      addLine(s, right - quarter, kBaseline, right, kXHeight);
      break;
    }
    case 'x':
      addLine(s, left, kXHeight, right, kBaseline);
      addLine(s, right, kXHeight, left, kBaseline);
      break;
    case 'y': {
      const double reach = (kDescender - kXHeight) / (kBaseline - kXHeight);
      addLine(s, left, kXHeight, centre, kBaseline);
      addLine(s, right, kXHeight, right + (centre - right) * reach, kDescender);
      break;
    }
    case 'z':
      addLine(s, left, kXHeight, right, kXHeight);
      addLine(s, right, kXHeight, left, kBaseline);
      addLine(s, left, kBaseline, right, kBaseline);
      break;
    case '.': addDot(s, centre, kBaseline, kBigDot); break;
    case '!':
      addLine(s, centre, kAscender, centre, kBaseline - 7.0);
      addDot(s, centre, kBaseline, kBigDot);
      break;
    case '?': {
      const double hookY = kAscender + 4.6;
      const double endX = bowlX + rx * 0.5, endY = hookY + 4.6 * 0.866;
      addArc(s, bowlX, hookY, rx, 4.6, 195, 420);
      addLine(s, endX, endY, centre, endY + 2.2);
      addLine(s, centre, endY + 2.2, centre, kBaseline - 6.8);
      addDot(s, centre, kBaseline, kBigDot);
      break;
    }
    default: figureSkeleton(s, character, width); break;
  }
  return s;
}

// The mask bit and grey level of one pixel of a glyph drawn at scale k (column of the glyph
// and strip row, both at scale k, so the pixel covers 1/k x 1/k of the skeleton's units), or
// 0 where less than half the pixel lies inside the mask.
uint8_t glyphByte(const Skeleton& skeleton, int k, int row, int scale) {
  const Skeleton near = nearBox(skeleton, double(k) / scale, double(row) / scale,
                                double(k + 1) / scale, double(row + 1) / scale);
  if (near.strokes.empty()) return 0;
  const int samples = kSamples * kSamples;
  int inMask = 0, inBody = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      const Reach r = reach(near, Point{(k + (sx + 0.5) / kSamples) / scale,
                                        (row + (sy + 0.5) / kSamples) / scale});
      inMask += r.mask <= 0 ? 1 : 0;
      inBody += r.body <= 0 ? 1 : 0;
    }
  }
  if (2 * inMask < samples) return 0;
  const int grey = (127 * inBody + samples / 2) / samples;  // 0 dark .. 127 white
  return uint8_t(0x80 | grey);
}

}  // namespace

bool drawFontStrip(std::vector<uint8_t>& strip, std::string& error, int scale) {
  const int width = kFontStripWidth * scale, height = kFontStripHeight * scale;
  const int firstInkRow = kFirstInkRow * scale, lastInkRow = kLastInkRow * scale + scale - 1;
  strip.assign(size_t(width) * height, 0);
  for (int n = 0; n < kGlyphCount; ++n) {
    const GlyphColumns glyph = glyphColumns(n, scale);
    const int advance = glyph.last - glyph.first + 1;
    const Skeleton skeleton = glyphSkeleton(glyphCharacter(n), double(advance) / scale);
    // Every row, and the two columns (at scale 1) either side that the neighbours' boxes
    // reach into.
    for (int row = 0; row < height; ++row) {
      for (int k = -2 * scale; k < advance + 2 * scale; ++k) {
        const bool inside = row >= firstInkRow && row <= lastInkRow && k >= 0 && k < advance;
        if (!inside && glyphByte(skeleton, k, row, scale) != 0) {
          error = std::string("glyph '") + glyphCharacter(n) + "' at scale " +
                  std::to_string(scale) + " reaches column " + std::to_string(k) + ", row " +
                  std::to_string(row);
          return false;
        }
      }
    }
    for (int row = firstInkRow; row <= lastInkRow; ++row) {
      for (int k = 0; k < advance; ++k) {
        strip[size_t(row) * width + glyph.first + k] = glyphByte(skeleton, k, row, scale);
      }
    }
  }
  return true;
}
