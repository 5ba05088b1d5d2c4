// Immediate-mode primitives as triangles.
#include "gl11/primitives.h"

#include "gl11/gl11.h"

namespace {

// Turns a run of vertices into triangles by index alone, never reading the vertices.
// triangleCorners picks the pattern for the mode and appends through this helper, so what corners
// already holds is kept.
void triangle(std::vector<int>& corners, int a, int b, int c) {
  corners.push_back(a);
  corners.push_back(b);
  corners.push_back(c);
}

}  // namespace

bool triangleCorners(unsigned mode, int count, std::vector<int>& corners) {
  switch (mode) {
    case GL_TRIANGLES:
      for (int i = 0; i + 2 < count; i += 3) triangle(corners, i, i + 1, i + 2);
      return true;
    case GL_QUADS:
      for (int i = 0; i + 3 < count; i += 4) {
        triangle(corners, i, i + 1, i + 2);
        triangle(corners, i, i + 2, i + 3);
      }
      return true;
    case GL_TRIANGLE_STRIP:
      // Every other triangle of a strip runs the other way round: its first two swapped.
      for (int i = 2; i < count; ++i) {
        // Four vertices give 0 1 2, then 2 1 3.
        if (i % 2 == 0) triangle(corners, i - 2, i - 1, i);
        else triangle(corners, i - 1, i - 2, i);
      }
      return true;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
      for (int i = 2; i < count; ++i) triangle(corners, 0, i - 1, i);
      return true;
    case GL_QUAD_STRIP:
      for (int i = 0; i + 3 < count; i += 2) {
        // Vertices come in pairs across the strip, so the outline is i, i + 1, i + 3, i + 2: four
        // give 0 1 3 and 0 3 2.
        triangle(corners, i, i + 1, i + 3);
        triangle(corners, i, i + 3, i + 2);
      }
      return true;
    default: return false;
  }
}
