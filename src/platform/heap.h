// The start-up heap. One file per OS (heap_posix.cpp, heap_windows.cpp).
//
//   prepareStartupHeap()      first thing in the program: big blocks come from one heap that
//                             keeps freed memory, and (Linux) its first 64 MB ask for huge
//                             pages, so filling it at start-up costs few page faults. Windows
//                             has no such settings: there it does nothing. Changes no result.
#pragma once

void prepareStartupHeap();
