// Offline runs on Windows draw into a hidden window of SDL's own Windows driver: SDL's
// offscreen driver has no OpenGL there.
#include "platform/display.h"

const char* offlineVideoDriver() { return "windows"; }
