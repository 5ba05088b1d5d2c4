// The renderer's name as the desktop's GL driver gives it.
#include "platform/renderer_name.h"

#include "show_gl.h"

#include <string>

std::string rendererName() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer != nullptr ? renderer : "";
}
