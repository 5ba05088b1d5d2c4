// What offline runs draw with on this OS: one file per OS (offline_display_posix.cpp,
// _windows.cpp).
//
//   offlineVideoDriver()      the SDL video driver offline runs ask for: "offscreen" on Linux
//                             (EGL, no display needed); "windows" on Windows, where that
//                             driver has no OpenGL, so offline runs draw into a hidden window.
//   offlineWindowBufferKept() whether that window's back buffer keeps what is drawn into it,
//                             so offline runs can draw there without framebuffer objects: on
//                             Linux (an EGL surface of its own), not on Windows (a hidden
//                             window owns none of its pixels).
#pragma once

const char* offlineVideoDriver();
bool offlineWindowBufferKept();
