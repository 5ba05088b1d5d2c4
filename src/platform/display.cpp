// The display on SDL2: window, GL context (the show's framebuffer made on it, framebuffer.h),
// fullscreen switching and the window's size settling; error messages. Presenting is
// present.cpp's, the events the window queues events.cpp's.
#include "platform/display.h"

#include <SDL.h>
#include "show_gl.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/context_surface.h"
#include "platform/deadline.h"
#include "platform/display_connection.h"
#include "platform/events.h"
#include "platform/foreign_window.h"
#include "platform/framebuffer.h"
#include "platform/present.h"
#include "platform/show_size.h"
#include "platform/window_icon.h"
#include "platform/standard_streams.h"

namespace {

// The window's title, also the title of every message box.
constexpr const char* kShowTitle = " _52.quartzmoth";

struct Display {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  FramebufferSetup setup;  // the run's kind, the size choices left open, the last failure
  bool hidden = false;     // live window not shown yet
  bool vsync = true;
  bool messageBoxes = false;
  bool hadWindowLook = false;    // the window has had its border and window size once
  uintptr_t foreignWindow = 0;   // the window another program gave the show, 0 for its own
  int windowWidth = kShowWidth;  // the size a window opens at, screen units
  int windowHeight = kShowHeight;
  bool windowPlaced = false;  // a window went fullscreen from windowX, windowY, screen units
  int windowX = 0;
  int windowY = 0;
  int settlingWidth = 0;  // following: the drawable size last seen, pixels
  int settlingHeight = 0;
  uint32_t settlingSince = 0;  // SDL ticks when it was first seen
};

Display display;

// How long the window's drawable size must hold still before the show is remade at it.
constexpr uint32_t kSizeSettleMs = 200;

// What the window's visual must offer, asked before the window exists because it chooses the
// visual: double-buffered RGBA with 24 depth bits, so that its back buffer can be the show's
// where the driver has no framebuffer objects; and the context show_gl.h names: with the
// system's GL any from OpenGL 1.1 up (version 1.1 with no profile asks SDL for a context made
// the way that predates versions and profiles, which every driver offers at the highest
// compatible version it has), with the program's own GL layer OpenGL ES 3.
void askForWindowVisual() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kShowGLContextMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kShowGLContextMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kShowGLContextProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// The context on the window, made current, with the show's framebuffer bound. On failure
// nothing of it is left; the context stays when only the framebuffer could not be made
// (the caller's message is then the framebuffer's), to go with the window. Callers keep
// standard error muted meanwhile: the display libraries' own words on why no display answers
// or no driver loads (Wayland's "XDG_RUNTIME_DIR is invalid", X's authorisation errors, Mesa's
// and EGL's driver warnings) would come before the one line the program says about it.
bool createGLContext() {
  display.setup.failure = {1, kOpenGLFailed};
  prepareContextSurface();
  display.context = SDL_GL_CreateContext(display.window);
  if (display.context == nullptr) return false;
  // The show needs OpenGL 1.1 (texture objects, vertex arrays, copies into textures).
  const bool current = SDL_GL_MakeCurrent(display.window, display.context) == 0;
  if (current) startShowGLContext();
  if (!current || glVersion() < 11) {
    SDL_GL_DeleteContext(display.context);
    display.context = nullptr;
    return false;
  }
  forgetPresentedFrame();
  int width = 0, height = 0;
  windowSizeOnDisplay(display.window, width, height);
  return createShowFramebuffer(display.setup, width, height);
}

// SDL falls back to drivers that show nothing when no display can be reached; live, such a
// driver is only right when the user asked for it by name.
bool showsNoWindow(const char* driver) {
  const char* silent[] = {"offscreen", "dummy", "evdev"};
  for (const char* name : silent)
    if (driver != nullptr && std::strcmp(driver, name) == 0) return true;
  return false;
}

bool userChoseVideoDriver() {
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  return chosen != nullptr && chosen[0] != '\0';
}

// How long a live display has to open the window and its GL context.
constexpr uint32_t kDisplayAnswerMs = 5000;

// The text in a box when boxes are allowed. While the show's window exists the box is its
// child, so it stays in front of a fullscreen window instead of hiding behind it. The time
// the box waits for its click is the user's, not a call hanging: no deadline runs meanwhile.
void showErrorBox(const char* text) {
  if (!display.messageBoxes) return;
  holdDeadlines();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kShowTitle, text, display.window);
  resumeDeadlines();
}

