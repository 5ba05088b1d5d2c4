// How the OpenGL 1.1 layer draws a primitive of immediate mode: as triangles, in the order of
// corners that keeps every face's winding (and so its culling and two-sided lighting) as the
// primitive has it. No GL needed.
//
//   triangleCorners(mode, count, corners)
//       appends to corners, three to a triangle, the indices (0 to count - 1) of the vertices
//       given between glBegin(mode) and glEnd: GL_TRIANGLES, GL_QUADS (a b c, a c d),
//       GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_POLYGON (a fan from the first vertex) and
//       GL_QUAD_STRIP; vertices left over by an incomplete primitive are dropped, as OpenGL
//       drops them. False for a mode that is not one of these (points and lines, which the
//       layer does not draw).
#pragma once

#include <vector>

bool triangleCorners(unsigned mode, int count, std::vector<int>& corners);
