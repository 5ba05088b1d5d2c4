// The sphere room's wobble: every vertex stays on its own radius within the wobble's bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/mesh.h"
#include "scenes/scene_maths.h"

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
