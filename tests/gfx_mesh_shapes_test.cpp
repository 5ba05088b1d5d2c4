// The generators: counts, indices and a few exact vertices of each shape.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "gfx/mesh.h"

namespace {

constexpr float kTolerance = 1e-5f;

// One expected vertex: its index, position, and (where the shape has them) normal and
// texture coordinates.
struct VertexCase {
  int index;
  float x, y, z;
  float nx, ny, nz;
  float s, t;
};

void expectVertex(const Mesh& mesh, const VertexCase& c, bool checkNormal, bool checkTexture) {
  SCOPED_TRACE(testing::Message() << "vertex " << c.index);
  ASSERT_LT(c.index, mesh.vertexCount);
  const MeshVertex& v = mesh.vertices[c.index];
  EXPECT_NEAR(v.x, c.x, kTolerance);
  EXPECT_NEAR(v.y, c.y, kTolerance);
  EXPECT_NEAR(v.z, c.z, kTolerance);
  if (checkNormal) {
    EXPECT_NEAR(v.nx, c.nx, kTolerance);
    EXPECT_NEAR(v.ny, c.ny, kTolerance);
    EXPECT_NEAR(v.nz, c.nz, kTolerance);
  }
  if (checkTexture) {
    EXPECT_NEAR(v.s, c.s, kTolerance);
    EXPECT_NEAR(v.t, c.t, kTolerance);
  }
}

void expectTriangle(const Mesh& mesh, int index, MeshTriangle expected) {
  SCOPED_TRACE(testing::Message() << "triangle " << index);
  ASSERT_LT(index, mesh.triangleCount);
  EXPECT_EQ(mesh.triangles[index].i0, expected.i0);
  EXPECT_EQ(mesh.triangles[index].i1, expected.i1);
  EXPECT_EQ(mesh.triangles[index].i2, expected.i2);
}

// The triangle's geometric normal (P1 - P0) x (P2 - P1), the direction it faces when wound
// counter-clockwise.
void faceDirection(const Mesh& mesh, const MeshTriangle& tri, float out[3]) {
  const MeshVertex& p0 = mesh.vertices[tri.i0];
  const MeshVertex& p1 = mesh.vertices[tri.i1];
  const MeshVertex& p2 = mesh.vertices[tri.i2];
  const float a[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const float b[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void expectIndicesInRange(const Mesh& mesh) {
  for (int i = 0; i < mesh.triangleCount; ++i) {
    EXPECT_LT(mesh.triangles[i].i0, static_cast<std::uint32_t>(mesh.vertexCount));
    EXPECT_LT(mesh.triangles[i].i1, static_cast<std::uint32_t>(mesh.vertexCount));
    EXPECT_LT(mesh.triangles[i].i2, static_cast<std::uint32_t>(mesh.vertexCount));
  }
}

}  // namespace

TEST(PlaneMesh, TwoByTwoCorners) {
  Mesh mesh{};
  buildPlaneMesh(mesh, 2, 2, 2.0f, 2.0f, 1.0f, 1.0f);
  ASSERT_EQ(mesh.vertexCount, 4);
  const VertexCase vertices[] = {
      // index  position     normal    s  t
      {0, -1, -1, 0, 0, 0, 1, 0, 0},
      {1, 1, -1, 0, 0, 0, 1, 1, 0},
      {2, -1, 1, 0, 0, 0, 1, 0, 1},
      {3, 1, 1, 0, 0, 0, 1, 1, 1},
  };
  for (const VertexCase& c : vertices) expectVertex(mesh, c, true, true);
  ASSERT_EQ(mesh.triangleCount, 2);
  expectTriangle(mesh, 0, {0, 3, 2});
  expectTriangle(mesh, 1, {0, 1, 3});
  releaseMesh(mesh);
}

TEST(PlaneMesh, TextureRepeatsAcrossColumnsAndRows) {
  Mesh mesh{};
  buildPlaneMesh(mesh, 120, 3, 10.0f, 4.0f, 6.0f, 2.0f);
  EXPECT_EQ(mesh.triangleCount, 2 * 119 * 2);
  EXPECT_FLOAT_EQ(mesh.vertices[1].s, 6.0f / 119.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[119].s, 6.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[119].x, 5.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[120].t, 1.0f);  // second row, halfway up
  EXPECT_FLOAT_EQ(mesh.vertices[120].y, 0.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[359].t, 2.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[359].y, 2.0f);
  releaseMesh(mesh);
}

TEST(BoxMesh, TwoByTwoFacesAndWindings) {
  Mesh mesh{};
  buildBoxMesh(mesh, 2, 2, 2.0f, 2.0f, 3.0f);
  ASSERT_EQ(mesh.vertexCount, 24);
  ASSERT_EQ(mesh.triangleCount, 12);
  const VertexCase vertices[] = {
      // index  position        normal       s  t
      {0, -1, -1, 1, 0, 0, 1, 0, 0},    // face 1, +z
      {4, -1, -1, -1, 0, 0, -1, 0, 0},  // face 2, -z
      {8, -1, -1, -1, -1, 0, 0, 0, 0},  // face 3, -x
      {13, 1, -1, 1, 1, 0, 0, 2, 0},    // face 4, +x: (+h, b, a), s from the column a
      {16, -1, 1, -1, 0, 1, 0, 0, 3},   // face 5, +y: t = repeatT (1 - U)
      {17, -1, 1, 1, 0, 1, 0, 0, 0},    // face 5, last column: t = 0
      {18, 1, 1, -1, 0, 1, 0, 2, 3},    // face 5, second row: s from the row
      {21, -1, -1, 1, 0, -1, 0, 0, 3},  // face 6, -y: t = repeatT U
  };
  for (const VertexCase& c : vertices) expectVertex(mesh, c, true, true);
  expectTriangle(mesh, 0, {0, 3, 2});  // face 1: grid winding
  expectTriangle(mesh, 1, {0, 1, 3});
  expectTriangle(mesh, 2, {4, 6, 7});  // face 2: reversed
  expectTriangle(mesh, 3, {4, 7, 5});
  releaseMesh(mesh);
}

TEST(BoxMesh, EveryTriangleFacesOutwardOnItsFace) {
  Mesh mesh{};
  buildBoxMesh(mesh, 4, 3, 3.0f, 1.0f, 1.0f);
  ASSERT_EQ(mesh.vertexCount, 6 * 12);
  ASSERT_EQ(mesh.triangleCount, 12 * 3 * 2);
  expectIndicesInRange(mesh);
  for (int i = 0; i < mesh.triangleCount; ++i) {
    SCOPED_TRACE(i);
    const MeshTriangle& tri = mesh.triangles[i];
    const MeshVertex& v = mesh.vertices[tri.i0];
    float facing[3];
    faceDirection(mesh, tri, facing);
    EXPECT_GT(facing[0] * v.nx + facing[1] * v.ny + facing[2] * v.nz, 0.0f);
    // All three corners on the face's plane, 1.5 out along its normal.
    for (std::uint32_t k : {tri.i0, tri.i1, tri.i2}) {
      const MeshVertex& p = mesh.vertices[k];
      EXPECT_FLOAT_EQ(p.x * v.nx + p.y * v.ny + p.z * v.nz, 1.5f);
    }
  }
  releaseMesh(mesh);
}

TEST(SquareFanMesh, OneStepPerSideIsTheFourCorners) {
  Mesh mesh{};
  buildSquareFanMesh(mesh, 1);
  ASSERT_EQ(mesh.vertexCount, 5);
  const VertexCase vertices[] = {
      // index  position   normal
      {0, 0, 0, 0, 0, 0, 1, 0, 0},  {1, -1, 1, 0, 0, 0, 1, 0, 0},  {2, 1, 1, 0, 0, 0, 1, 0, 0},
      {3, 1, -1, 0, 0, 0, 1, 0, 0}, {4, -1, -1, 0, 0, 0, 1, 0, 0},
  };
  for (const VertexCase& c : vertices) expectVertex(mesh, c, true, false);
  ASSERT_EQ(mesh.triangleCount, 4);
  expectTriangle(mesh, 0, {1, 0, 2});
  expectTriangle(mesh, 1, {2, 0, 3});
  expectTriangle(mesh, 2, {3, 0, 4});
  expectTriangle(mesh, 3, {4, 0, 1});
  releaseMesh(mesh);
}

TEST(SquareFanMesh, FourStepsPerSideGoOnceAroundCounterClockwiseTriangles) {
  Mesh mesh{};
  buildSquareFanMesh(mesh, 4);
  ASSERT_EQ(mesh.vertexCount, 17);
  ASSERT_EQ(mesh.triangleCount, 16);
  expectIndicesInRange(mesh);
  expectVertex(mesh, {1, -1, 1, 0, 0, 0, 1, 0, 0}, true, false);
  expectVertex(mesh, {5, 1, 1, 0, 0, 0, 1, 0, 0}, true, false);
  expectVertex(mesh, {16, -1, 0.5f, 0, 0, 0, 1, 0, 0}, true, false);
  for (int k = 1; k <= 16; ++k) {
    SCOPED_TRACE(k);
    const MeshVertex& here = mesh.vertices[k];
    const MeshVertex& next = mesh.vertices[k == 16 ? 1 : k + 1];
    EXPECT_FLOAT_EQ(std::fabs(next.x - here.x) + std::fabs(next.y - here.y), 0.5f);
    float facing[3];
    faceDirection(mesh, mesh.triangles[k - 1], facing);
    EXPECT_GT(facing[2], 0.0f);
  }
  expectTriangle(mesh, 15, {16, 0, 1});
  releaseMesh(mesh);
}

TEST(SphereMesh, ThreeByThreePolesAndEquator) {
  Mesh mesh{};
  buildSphereMesh(mesh, 3, 3, 1.0f, 2.0f, 4.0f);
  ASSERT_EQ(mesh.vertexCount, 9);
  ASSERT_EQ(mesh.triangleCount, 8);
  const VertexCase vertices[] = {
      // index  position (= normal)          s  t
      {0, 0, 0, 1, 0, 0, 1, 0, 0},   {1, 0, 0, 1, 0, 0, 1, 1, 0},   {2, 0, 0, 1, 0, 0, 1, 2, 0},
      {3, 0, 1, 0, 0, 1, 0, 0, 2},   {4, 0, -1, 0, 0, -1, 0, 1, 2}, {5, 0, 1, 0, 0, 1, 0, 2, 2},
      {6, 0, 0, -1, 0, 0, -1, 0, 4}, {7, 0, 0, -1, 0, 0, -1, 1, 4}, {8, 0, 0, -1, 0, 0, -1, 2, 4},
  };
  for (const VertexCase& c : vertices) expectVertex(mesh, c, true, true);
  expectTriangle(mesh, 0, {0, 4, 3});
  releaseMesh(mesh);
}

TEST(CylinderMesh, FiveColumnsGoAroundFromPlusZ) {
  Mesh mesh{};
  buildCylinderMesh(mesh, 5, 3, 2.0f, 4.0f, 8.0f, 3.0f);
  ASSERT_EQ(mesh.vertexCount, 15);
  ASSERT_EQ(mesh.triangleCount, 16);
  const VertexCase vertices[] = {
      // index  position      s  t   (bottom row, y = -2, t = repeatT)
      {0, 0, -2, 2, 0, 0, 0, 0, 3},  {1, 2, -2, 0, 0, 0, 0, 2, 3},
      {2, 0, -2, -2, 0, 0, 0, 4, 3}, {3, -2, -2, 0, 0, 0, 0, 6, 3},
      {4, 0, -2, 2, 0, 0, 0, 8, 3},  {5, 0, 0, 2, 0, 0, 0, 0, 1.5f},  // middle row
      {14, 0, 2, 2, 0, 0, 0, 8, 0},                                   // top row, seam column
  };
  for (const VertexCase& c : vertices) expectVertex(mesh, c, false, true);
  // Once normals are computed they point away from the axis.
  computeMeshNormals(mesh);
  for (int i = 0; i < mesh.vertexCount; ++i) {
    const MeshVertex& v = mesh.vertices[i];
    EXPECT_GT(v.nx * v.x + v.nz * v.z, 0.0f) << "vertex " << i;
  }
  releaseMesh(mesh);
}

TEST(KnotTubeMesh, FirstRingAndQuarterRingAroundTheCurve) {
  // 201 rows: ring 25 sits at u = pi/4, where R = 1.5 and the tube is widest.
  const float thickness = 0.18f;
  Mesh mesh{};
  buildKnotTubeMesh(mesh, 40, 201, 3.0f, 2.0f, thickness);
  ASSERT_EQ(mesh.vertexCount, 40 * 201);
  ASSERT_EQ(mesh.triangleCount, 2 * 39 * 200);
  expectIndicesInRange(mesh);
  const float r = 1.5f;
  const float quarter = std::numbers::pi_v<float> / 4;
  struct RingCase {
    int ring;
    float cx, cy, cz;  // the curve point at the ring's centre
    float radius;
  };
  const RingCase rings[] = {
      {0, 1, 1, 0, thickness + 0.03f},
      {25, r * std::cos(3 * quarter), r * std::cos(2 * quarter), r * std::sin(3 * quarter),
       2 * thickness + 0.03f},
  };
  for (const RingCase& ring : rings) {
    SCOPED_TRACE(testing::Message() << "ring " << ring.ring);
    for (int c = 0; c < 40; ++c) {
      const MeshVertex& v = mesh.vertices[ring.ring * 40 + c];
      const float dx = v.x - ring.cx, dy = v.y - ring.cy, dz = v.z - ring.cz;
      EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), ring.radius, 1e-4f);
      // Normals point away from the curve.
      EXPECT_GT(v.nx * dx + v.ny * dy + v.nz * dz, 0.0f) << "column " << c;
    }
  }
  // The closed curve: the last ring lies on the first.
  for (int c = 0; c < 40; ++c) {
    EXPECT_NEAR(mesh.vertices[200 * 40 + c].x, mesh.vertices[c].x, 1e-4f);
    EXPECT_NEAR(mesh.vertices[200 * 40 + c].y, mesh.vertices[c].y, 1e-4f);
    EXPECT_NEAR(mesh.vertices[200 * 40 + c].z, mesh.vertices[c].z, 1e-4f);
  }
  releaseMesh(mesh);
}
