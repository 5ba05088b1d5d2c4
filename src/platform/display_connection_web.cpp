// A web page has no connection to a display server that could be cut: nothing to watch. The
// canvas is resized by the page (and SDL hears of it at once), so SDL knows its size.
#include "platform/display_connection.h"

#include <SDL.h>

void watchDisplayConnection(const char*) {}

void windowSizeOnDisplay(SDL_Window* window, int& width, int& height) {
  SDL_GL_GetDrawableSize(window, &width, &height);
}
