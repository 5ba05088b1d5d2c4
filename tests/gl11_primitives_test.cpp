// Immediate-mode primitives as triangles: which vertices make each triangle, in an order
// that keeps the primitive's winding, and what is dropped.
#include <gtest/gtest.h>

#include <vector>

#include "gl11/gl11.h"
#include "gl11/primitives.h"

TEST(Primitives, TrianglesOfEachMode) {
  struct Case {
    GLenum mode;
    int count;
    std::vector<int> corners;
  };
  const Case cases[] = {
      {GL_TRIANGLES, 6, {0, 1, 2, 3, 4, 5}},
      {GL_TRIANGLES, 5, {0, 1, 2}},  // an incomplete triangle is dropped
      {GL_QUADS, 8, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
      {GL_QUADS, 7, {0, 1, 2, 0, 2, 3}},
      {GL_QUADS, 3, {}},
      {GL_TRIANGLE_STRIP, 5, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
      {GL_TRIANGLE_FAN, 5, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
      {GL_POLYGON, 4, {0, 1, 2, 0, 2, 3}},
      {GL_POLYGON, 2, {}},
      {GL_QUAD_STRIP, 6, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}},
      {GL_QUAD_STRIP, 5, {0, 1, 3, 0, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.count << " vertices");
    std::vector<int> corners = {99};  // appended to, not replaced
    ASSERT_TRUE(triangleCorners(c.mode, c.count, corners));
    ASSERT_EQ(corners.front(), 99);
    EXPECT_EQ(std::vector<int>(corners.begin() + 1, corners.end()), c.corners);
  }
}

TEST(Primitives, PointsAndLinesAreNotTriangles) {
  for (GLenum mode : {GLenum(GL_POINTS), GLenum(GL_LINES), GLenum(GL_LINE_LOOP),
                      GLenum(GL_LINE_STRIP), GLenum(0x000A)}) {
    std::vector<int> corners;
    EXPECT_FALSE(triangleCorners(mode, 6, corners)) << mode;
    EXPECT_TRUE(corners.empty());
  }
}

// Every triangle of a counter-clockwise strip, fan, quad strip and quad is counter-clockwise:
// culling and two-sided lighting see the faces as the primitive has them.
TEST(Primitives, WindingIsKept) {
  struct XY {
    float x, y;
  };
  // A zigzag strip along x (0 low, 1 high, 2 low ...), counter-clockwise as OpenGL reads it.
  const XY strip[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  const XY ring[] = {{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 2}, {-1, 1}};  // convex, anticlockwise
  const XY quadStrip[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  struct Case {
    GLenum mode;
    const XY* vertices;
    int count;
    float sign;  // of every triangle's area
  };
  const Case cases[] = {
      {GL_TRIANGLE_STRIP, strip, 6, -1},  // starts clockwise: (0,0) (0,1) (1,0)
      {GL_TRIANGLE_FAN, ring, 6, 1},     {GL_POLYGON, ring, 6, 1}, {GL_QUADS, ring, 4, 1},
      {GL_QUAD_STRIP, quadStrip, 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    std::vector<int> corners;
    ASSERT_TRUE(triangleCorners(c.mode, c.count, corners));
    ASSERT_FALSE(corners.empty());
    for (size_t i = 0; i < corners.size(); i += 3) {
      const XY a = c.vertices[corners[i]], b = c.vertices[corners[i + 1]],
               d = c.vertices[corners[i + 2]];
      const float area = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
      EXPECT_GT(area * c.sign, 0) << "triangle " << i / 3;
    }
  }
}
