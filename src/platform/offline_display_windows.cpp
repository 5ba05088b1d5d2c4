// Offline runs on Windows draw into a hidden window of SDL's own Windows driver: SDL's
// offscreen driver has no OpenGL there. A hidden window owns none of its pixels, so what is
// drawn into its back buffer may never be kept there.
#include "platform/offline_display.h"

const char* offlineVideoDriver() { return "windows"; }

bool offlineWindowBufferKept() { return false; }
