// A new canvas for each WebGL context, in the old one's place.
#include "platform/context_surface.h"

#include <emscripten.h>

namespace {

// The page's canvas (Module.canvas, whose element id SDL looks the canvas up by) replaced by
// a copy of its element without its context, at its size in pixels.
EM_JS(void, replaceCanvas, (), {
  const old = Module.canvas;
  if (!old || !old.parentNode) return;
  const fresh = old.cloneNode(false);
  fresh.width = old.width;
  fresh.height = old.height;
  old.parentNode.replaceChild(fresh, old);
  Module.canvas = fresh;
});

}  // namespace

void prepareContextSurface() { replaceCanvas(); }
