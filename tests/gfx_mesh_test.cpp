// The mesh record's operations: grid indices and normals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/mesh.h"

namespace {

struct GridCase {
  int columns, rows;
  std::vector<MeshTriangle> triangles;  // the whole expected index array
};

void expectTriangles(const Mesh& mesh, const std::vector<MeshTriangle>& expected) {
  ASSERT_EQ(mesh.triangleCount, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(mesh.triangles[i].i0, expected[i].i0) << "triangle " << i;
    EXPECT_EQ(mesh.triangles[i].i1, expected[i].i1) << "triangle " << i;
    EXPECT_EQ(mesh.triangles[i].i2, expected[i].i2) << "triangle " << i;
  }
}

// A mesh over caller-given positions; the vertex array is owned by the mesh.
Mesh meshOf(const std::vector<MeshVertex>& vertices, const std::vector<MeshTriangle>& triangles) {
  Mesh mesh{};
  mesh.vertexCount = static_cast<int>(vertices.size());
  mesh.vertices = new MeshVertex[vertices.size()];
  std::copy(vertices.begin(), vertices.end(), mesh.vertices);
  mesh.triangleCount = static_cast<int>(triangles.size());
  mesh.triangles = new MeshTriangle[triangles.size()];
  std::copy(triangles.begin(), triangles.end(), mesh.triangles);
  return mesh;
}

MeshVertex at(float x, float y, float z) { return {0, 0, 7, 7, 7, x, y, z}; }

}  // namespace

TEST(MeshGrid, IndicesForEachGridShape) {
  const GridCase cases[] = {
      // 2 x 2: one cell, two triangles counter-clockwise from +z
      {2, 2, {{0, 3, 2}, {0, 1, 3}}},
      // 3 x 2: two cells along the row
      {3, 2, {{0, 4, 3}, {0, 1, 4}, {1, 5, 4}, {1, 2, 5}}},
      // 2 x 3: two cells up the column
      {2, 3, {{0, 3, 2}, {0, 1, 3}, {2, 5, 4}, {2, 3, 5}}},
      // one column or one row: no cells at all
      {1, 5, {}},
      {5, 1, {}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    Mesh mesh{};
    mesh.vertexCount = 123;  // untouched by the index builder
    buildGridIndices(mesh, c.columns, c.rows);
    EXPECT_EQ(mesh.vertexCount, 123);
    EXPECT_EQ(mesh.vertices, nullptr);
    expectTriangles(mesh, c.triangles);
    releaseMesh(mesh);
  }
}

TEST(MeshNormals, FlatGridFacesPlusZ) {
  Mesh mesh{};
  buildPlaneMesh(mesh, 7, 5, 3.0f, 2.0f, 1.0f, 1.0f);
  for (int i = 0; i < mesh.vertexCount; ++i) mesh.vertices[i].nx = 5.0f;  // stale normals
  computeMeshNormals(mesh);
  for (int i = 0; i < mesh.vertexCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(mesh.vertices[i].nx, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[i].ny, 0.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[i].nz, 1.0f);
  }
  releaseMesh(mesh);
}

TEST(MeshNormals, LargerTriangleWeighsMore) {
  // Vertex 0 is shared by a large triangle facing +z (cross product (0, 0, 16)) and a small
  // one facing +x (cross product (1, 0, 0)).
  Mesh mesh = meshOf({at(0, 0, 0), at(4, 0, 0), at(0, 4, 0), at(0, 1, 0), at(0, 0, 1)},
                     {{0, 1, 2}, {0, 3, 4}});
  computeMeshNormals(mesh);
  const float length = std::sqrt(257.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[0].nx, 1.0f / length);
  EXPECT_FLOAT_EQ(mesh.vertices[0].ny, 0.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[0].nz, 16.0f / length);
  EXPECT_FLOAT_EQ(mesh.vertices[1].nz, 1.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[3].nx, 1.0f);
  // Positions and texture coordinates are untouched.
  EXPECT_FLOAT_EQ(mesh.vertices[1].x, 4.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[1].s, 0.0f);
  releaseMesh(mesh);
}

TEST(MeshNormals, VertexWithoutDirectionKeepsZeroNormal) {
  // Vertex 3 is used by no triangle; vertices 4..6 only by a zero-area triangle.
  Mesh mesh = meshOf({at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(5, 5, 5), at(2, 2, 2),
                      at(2, 2, 2), at(3, 3, 3)},
                     {{0, 1, 2}, {4, 5, 6}});
  computeMeshNormals(mesh);
  for (int i : {3, 4, 5, 6}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mesh.vertices[i].nx, 0.0f);
    EXPECT_EQ(mesh.vertices[i].ny, 0.0f);
    EXPECT_EQ(mesh.vertices[i].nz, 0.0f);
  }
  EXPECT_FLOAT_EQ(mesh.vertices[0].nz, 1.0f);
  releaseMesh(mesh);
}

TEST(MeshNormals, SphereNormalsFiniteAndOutward) {
  // A sphere's pole vertices at the seam touch only zero-area triangles.
  Mesh mesh{};
  buildSphereMesh(mesh, 9, 6, 2.0f, 1.0f, 1.0f);
  computeMeshNormals(mesh);
  int zeroNormals = 0;
  for (int i = 0; i < mesh.vertexCount; ++i) {
    const MeshVertex& v = mesh.vertices[i];
    SCOPED_TRACE(i);
    ASSERT_TRUE(std::isfinite(v.nx) && std::isfinite(v.ny) && std::isfinite(v.nz));
    const float length = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
    if (length == 0.0f) {
      ++zeroNormals;
      EXPECT_FLOAT_EQ(std::fabs(v.z), 2.0f) << "only pole vertices lack a direction";
      continue;
    }
    EXPECT_NEAR(length, 1.0f, 1e-5f);
    EXPECT_GT(v.nx * v.x + v.ny * v.y + v.nz * v.z, 0.0f);
  }
  EXPECT_EQ(zeroNormals, 2);  // last column of the +z pole, first column of the -z pole
  releaseMesh(mesh);
}

TEST(MeshNormals, SecondCallChangesNothing) {
  Mesh mesh{};
  buildKnotTubeMesh(mesh, 12, 30, 3.0f, 2.0f, 0.18f);
  std::vector<MeshVertex> once(mesh.vertices, mesh.vertices + mesh.vertexCount);
  computeMeshNormals(mesh);
  for (int i = 0; i < mesh.vertexCount; ++i) {
    EXPECT_EQ(mesh.vertices[i].nx, once[i].nx);
    EXPECT_EQ(mesh.vertices[i].ny, once[i].ny);
    EXPECT_EQ(mesh.vertices[i].nz, once[i].nz);
  }
  releaseMesh(mesh);
}
