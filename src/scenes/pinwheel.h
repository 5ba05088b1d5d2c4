// Lit pinwheel: its steps, and the triangle subdivision that tessellates its wedges.
//
//   setupPinwheel(), renderPinwheel(localMs), releasePinwheel()
//       the scene's three steps (scenes.h).
//   subdivideTriangle(a, b, c, maxEdge, sink, context)
//       splits a triangle into four (midpoints of position and normal, normals averaged and
//       not renormalised) while its longest edge is strictly longer than maxEdge; children
//       in the order (a, ab, ca), (ab, bc, ca), (ab, b, bc), (ca, bc, c), each keeping the
//       parent's winding. Hands every final triangle to sink, depth first.
#pragma once
#include <cstdint>

#include "gfx/mesh.h"

void setupPinwheel();
void renderPinwheel(uint32_t localMs);
void releasePinwheel();

using TriangleSink = void (*)(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                              void* context);

void subdivideTriangle(MeshVertex a, MeshVertex b, MeshVertex c, float maxEdge, TriangleSink sink,
                       void* context);
