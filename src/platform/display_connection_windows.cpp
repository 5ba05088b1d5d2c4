// Windows closes a window through its messages (a close counts as Escape) and has no
// connection to a display server that another program can cut: nothing to watch. A window
// is resized through its own thread's messages, so SDL knows its size.
#include "platform/display_connection.h"

#include <SDL.h>

void watchDisplayConnection(const char*) {}

void windowSizeOnDisplay(SDL_Window* window, int& width, int& height) {
  SDL_GL_GetDrawableSize(window, &width, &height);
}
