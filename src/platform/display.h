// The display: the show's window, its GL context and the framebuffer it draws into, on SDL2
// and OpenGL. The context is any the driver offers from OpenGL 1.1 up. The show draws into an
// offscreen framebuffer (RGBA8, 24-bit depth) of the show size (show_size.h: the output times
// the anti-aliasing N each way; 800 x 600 as the show was made) that stands for its fullscreen
// back buffer; every read of "the back buffer" reads it. That takes framebuffer objects
// (OpenGL 3.0, ARB_ or EXT_framebuffer_object; live also their blit). Without them, or with
// the environment variable QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS=1, the window's own back buffer
// (RGBA8, 24-bit depth, asked of every window) is the show's: the show size is then the
// window's drawable size with N 1. Live, a --size or --aa that asks otherwise gives way to
// that, and one line on stderr says so; offline, only 800 x 600 at N 1 is drawn (anything else
// is a failure, exit code 2), and only where offlineWindowBufferKept().
// The window queues only key-downs, window events and quit (events.h reads them); the mouse,
// key-ups and text input never are (events.h). The window and the context are display.cpp's;
// presenting a frame in the window is present.cpp's (present.h); the framebuffer, its size and
// its readback are framebuffer.cpp's (framebuffer.h).
//
// The show size: offline and with --size it is the size asked. Live without --size it
// follows the window: the drawable size in pixels, except that on a software renderer
// (rendererName() naming llvmpipe, softpipe, "GDI Generic", "Software" or, in a browser,
// SwiftShader) a picture taller than kSoftwareLiveHeight is drawn at that height (with
// framebuffer objects) and scaled up when presented, which keeps the frame rate. The anti-aliasing, unless asked: 2 live on a
// hardware renderer, else 1; live without --size and --aa, it drops to 1 where 2 would pass
// the driver's limits.
//
//   openShowDisplay(options)  makes the window (or, offline, a hidden one) and its GL
//                             context, sets the show size, makes the framebuffer and binds it;
//                             false on failure (displayFailure() says why).
//                             Live, a video driver that shows no window (SDL's fallback when
//                             no display answers) is a failure unless SDL_VIDEODRIVER chose it,
//                             and a display that has not made the window and context within 5 s
//                             ends the program: "Error opening OpenGL!" and exit code 1. A
//                             context that cannot be made gets the box "Unable to Create OpenGL
//                             Rendering Context!" (nothing on stderr: the caller's message is
//                             the one line there). The display libraries' and drivers' own
//                             messages while the window and context are made are kept off
//                             stderr.
//   revealShowWindow()        shows a live window that was made hidden; else does nothing.
//   renewShowContext()        replaces the GL context by a fresh one on the same window, with
//                             a new framebuffer bound, at the show size as set now
//                             (setShowSize; following the window: at the window's size
//                             now): every GL state at its default, every texture and display
//                             list gone. False on failure; the libraries' own messages are
//                             kept off stderr, as above.
//   displayFailure()          why openShowDisplay or renewShowContext last failed: exit code 2
//                             and a line naming the argument when the size times N passes the
//                             driver's largest framebuffer or viewport, or when offline asks
//                             for more than the window's back buffer draws; 1 and a line when
//                             the framebuffer could not be made (out of memory, incomplete)
//                             or offline needs framebuffer objects the driver lacks;
//                             otherwise 1 and "Error opening OpenGL!".
//   windowSizeSettled()       live, following the window: true once the window's drawable
//                             size (as the display has it, display_connection.h, not as SDL
//                             believes it) has differed from the show size for 0.2 s without
//                             changing; the caller then remakes everything through a fresh
//                             context (renewShowContext). Otherwise false.
//   toggleShowFullscreen()    switches between fullscreen on the desktop and a window; a
//                             window that started fullscreen gets the look of --window the
//                             first time it leaves (border, resizable, the window size asked
//                             or 800 x 600, centred). The window is made to cover its display
//                             before fullscreen is asked for, and leaving puts a window back
//                             where and as large as it was, so both ways work where no
//                             window manager honours the request.
//   fitWindowSize(width, height, roomWidth, roomHeight)
//                             the size a window of width x height opens at in room of that
//                             size: as asked where it fits, else shrunk to the largest size of
//                             its shape (4:3 for 800 x 600) that fits, whole pixels.
// A window (--window, or leaving fullscreen) opens within the screen's usable area (the
// screen without its panels, less the window's frame where the system tells it), centred
// there, by fitWindowSize: a netbook's 1024 x 600 screen gets the whole picture. The window
// carries the icon given in the options where the system does not take it from the program
// file (window_icon.h).
//   closeShowDisplay()        destroys the window, shows the pointer again.
//   showInformationBox(text)  shows the text in a box titled " _52.quartzmoth" and waits for
//                             its click; false where no box can be shown (no display).
//   foreignWindowGone()       whether the window another program gave the show to draw in
//                             (DisplayOptions::foreignWindow) has been destroyed, as Windows'
//                             preview window is when its dialog closes; false for the show's
//                             own window. The frame loop then ends the show as a close does.
//   showErrorMessage(text)    writes the text to stderr and, when message boxes are allowed
//                             (live on a desktop), shows it in a box titled " _52.quartzmoth",
//                             in front of the show's window while there is one. While
//                             the box waits for its click, every deadline (deadline.h) is
//                             held: the start-up limit counts none of that time.
#pragma once
#include <cstdint>

#include "platform/display_failure.h"
#include "platform/show_size.h"

struct DisplayOptions {
  bool offline = false;      // no window on screen, nothing presented
  bool windowed = false;     // a resizable window instead of fullscreen desktop
  bool vsync = true;         // swap waits for the display
  bool messageBoxes = true;  // errors may also show in a message box
  bool hidden = false;       // live: the window stays hidden until revealShowWindow()
  // The show size asked (--size), pixels; 0 x 0: live, follow the window. A window (offline
  // or --window) opens at it, 800 x 600 when following.
  int width = kShowWidth;
  int height = kShowHeight;
  int samples = 1;  // N (--aa): 1, 2 or 4; 0: the default for the renderer
  // A window another program made and gives the show to draw in (a screen saver's, by its
  // native id: an X window, a Windows HWND); 0 for a window of the show's own. The show
  // follows its size and never moves, resizes or shows it.
  uintptr_t foreignWindow = 0;
  // The window's icon: iconSize x iconSize RGBA pixels, first row the top; none if nullptr.
  const unsigned char* icon = nullptr;
  int iconSize = 0;
};

struct WindowSize {
  int width, height;  // screen units
};

bool openShowDisplay(const DisplayOptions& options);
void revealShowWindow();
bool renewShowContext();
const DisplayFailure& displayFailure();
bool windowSizeSettled();
void toggleShowFullscreen();
WindowSize fitWindowSize(int width, int height, int roomWidth, int roomHeight);
void closeShowDisplay();
void showErrorMessage(const char* text);
bool showInformationBox(const char* text);
bool foreignWindowGone();
