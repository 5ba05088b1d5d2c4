// Offline runs on Linux draw with SDL's offscreen driver: EGL on Mesa, no display needed.
#include "platform/platform.h"

const char* offlineVideoDriver() { return "offscreen"; }
