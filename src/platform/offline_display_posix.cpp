// Offline runs on Linux draw with SDL's offscreen driver: EGL on Mesa, no display needed.
#include "platform/display.h"

const char* offlineVideoDriver() { return "offscreen"; }
