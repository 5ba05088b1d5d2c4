// The OpenGL the show draws with, layer build: the program's own OpenGL 1.1 and GLU
// (gl11/gl11.h) over OpenGL ES 3. The build puts this folder or src/gl11/desktop/ on the
// include path; the show's files and the platform layer include show_gl.h and nothing else of
// GL.
//
//   kShowGLContextMajor, kShowGLContextMinor, kShowGLContextProfile
//       the context the display asks SDL for: OpenGL ES 3.0 (SDL's profile mask for ES, 4).
//   startShowGLContext()  (gl11.h)
//       called by the display on every context it has just made current, before any GL call
//       on it: the layer's state goes back to OpenGL's defaults, its textures, lists and
//       shaders forgotten (they went with the context before), as a new context has it.
#pragma once

#include "gl11/gl11.h"

constexpr int kShowGLContextMajor = 3;
constexpr int kShowGLContextMinor = 0;
constexpr int kShowGLContextProfile = 4;
