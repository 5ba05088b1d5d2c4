// Why the display could not be opened or its context renewed: what the display and the
// framebuffer report (display.h's displayFailure, framebuffer.h's FramebufferSetup).
#pragma once
#include <string>

struct DisplayFailure {
  int exitCode;         // the program's exit code: 1, or 2 for a bad argument
  std::string message;  // one line
};
