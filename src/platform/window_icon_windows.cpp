// Windows shows the .exe's own icon resource on its windows, at every size it holds.
#include "platform/window_icon.h"

bool windowTakesFileIcon() { return true; }
