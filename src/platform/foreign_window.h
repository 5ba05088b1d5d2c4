// Windows another program makes and gives the show to draw in (a screen saver host's), by
// their native id. One implementation per OS (foreign_window_posix.cpp,
// foreign_window_windows.cpp).
//
//   nativeWindowExists(id)  whether the window still exists: on Windows whether the HWND
//                           names a window; on X11 always true, since XScreenSaver stops its
//                           screen savers with SIGTERM before it takes its window away.
#pragma once
#include <cstdint>

bool nativeWindowExists(uintptr_t id);