// The video subsystem on a display that answers.
bool startVideo(const DisplayOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!options.offline && showsNoWindow(SDL_GetCurrentVideoDriver()) && !userChoseVideoDriver()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

// The icon of the window, for window managers and task bars that take it from the program.
void showWindowIcon(const unsigned char* rgba, int size) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(rgba), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(display.window, icon);
  SDL_FreeSurface(icon);
}

// The window at width x height, or smaller where the screen's usable area (less the window's
// frame, where the system tells it) is smaller, and centred in that area.
void placeWindow(int width, int height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(display.window, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  const WindowSize fitted =
      fitWindowSize(width, height, usable.w - left - right, usable.h - top - bottom);
  if (fitted.width == width && fitted.height == height) return;
  SDL_SetWindowSize(display.window, fitted.width, fitted.height);
  SDL_SetWindowPosition(display.window,
                        usable.x + left + (usable.w - left - right - fitted.width) / 2,
                        usable.y + top + (usable.h - top - bottom - fitted.height) / 2);
}

// The window and its GL context, as openShowDisplay() makes them; the context is left to the
// caller to check, so that its message box is shown outside the display's deadline.
bool openWindow(const DisplayOptions& options) {
  if (!startVideo(options)) return false;
  ignoreUnusedEvents();
  useFullscreenSwitch(toggleShowFullscreen);
  askForWindowVisual();

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = display.windowWidth, height = display.windowHeight;
  SDL_DisplayMode desktop;
  if (options.offline) {
    flags |= SDL_WINDOW_HIDDEN;
  } else if (options.windowed) {
    flags |= SDL_WINDOW_RESIZABLE;
  } else {
    // The desktop as it is, no mode switch. The window is made at the desktop's size too, so
    // it covers the screen even where no window manager honours the fullscreen request.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  if (display.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.foreignWindow != 0) {
    // Drawn with OpenGL, on the window's own visual.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    display.foreignWindow = options.foreignWindow;
    display.window = SDL_CreateWindowFrom(reinterpret_cast<void*>(options.foreignWindow));
    return display.window != nullptr;
  }
  display.window = SDL_CreateWindow(kShowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
  if (display.window == nullptr) return false;
  if (options.icon != nullptr && !windowTakesFileIcon())
    showWindowIcon(options.icon, options.iconSize);
  if (!options.offline && options.windowed) placeWindow(width, height);
  return true;
}

}  // namespace

bool openShowDisplay(const DisplayOptions& options) {
  display.setup.offline = options.offline;
  display.hidden = options.hidden && !options.offline;
  display.vsync = options.vsync;
  display.messageBoxes = options.messageBoxes && !options.offline;
  display.hadWindowLook = options.windowed;
  display.setup.followsWindow = !options.offline && options.width == 0;
  display.setup.samplesByRenderer = options.samples == 0;
  if (options.width > 0) {
    display.windowWidth = options.width;
    display.windowHeight = options.height;
  }
  setShowSize(display.setup.followsWindow ? kShowWidth : options.width,
              display.setup.followsWindow ? kShowHeight : options.height,
              options.samples == 0 ? 1 : options.samples);
  // A display that takes the connection but never answers (a frozen X server) would hold the
  // program in the display library forever: live, it gets a few seconds.
  if (!options.offline) startDeadline(kDisplayAnswerMs, 1, kOpenGLFailed);
  muteErrorOutput();
  const bool opened = openWindow(options) && createGLContext();
  restoreErrorOutput();
  stopDeadline();
  if (opened && !display.setup.note.empty())
    std::fprintf(stderr, "%s\n", display.setup.note.c_str());
  if (!opened) {
    // The show's own box for a context that could not be made; the caller's message says
    // the rest, so standard error gets one line.
    if (display.window != nullptr) {
      if (display.context == nullptr) showErrorBox("Unable to Create OpenGL Rendering Context!");
      SDL_GL_DeleteContext(display.context);
      display.context = nullptr;
      SDL_DestroyWindow(display.window);
      display.window = nullptr;
    }
    return false;
  }
  if (!options.offline) {
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SDL_ShowCursor(SDL_DISABLE);
    if (!display.hidden) {
      SDL_RaiseWindow(display.window);
      presentInWindow(display.window);
    }
  }
  return true;
}

void revealShowWindow() {
  if (!display.hidden) return;
  display.hidden = false;
  SDL_ShowWindow(display.window);
  SDL_RaiseWindow(display.window);
  presentInWindow(display.window);
}

bool renewShowContext() {
  SDL_GL_MakeCurrent(display.window, nullptr);
  SDL_GL_DeleteContext(display.context);
  display.context = nullptr;
  muteErrorOutput();
  const bool created = createGLContext();
  restoreErrorOutput();
  if (!created) return false;
  if (!display.setup.offline) SDL_GL_SetSwapInterval(display.vsync ? 1 : 0);
  return true;
}

const DisplayFailure& displayFailure() { return display.setup.failure; }

bool windowSizeSettled() {
  if (!display.setup.followsWindow || display.hidden ||
      (SDL_GetWindowFlags(display.window) & SDL_WINDOW_MINIMIZED) != 0)
    return false;
  // The size the display has, not SDL's: without a window manager a fullscreen request
  // leaves the window as it was while SDL takes it for the screen's size.
  int width = 0, height = 0;
  windowSizeOnDisplay(display.window, width, height);
  showSizeForWindow(width, height, showSamples());
  if (width == showOutputWidth() && height == showOutputHeight()) {
    display.settlingWidth = 0;
    return false;
  }
  const uint32_t now = SDL_GetTicks();
  if (width != display.settlingWidth || height != display.settlingHeight) {
    display.settlingWidth = width;
    display.settlingHeight = height;
    display.settlingSince = now;
    return false;
  }
  return now - display.settlingSince >= kSizeSettleMs;
}

// Without a window manager nobody honours a fullscreen request: the window is made to cover
// its display first (as a fullscreen start makes it), and leaving puts it back where and as
// large as it was.
void toggleShowFullscreen() {
  if ((SDL_GetWindowFlags(display.window) & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_GetWindowPosition(display.window, &display.windowX, &display.windowY);
    SDL_GetWindowSize(display.window, &display.windowWidth, &display.windowHeight);
    display.windowPlaced = true;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(display.window), &bounds) == 0) {
      SDL_SetWindowPosition(display.window, bounds.x, bounds.y);
      SDL_SetWindowSize(display.window, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(display.window, 0);
  if (display.hadWindowLook) {
    if (!display.windowPlaced) return;
    SDL_SetWindowSize(display.window, display.windowWidth, display.windowHeight);
    SDL_SetWindowPosition(display.window, display.windowX, display.windowY);
    return;
  }
  display.hadWindowLook = true;
  SDL_SetWindowBordered(display.window, SDL_TRUE);
  SDL_SetWindowResizable(display.window, SDL_TRUE);
  SDL_SetWindowSize(display.window, display.windowWidth, display.windowHeight);
  SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  placeWindow(display.windowWidth, display.windowHeight);
}

WindowSize fitWindowSize(int width, int height, int roomWidth, int roomHeight) {
  if (roomWidth <= 0 || roomHeight <= 0 || (width <= roomWidth && height <= roomHeight))
    return {width, height};
  // The larger of the two shrink factors that still fits, as a fraction to stay exact.
  if (int64_t(roomWidth) * height <= int64_t(roomHeight) * width)
    return {roomWidth, int(int64_t(height) * roomWidth / width)};
  return {int(int64_t(width) * roomHeight / height), roomHeight};
}

void closeShowDisplay() {
  if (display.window == nullptr) return;
  presentInWindow(nullptr);
  SDL_ShowCursor(SDL_ENABLE);
  SDL_DestroyWindow(display.window);
  display.window = nullptr;
}

void showErrorMessage(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  showErrorBox(text);
}

bool showInformationBox(const char* text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kShowTitle, text, nullptr) == 0;
}

bool foreignWindowGone() {
  return display.foreignWindow != 0 && !nativeWindowExists(display.foreignWindow);
}
