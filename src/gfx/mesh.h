// Meshes: one triangle-mesh record, its shared operations and its generators.
//
// Record. A Mesh owns two heap arrays: vertexCount MeshVertex (eight floats each, in the
// GL_T2F_N3F_V3F interleaved order, so the array goes to OpenGL as it is) and triangleCount
// MeshTriangle (three unsigned 32-bit indices each, a GL_UNSIGNED_INT index array). Every
// triangle is wound counter-clockwise seen from the side its normals point to. A scene holds
// its meshes as zeroed static records; a generator fills one once; releaseMesh frees it.
//
//   computeMeshNormals(mesh)        every normal recomputed from the triangles and positions:
//                                   unnormalised face normals (so larger triangles weigh
//                                   more) summed per vertex, then scaled to unit length; a
//                                   vertex whose sum is zero keeps the normal (0, 0, 0).
//                                   No allocation: safe every frame on deformed meshes.
//   buildGridIndices(mesh, c, r)    allocates and fills the triangles of a grid of c x r
//                                   vertices, vertex (column, row) at row * c + column:
//                                   2 (c - 1)(r - 1) triangles, counter-clockwise seen from
//                                   the side of (column direction) x (row direction).
//   drawMeshArrays(mesh)            all triangles in one glDrawElements from the interleaved
//                                   array; the client arrays it enables stay enabled.
//   drawMeshImmediate(mesh)         the same triangles vertex by vertex in glBegin/glEnd, for
//                                   recording into a display list at set-up.
//   compileMeshList(mesh)           a new display list holding drawMeshImmediate(mesh),
//                                   compiled, not executed; returns its name.
//   releaseMesh(mesh)               frees the triangle array, then the vertex array; the
//                                   record keeps its (now stale) counts and pointers.
//
// Generators: each allocates new arrays into the record, overwriting counts and pointers.
// Shapes are centred on the origin; texture coordinate 1 is one repetition of a texture.
// Columns and rows are vertex counts, at least 2 (n at least 1); nothing is validated.
//
//   buildPlaneMesh(mesh, columns, rows, width, depth, repeatS, repeatT)
//       grid in z = 0 spanning +-width/2 in x (columns) and +-depth/2 in y (rows), normal +z,
//       (s, t) = (0, 0) at (-width/2, -depth/2).
//   buildBoxMesh(mesh, columns, rows, size, repeatS, repeatT)
//       closed cube of edge size: six separate grid faces (+z, -z, -x, +x, +y, -y, in that
//       order, columns x rows vertices each), outward normals, wound for back-face culling.
//   buildSquareFanMesh(mesh, n)
//       the square -1..1 in z = 0: centre vertex 0, then 4n border vertices clockwise from
//       the corner (-1, 1) seen from +z, 4n triangles (border, centre, next border); normal +z.
//   buildCylinderMesh(mesh, columns, rows, radius, height, repeatS, repeatT)
//       open tube around the y axis, columns around (angle 0 on +z, seam duplicated), rows
//       from y = -height/2 (t = repeatT) to +height/2 (t = 0). Writes no normals: call
//       computeMeshNormals before lighting it.
//   buildSphereMesh(mesh, columns, rows, radius, repeatS, repeatT)
//       latitude-longitude sphere, row 0 at the pole +z, last row at -z, column angle 0
//       through +y; normal = unit position.
//   buildKnotTubeMesh(mesh, columns, rows, a, b, thickness)
//       tube swept along the closed curve R(u) (cos au, cos bu, sin au), R = (sin bu + 2) / 2,
//       ring radius thickness (1 + sin 10u) + 0.03; rows rings, columns vertices per ring;
//       normals computed, texture coordinates zero.
#pragma once
#include <cstdint>

struct MeshVertex {
  float s, t;        // texture coordinates
  float nx, ny, nz;  // normal
  float x, y, z;     // position
};
static_assert(sizeof(MeshVertex) == 32, "MeshVertex must be GL_T2F_N3F_V3F, tightly packed");

struct MeshTriangle {
  std::uint32_t i0, i1, i2;  // vertex indices, counter-clockwise from the front
};
static_assert(sizeof(MeshTriangle) == 12, "MeshTriangle must be three GL_UNSIGNED_INT");

struct Mesh {
  std::int32_t vertexCount;
  std::int32_t triangleCount;
  MeshVertex* vertices;     // vertexCount entries, owned
  MeshTriangle* triangles;  // triangleCount entries, owned
};

void computeMeshNormals(Mesh& mesh);
void buildGridIndices(Mesh& mesh, int columns, int rows);
void drawMeshArrays(const Mesh& mesh);
void drawMeshImmediate(const Mesh& mesh);
unsigned int compileMeshList(const Mesh& mesh);
void releaseMesh(Mesh& mesh);

void buildPlaneMesh(Mesh& mesh, int columns, int rows, float width, float depth, float repeatS,
                    float repeatT);
void buildBoxMesh(Mesh& mesh, int columns, int rows, float size, float repeatS, float repeatT);
void buildSquareFanMesh(Mesh& mesh, int n);
void buildCylinderMesh(Mesh& mesh, int columns, int rows, float radius, float height,
                       float repeatS, float repeatT);
void buildSphereMesh(Mesh& mesh, int columns, int rows, float radius, float repeatS,
                     float repeatT);
void buildKnotTubeMesh(Mesh& mesh, int columns, int rows, float a, float b, float thickness);
