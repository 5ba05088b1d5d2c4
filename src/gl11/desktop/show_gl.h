// The OpenGL the show draws with, desktop build: the system's OpenGL 1.1 and GLU, with the
// extension declarations (the framebuffer-object types the platform layer loads). The build
// puts this folder or src/gl11/layer/ on the include path; the show's files and the platform
// layer include show_gl.h and nothing else of GL.
//
//   kShowGLContextMajor, kShowGLContextMinor, kShowGLContextProfile
//       the context the display asks SDL for: any from OpenGL 1.1 up, made the way that
//       predates profiles (profile mask 0).
//   startShowGLContext()
//       called by the display on every context it has just made current, before any GL call
//       on it: the system's GL keeps its state per context itself, so there is nothing to do.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

constexpr int kShowGLContextMajor = 1;
constexpr int kShowGLContextMinor = 1;
constexpr int kShowGLContextProfile = 0;

inline void startShowGLContext() {}
