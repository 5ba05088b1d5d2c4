// Plane geometry for drawing: distances to segments, polygons, rounded boxes and octagons.
#include "shapes.h"

#include <algorithm>
#include <cmath>

double segmentParameter(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  // Projects p onto the line through a and b: for a (0, 0), b (10, 0) and p (4, 3) this is 40 /
  // 100 = 0.4. When a and b coincide, 0 avoids a division by zero.
  const double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
  return std::clamp(t, 0.0, 1.0);
}

double distanceToSegment(Point p, Point a, Point b) {
  const double t = segmentParameter(p, a, b);
  return std::hypot(p.x - (a.x + t * (b.x - a.x)), p.y - (a.y + t * (b.y - a.y)));
}

bool insidePolygon(Point p, const std::vector<Point>& polygon) {
  bool inside = false;
  // j trails i by one and starts at the last corner, so the closing edge is included.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i], b = polygon[j];
    // Counts the edges crossed by a ray from p toward higher x. The first test skips horizontal
    // edges, so the division never meets a zero, and counts a corner shared by two edges
    // consistently.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

double distanceToOutline(Point p, const std::vector<Point>& polygon) {
  // An empty polygon returns this starting value.
  double best = 1e9;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    best = std::min(best, distanceToSegment(p, polygon[j], polygon[i]));
  }
  return best;
}

double signedDistance(Point p, const std::vector<Point>& polygon) {
  const double d = distanceToOutline(p, polygon);
  return insidePolygon(p, polygon) ? -d : d;
}

std::vector<Point> starPointDown(Point centre, double outerRadius, double stretchX) {
  // The ratio is about 0.382, so an outer radius of 100 gives an inner one of 38.2.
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

double roundedBoxDistance(Point p, Point centre, double half, double radius) {
  // qx and qy measure from the inner square that remains after taking radius off each side, so
  // radius should not exceed half.
  const double qx = std::abs(p.x - centre.x) - (half - radius);
  const double qy = std::abs(p.y - centre.y) - (half - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  // With half 10 and radius 3, a point 11 right of the centre has qx 4 and qy -7, giving 4 + 0 - 3
  // = 1; the centre gives 0 - 7 - 3 = -10.
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double octagonDistance(Point p, Point centre, double apothem) {
  const double ax = std::abs(p.x - centre.x), ay = std::abs(p.y - centre.y);
  // The largest distance past a side decides. With apothem 10, offset (8, 8) is within both axis
  // sides but 16 / 1.414 - 10 = 1.3 beyond the diagonal one.
  return std::max({ax - apothem, ay - apothem, (ax + ay) / std::sqrt(2.0) - apothem});
}
