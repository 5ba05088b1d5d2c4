// The pinwheel's tessellation: how finely each wedge of the square fan is split.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/mesh.h"
#include "scenes/pinwheel.h"

namespace {

struct Emitted {
  std::vector<MeshVertex> corners;  // three per emitted triangle, in emission order
};

void collect(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, void* context) {
  auto* emitted = static_cast<Emitted*>(context);
  emitted->corners.insert(emitted->corners.end(), {a, b, c});
}

MeshVertex at(float x, float y, float nx = 0.0f, float ny = 0.0f, float nz = 1.0f) {
  MeshVertex v{};
  v.nx = nx, v.ny = ny, v.nz = nz;
  v.x = x, v.y = y, v.z = 0.0f;
  return v;
}

float signedArea(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}  // namespace

TEST(PinwheelTessellation, FanWedgesSplitToDepthFourAtCornersAndThreeInTheMiddle) {
  Mesh fan{};
  buildSquareFanMesh(fan, 4);
  computeMeshNormals(fan);
  ASSERT_EQ(fan.triangleCount, 16);
  int total = 0;
  for (int i = 0; i < fan.triangleCount; ++i) {
    const MeshTriangle& wedge = fan.triangles[i];
    const MeshVertex& first = fan.vertices[wedge.i0];
    const MeshVertex& last = fan.vertices[wedge.i2];
    // A wedge touches a corner when one of its border vertices is a corner of the square.
    const bool cornerWedge = (std::fabs(first.x) == 1.0f && std::fabs(first.y) == 1.0f) ||
                             (std::fabs(last.x) == 1.0f && std::fabs(last.y) == 1.0f);
    Emitted emitted;
    subdivideTriangle(first, fan.vertices[wedge.i1], last, 0.17f, collect, &emitted);
    const int triangles = static_cast<int>(emitted.corners.size() / 3);
    EXPECT_EQ(triangles, cornerWedge ? 256 : 64) << "wedge " << i;
    for (std::size_t k = 0; k < emitted.corners.size(); k += 3) {
      // Every piece keeps the fan's counter-clockwise winding and its normal (0, 0, 1).
      EXPECT_GT(signedArea(emitted.corners[k], emitted.corners[k + 1], emitted.corners[k + 2]),
                0.0f);
      EXPECT_EQ(emitted.corners[k].nz, 1.0f);
    }
    total += triangles;
  }
  EXPECT_EQ(total, 2560);
  releaseMesh(fan);
}

TEST(PinwheelTessellation, LongestEdgeEqualToTheLimitIsNotSplit) {
  // Edges 1, sqrt(0.5), sqrt(0.5): exactly representable, the longest equal to the limit.
  const MeshVertex a = at(0.0f, 0.0f), b = at(1.0f, 0.0f), c = at(0.5f, 0.5f);
  Emitted atLimit;
  subdivideTriangle(a, b, c, 1.0f, collect, &atLimit);
  ASSERT_EQ(atLimit.corners.size(), 3u);
  EXPECT_EQ(atLimit.corners[1].x, 1.0f);
  Emitted belowLimit;
  subdivideTriangle(a, b, c, 0.999f, collect, &belowLimit);
  EXPECT_EQ(belowLimit.corners.size(), 12u);
}

TEST(PinwheelTessellation, ChildrenComeInOrderWithAveragedNormals) {
  // Normals (1, 0, 0) and (0, 1, 0) average to (0.5, 0.5, 0): not renormalised.
  const MeshVertex a = at(0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
  const MeshVertex b = at(2.0f, 0.0f, 0.0f, 1.0f, 0.0f);
  const MeshVertex c = at(0.0f, 2.0f, 0.0f, 0.0f, 1.0f);
  Emitted emitted;
  subdivideTriangle(a, b, c, 1.5f, collect, &emitted);
  ASSERT_EQ(emitted.corners.size(), 12u);
  // (a, ab, ca), (ab, bc, ca), (ab, b, bc), (ca, bc, c)
  const float expected[12][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1},
                                 {1, 0}, {2, 0}, {1, 1}, {0, 1}, {1, 1}, {0, 2}};
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(emitted.corners[k].x, expected[k][0]) << "corner " << k;
    EXPECT_EQ(emitted.corners[k].y, expected[k][1]) << "corner " << k;
  }
  const MeshVertex& ab = emitted.corners[1];
  EXPECT_EQ(ab.nx, 0.5f);
  EXPECT_EQ(ab.ny, 0.5f);
  EXPECT_EQ(ab.nz, 0.0f);
}
