// Foreign windows on X11: the host stops the show before its window goes.
#include "platform/foreign_window.h"

bool nativeWindowExists(uintptr_t) { return true; }
