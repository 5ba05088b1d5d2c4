// Offline runs on Linux draw with SDL's offscreen driver: EGL on Mesa, no display needed. Its
// window is an EGL surface of its own, whose back buffer keeps what is drawn into it.
#include "platform/offline_display.h"

const char* offlineVideoDriver() { return "offscreen"; }

bool offlineWindowBufferKept() { return true; }
