// The renderer's name behind the page's WebGL context, asked of the browser.
#include "platform/renderer_name.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// The unmasked renderer of the current WebGL context (GLctx, emscripten's), or its masked
// one; a string on the heap for the caller to free, or null without a context.
EM_JS(char*, webglRendererName, (), {
  if (typeof GLctx == 'undefined' || !GLctx) return 0;
  const info = GLctx.getExtension('WEBGL_debug_renderer_info');
  const name = GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER);
  return stringToNewUTF8(String(name || ""));
});

}  // namespace

std::string rendererName() {
  char* name = webglRendererName();
  if (name == nullptr) return "";
  std::string text = name;
  std::free(name);
  return text;
}
