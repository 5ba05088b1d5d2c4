// Carved cube: its steps, and the mesh work that carves the cube.
//
//   setupCarvedCube(), renderCarvedCube(localMs), releaseCarvedCube()
//       the scene's three steps (scenes.h).
//   dentMesh(cx, cy, cz, radius, reference, source, target)
//       for every vertex: a source position inside the sphere (on its surface counts as
//       inside) is pushed out to the surface, then each coordinate limited to at most the
//       reference's; a position outside is copied. Writes the target's positions only. The
//       three meshes share vertex count and order.
//   carveCube(t, reference, onceDented, twiceDented)
//       the carved cube's mesh work at local time t ms: two dents by spheres of radius 0.35
//       wandering 0.4 from the centre, then the normals of the twice-dented cube.
#pragma once
#include <cstdint>

#include "gfx/mesh.h"

void setupCarvedCube();
void renderCarvedCube(uint32_t localMs);
void releaseCarvedCube();

void dentMesh(float cx, float cy, float cz, float radius, const Mesh& reference,
              const Mesh& source, Mesh& target);
void carveCube(double t, const Mesh& reference, Mesh& onceDented, Mesh& twiceDented);
