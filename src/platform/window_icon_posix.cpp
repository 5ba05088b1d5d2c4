// X11 windows show only the icon their program gives them.
#include "platform/window_icon.h"

bool windowTakesFileIcon() { return false; }
