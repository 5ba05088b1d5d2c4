// The letterbox viewport.
#include "gfx/letterbox.h"

#include <GL/gl.h>

void useLetterboxViewport() {
  glViewport(kLetterboxX, kLetterboxY, kLetterboxWidth, kLetterboxHeight);
}
