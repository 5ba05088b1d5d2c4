// The scenes' computations that need no GL context: triangle subdivision, mesh carving and
// wobbling, sheet ripples. Each is defined in the file of the scene that uses it and declared
// here for the tests and the benchmarks.
//
//   subdivideTriangle(a, b, c, maxEdge, sink, context)
//       splits a triangle into four (midpoints of position and normal, normals averaged and
//       not renormalised) while its longest edge is strictly longer than maxEdge; children
//       in the order (a, ab, ca), (ab, bc, ca), (ab, b, bc), (ca, bc, c), each keeping the
//       parent's winding. Hands every final triangle to sink, depth first.
//   dentMesh(cx, cy, cz, radius, reference, source, target)
//       for every vertex: a source position inside the sphere (on its surface counts as
//       inside) is pushed out to the surface, then each coordinate limited to at most the
//       reference's; a position outside is copied. Writes the target's positions only. The
//       three meshes share vertex count and order.
//   carveCube(t, reference, onceDented, twiceDented)
//       the carved cube's mesh work at local time t ms: two dents by spheres of radius 0.35
//       wandering 0.4 from the centre, then the normals of the twice-dented cube.
//   wobbleSphere(t, rest, wobbling)
//       the sphere room's mesh work at local time t ms: every rest position scaled along its
//       own radius by 0.8 times a sum of three travelling sines (0.24 to 1.872 times), then
//       the wobbling sphere's normals. Texture coordinates stay as built.
//   rippleSheet(t, columnWave, sheet)
//       the rippling sheet's mesh work at local time t ms on its 90 x 90 grid: a column wave
//       (written into columnWave, 90 floats) plus a row wave, 24 units down, into z; then the
//       normals.
#pragma once
#include <cstdint>

#include "gfx/mesh.h"

using TriangleSink = void (*)(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                              void* context);

void subdivideTriangle(MeshVertex a, MeshVertex b, MeshVertex c, float maxEdge,
                       TriangleSink sink, void* context);

void dentMesh(float cx, float cy, float cz, float radius, const Mesh& reference,
              const Mesh& source, Mesh& target);
void carveCube(double t, const Mesh& reference, Mesh& onceDented, Mesh& twiceDented);

void wobbleSphere(double t, const Mesh& rest, Mesh& wobbling);

constexpr int kSheetSide = 90;  // vertices along each side of the rippling sheet
void rippleSheet(double t, float* columnWave, Mesh& sheet);
