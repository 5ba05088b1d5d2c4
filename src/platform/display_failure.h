// Why the display could not be opened or its context renewed: what the display and the
// framebuffer report (display.h's displayFailure, framebuffer.h's FramebufferSetup).
#pragma once
#include <string>

// The show's own line when no window or GL context can be made, or its driver does not load.
constexpr const char* kOpenGLFailed = "Error opening OpenGL!";

struct DisplayFailure {
  int exitCode;         // the program's exit code: 1, or 2 for a bad argument
  std::string message;  // one line
};
