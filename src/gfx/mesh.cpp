// The mesh record's shared operations: normals, grid indices, drawing, display lists, release.
#include "gfx/mesh.h"

#include "show_gl.h"

#include <cmath>

void computeMeshNormals(Mesh& mesh) {
  MeshVertex* vertices = mesh.vertices;
  for (int i = 0; i < mesh.vertexCount; ++i) {
    vertices[i].nx = 0.0f;
    vertices[i].ny = 0.0f;
    vertices[i].nz = 0.0f;
  }
  for (int i = 0; i < mesh.triangleCount; ++i) {
    const MeshTriangle& tri = mesh.triangles[i];
    MeshVertex& v0 = vertices[tri.i0];
    MeshVertex& v1 = vertices[tri.i1];
    MeshVertex& v2 = vertices[tri.i2];
    const float ax = v1.x - v0.x, ay = v1.y - v0.y, az = v1.z - v0.z;
    const float bx = v2.x - v1.x, by = v2.y - v1.y, bz = v2.z - v1.z;
    // Unnormalised: its length is twice the triangle's area, so big triangles weigh more.
    const float nx = ay * bz - az * by;
    const float ny = az * bx - ax * bz;
    const float nz = ax * by - ay * bx;
    v0.nx += nx, v0.ny += ny, v0.nz += nz;
    v1.nx += nx, v1.ny += ny, v1.nz += nz;
    v2.nx += nx, v2.ny += ny, v2.nz += nz;
  }
  for (int i = 0; i < mesh.vertexCount; ++i) {
    MeshVertex& v = vertices[i];
    const float lengthSquared = v.nx * v.nx + v.ny * v.ny + v.nz * v.nz;
    // A vertex no triangle gives a direction (unused, or only zero-area triangles such as
    // a sphere's poles) keeps the zero normal rather than a division by zero.
    if (lengthSquared > 0.0f) {
      const float scale = 1.0f / std::sqrt(lengthSquared);
      v.nx *= scale;
      v.ny *= scale;
      v.nz *= scale;
    }
  }
}

void buildGridIndices(Mesh& mesh, int columns, int rows) {
  const int cells = (columns - 1) * (rows - 1);
  mesh.triangleCount = 2 * cells;
  mesh.triangles = new MeshTriangle[mesh.triangleCount];
  MeshTriangle* out = mesh.triangles;
  for (int r = 0; r < rows - 1; ++r) {
    for (int c = 0; c < columns - 1; ++c) {
      const std::uint32_t i = r * columns + c;
      const std::uint32_t w = columns;
      *out++ = {i, i + w + 1, i + w};
      *out++ = {i, i + 1, i + w + 1};
    }
  }
}

void drawMeshArrays(const Mesh& mesh) {
  glInterleavedArrays(GL_T2F_N3F_V3F, 0, mesh.vertices);
  glDrawElements(GL_TRIANGLES, 3 * mesh.triangleCount, GL_UNSIGNED_INT, mesh.triangles);
}

void drawMeshImmediate(const Mesh& mesh) {
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < mesh.triangleCount; ++i) {
    const MeshTriangle& tri = mesh.triangles[i];
    const std::uint32_t corners[3] = {tri.i0, tri.i1, tri.i2};
    for (std::uint32_t index : corners) {
      const MeshVertex& v = mesh.vertices[index];
      glNormal3f(v.nx, v.ny, v.nz);
      glTexCoord2f(v.s, v.t);
      glVertex3f(v.x, v.y, v.z);
    }
  }
  glEnd();
}

unsigned int compileMeshList(const Mesh& mesh) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  drawMeshImmediate(mesh);
  glEndList();
  return list;
}

void releaseMesh(Mesh& mesh) {
  delete[] mesh.triangles;
  delete[] mesh.vertices;
}
