// Carved cube: its steps, the mesh work that carves the cube, and its glow pass.
//
//   setupCarvedCube(), renderCarvedCube(localMs), releaseCarvedCube()
//       the scene's three steps (scenes.h).
//   grabCarvedCubeGlow()
//       the glow's first half, in the caller's viewport (0, 0, side, side), side that of
//       glowSquare(kCarvedCubeGlowSize) (show_size.h), where the cube has just been
//       drawn: that square of the back buffer copied into the scene's glow texture and
//       blurred there four times (feedbackBlurTexture, passes.h, grey 0.34, shift 1).
//       Needs the scene set up.
//   addCarvedCubeGlow()
//       the glow's second half: culling, depth test and lighting off, both matrices
//       identity, the glow texture stretched over the current viewport and added
//       (blend ONE, ONE); blending is off afterwards.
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

constexpr int kCarvedCubeGlowSize = 128;  // side of the glow's square at 800 x 600, pixels

void setupCarvedCube();
void renderCarvedCube(uint32_t localMs);
void releaseCarvedCube();

void grabCarvedCubeGlow();
void addCarvedCubeGlow();

void dentMesh(float cx, float cy, float cz, float radius, const Mesh& reference,
              const Mesh& source, Mesh& target);
void carveCube(double t, const Mesh& reference, Mesh& onceDented, Mesh& twiceDented);
