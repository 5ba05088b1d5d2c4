// The display: the show's window, its GL context and the framebuffer it draws into, on SDL2
// and OpenGL. The show draws into an 800 x 600 offscreen framebuffer (RGBA8, 24-bit depth)
// that stands for its fullscreen back buffer; every read of "the back buffer" reads it. The
// window queues only key-downs, window events and quit (events.h reads them); the mouse,
// key-ups and text input never are.
//
//   openShowDisplay(options)  makes the window (or, offline, a hidden one) and its GL
//                             context, makes the framebuffer and binds it; false on failure.
//                             Live, a video driver that shows no window (SDL's fallback when
//                             no display answers) is a failure unless SDL_VIDEODRIVER chose it,
//                             and a display that has not made the window and context within 5 s
//                             ends the program: "Error opening OpenGL!" and exit code 1. A
//                             context that cannot be made gets the box "Unable to Create OpenGL
//                             Rendering Context!" (nothing on stderr: the caller's message is
//                             the one line there). The display libraries' own messages while
//                             looking for a display are kept off stderr.
//   revealShowWindow()        shows a live window that was made hidden; else does nothing.
//   renewShowContext()        replaces the GL context by a fresh one on the same window, with
//                             a new framebuffer bound: every GL state at its default, every
//                             texture and display list gone. False on failure.
//   presentShowFrame()        live, window shown: blits the framebuffer scaled to the window,
//                             aspect kept, black around it, opaque, then swaps; the viewport,
//                             scissor, clear colour and colour mask are left as it found them.
//                             Offline or hidden: does nothing.
//   readShowFramebuffer(out)  800 * 600 RGBA pixels, bottom row first.
//   toggleShowFullscreen()    switches between fullscreen on the desktop and a window; a
//                             window that started fullscreen gets the look of --window the
//                             first time it leaves (border, resizable, 800 x 600, centred).
//   closeShowDisplay()        destroys the window, shows the pointer again.
//   offlineVideoDriver()      the SDL video driver offline runs ask for: "offscreen" on Linux
//                             (EGL, no display needed); "windows" on Windows, where that
//                             driver has no OpenGL, so offline runs draw into a hidden window.
//                             One file per OS (offline_display_posix.cpp, _windows.cpp).
//   showErrorMessage(text)    writes the text to stderr and, when message boxes are allowed
//                             (live on a desktop), shows it in a box titled " _52.quartzmoth",
//                             in front of the show's window while there is one.
#pragma once

constexpr int kShowWidth = 800;  // the show's picture in pixels
constexpr int kShowHeight = 600;

struct DisplayOptions {
  bool offline = false;      // no window on screen, nothing presented
  bool windowed = false;     // a resizable 800 x 600 window instead of fullscreen desktop
  bool vsync = true;         // swap waits for the display
  bool messageBoxes = true;  // errors may also show in a message box
  bool hidden = false;       // live: the window stays hidden until revealShowWindow()
};

bool openShowDisplay(const DisplayOptions& options);
void revealShowWindow();
bool renewShowContext();
void presentShowFrame();
void readShowFramebuffer(unsigned char* rgbaOut);
void toggleShowFullscreen();
void closeShowDisplay();
const char* offlineVideoDriver();
void showErrorMessage(const char* text);
