// The sphere room's wobble: every vertex stays on its own radius within the wobble's bounds,
// and chosen vertices land where the formula puts them.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/mesh.h"
#include "scenes/sphere_room.h"

TEST(WobbleSphere, VerticesStayOnTheirRadiusWithinTheWobbleBounds) {
  Mesh rest{}, wobbling{};
  buildSphereMesh(rest, 64, 64, 2.0f, 1.0f, 1.0f);
  buildSphereMesh(wobbling, 64, 64, 2.0f, 6.0f, 6.0f);
  ASSERT_EQ(wobbling.vertexCount, 4096);
  const MeshVertex builtCorner = wobbling.vertices[4095];
  for (double t : {41290.0, 47777.0, 56000.0}) {
    wobbleSphere(t, rest, wobbling);
    double smallest = 1e9, largest = 0.0;
    for (int i = 0; i < rest.vertexCount; ++i) {
      const MeshVertex& r = rest.vertices[i];
      const MeshVertex& w = wobbling.vertices[i];
      const double distance = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
      smallest = std::fmin(smallest, distance);
      largest = std::fmax(largest, distance);
      // Same direction as the rest position: the cross product vanishes, the dot is positive.
      EXPECT_NEAR(r.y * w.z - r.z * w.y, 0.0, 1e-4);
      EXPECT_NEAR(r.z * w.x - r.x * w.z, 0.0, 1e-4);
      EXPECT_GT(r.x * w.x + r.y * w.y + r.z * w.z, 0.0f);
    }
    EXPECT_GE(smallest, 0.48 - 1e-4) << "t = " << t;
    EXPECT_LE(largest, 3.744 + 1e-4) << "t = " << t;
    EXPECT_GT(largest - smallest, 0.5) << "the surface wobbles, t = " << t;
  }
  EXPECT_EQ(wobbling.vertices[4095].s, builtCorner.s) << "texture coordinates untouched";
  EXPECT_EQ(wobbling.vertices[4095].t, builtCorner.t);
  // Normals recomputed from the deformed surface: unit length away from the poles.
  const MeshVertex& equator = wobbling.vertices[32 * 64 + 10];
  EXPECT_NEAR(equator.nx * equator.nx + equator.ny * equator.ny + equator.nz * equator.nz, 1.0,
              1e-4);
  releaseMesh(rest);
  releaseMesh(wobbling);
}

// A few rest positions pushed through the wobble at two local times, against positions worked
// out by hand from f = 1.32 + 0.33 sin(0.003t + 0.58x) + 0.56 sin(0.004t + 0.83y)
// + 0.13 sin(0.005t + 0.38z), each coordinate scaled by 0.8 f.
TEST(WobbleSphere, MovesChosenVerticesWhereTheWobbleFormulaPutsThem) {
  struct Case {
    double t;
    MeshVertex rest, wobbled;  // positions only; the rest is zero
  };
  auto at = [](float x, float y, float z) { return MeshVertex{0, 0, 0, 0, 0, x, y, z}; };
  const Case cases[] = {
      {41290, at(0.0f, 0.0f, 2.0f), at(0.0f, 0.0f, 2.4421828f)},                // f 1.5263642
      {41290, at(2.0f, 0.0f, 0.0f), at(2.5101917f, 0.0f, 0.0f)},                // f 1.5688698
      {41290, at(1.2f, -1.6f, 0.0f), at(1.1308964f, -1.5078618f, 0.0f)},        // f 1.1780170
      {41290, at(0.5f, 1.5f, -1.0f), at(0.3687849f, 1.1063547f, -0.7375698f)},  // f 0.9219622
      {50000, at(0.0f, 0.0f, 2.0f), at(0.0f, 0.0f, 0.8402809f)},                // f 0.5251756
      {50000, at(2.0f, 0.0f, 0.0f), at(1.3154110f, 0.0f, 0.0f)},                // f 0.8221318
      {50000, at(1.2f, -1.6f, 0.0f), at(0.7472073f, -0.9962764f, 0.0f)},        // f 0.7783409
      {50000, at(0.5f, 1.5f, -1.0f), at(0.4532338f, 1.3597015f, -0.9064677f)},  // f 1.1330846
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " rest (" << c.rest.x << ", " << c.rest.y
                                    << ", " << c.rest.z << ")");
    MeshVertex restVertex = c.rest, wobbledVertex{};
    Mesh rest{1, 0, &restVertex, nullptr};
    Mesh wobbling{1, 0, &wobbledVertex, nullptr};
    wobbleSphere(c.t, rest, wobbling);
    EXPECT_NEAR(wobbledVertex.x, c.wobbled.x, 2e-6);
    EXPECT_NEAR(wobbledVertex.y, c.wobbled.y, 2e-6);
    EXPECT_NEAR(wobbledVertex.z, c.wobbled.z, 2e-6);
  }
}
