// Whether the live window needs the program's icon given to it. One implementation per OS
// (window_icon_posix.cpp, window_icon_windows.cpp).
//
//   windowTakesFileIcon()  true where the system shows the icon built into the program file
//                          on its windows (Windows: the .exe's icon resource, at every size);
//                          false where the program must give its window an icon (X11).
#pragma once

bool windowTakesFileIcon();
