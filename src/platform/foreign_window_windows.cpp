// Foreign windows on Windows: the preview window of the screen saver dialog, destroyed with
// the dialog without a word to the program drawing in it.
#include "platform/foreign_window.h"

#include <windows.h>

bool nativeWindowExists(uintptr_t id) { return IsWindow(reinterpret_cast<HWND>(id)) != 0; }
