// Plane geometry for drawing: points in pixels (x to the right, y down), distances to
// segments, polygons, rounded boxes and octagons. Signed distances are negative inside.
//
//   segmentParameter(p, a, b)        where along a..b (0 at a, 1 at b, clamped) the point
//                                    of the segment closest to p lies.
//   distanceToSegment(p, a, b)       distance from p to the segment a..b.
//   insidePolygon(p, polygon)        whether p lies inside (even-odd rule).
//   distanceToOutline(p, polygon)    distance from p to the nearest edge of the closed polygon.
//   signedDistance(p, polygon)       distanceToOutline, negative inside.
//   starPointDown(centre, r, sx)     a five-pointed star of outer radius r, its single point
//                                    toward higher y, stretched sideways by sx: 10 corners
//                                    alternating outer and inner, the inner radius fixed by
//                                    the straight edges of a regular star.
//   roundedBoxDistance(p, centre, half, radius)
//                                    signed distance to an axis-aligned square of half size
//                                    half with corners rounded to radius.
//   octagonDistance(p, centre, apothem)
//                                    signed distance (exact inside, close outside) to a
//                                    regular octagon with flat sides facing the axes and
//                                    apothem (half its flat-to-flat width).
#pragma once
#include <vector>

struct Point {
  double x, y;  // pixels; pixel (i, j) covers [i, i + 1) x [j, j + 1)
};

constexpr double kPi = 3.14159265358979323846;

double segmentParameter(Point p, Point a, Point b);
double distanceToSegment(Point p, Point a, Point b);
bool insidePolygon(Point p, const std::vector<Point>& polygon);
double distanceToOutline(Point p, const std::vector<Point>& polygon);
double signedDistance(Point p, const std::vector<Point>& polygon);
std::vector<Point> starPointDown(Point centre, double outerRadius, double stretchX);
double roundedBoxDistance(Point p, Point centre, double half, double radius);
double octagonDistance(Point p, Point centre, double apothem);
