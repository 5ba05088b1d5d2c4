// The display on SDL2: window, GL context and the offscreen framebuffer that stands for the
// show's back buffer; fullscreen switching; error messages.
#include "platform/display.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/deadline.h"
#include "platform/standard_streams.h"

namespace {

// The window's title, also the title of every message box.
constexpr const char* kShowTitle = " _52.quartzmoth";

struct Display {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint framebuffer = 0;   // the show's 800 x 600 back buffer
  GLuint colourBuffer = 0;  // RGBA8 renderbuffer
  GLuint depthBuffer = 0;   // 24-bit depth renderbuffer
  bool offline = false;
  bool hidden = false;  // live window not shown yet
  bool vsync = true;
  bool messageBoxes = false;
  bool hadWindowLook = false;  // the window has had its border and 800 x 600 size once
};

Display display;

// Framebuffer objects are not part of OpenGL 1.1: fetched from the driver at run time.
PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;

template <typename F>
bool loadGLFunction(F& function, const char* name) {
  function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return function != nullptr;
}

bool loadFramebufferFunctions() {
  return loadGLFunction(genFramebuffers, "glGenFramebuffers") &&
         loadGLFunction(bindFramebuffer, "glBindFramebuffer") &&
         loadGLFunction(genRenderbuffers, "glGenRenderbuffers") &&
         loadGLFunction(bindRenderbuffer, "glBindRenderbuffer") &&
         loadGLFunction(renderbufferStorage, "glRenderbufferStorage") &&
         loadGLFunction(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
         loadGLFunction(checkFramebufferStatus, "glCheckFramebufferStatus") &&
         loadGLFunction(blitFramebuffer, "glBlitFramebuffer");
}

// The show's back buffer: colour and depth renderbuffers of 800 x 600, left bound for both
// drawing and reading, so every draw, glReadPixels and glCopyTexSubImage2D uses it.
bool createShowFramebuffer() {
  if (!loadFramebufferFunctions()) return false;
  genRenderbuffers(1, &display.colourBuffer);
  bindRenderbuffer(GL_RENDERBUFFER, display.colourBuffer);
  renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kShowWidth, kShowHeight);
  genRenderbuffers(1, &display.depthBuffer);
  bindRenderbuffer(GL_RENDERBUFFER, display.depthBuffer);
  renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kShowWidth, kShowHeight);
  genFramebuffers(1, &display.framebuffer);
  bindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                          display.colourBuffer);
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                          display.depthBuffer);
  return checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// What the window's visual must offer, asked before the window exists because it chooses the
// visual: double-buffered RGB for the presented picture, a compatibility profile for OpenGL
// 1.1. The show's depth buffer and alpha live in its own framebuffer, so the window needs
// neither.
void askForWindowVisual() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// The context on the window, made current, with the show's framebuffer bound. On failure
// nothing of it is left.
bool createGLContext() {
  display.context = SDL_GL_CreateContext(display.window);
  if (display.context == nullptr) return false;
  if (SDL_GL_MakeCurrent(display.window, display.context) == 0 && createShowFramebuffer())
    return true;
  SDL_GL_DeleteContext(display.context);
  display.context = nullptr;
  return false;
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

// The show reads key-downs, window events and quit; everything else (the mouse above all,
// which can post a thousand moves a second) is never queued, so it cannot stand between a
// key-down and the frame that handles it.
const SDL_EventType ignoredEvents[] = {
    SDL_KEYUP,
    SDL_TEXTEDITING,
    SDL_TEXTINPUT,
    SDL_TEXTEDITING_EXT,
    SDL_KEYMAPCHANGED,
    SDL_MOUSEMOTION,
    SDL_MOUSEBUTTONDOWN,
    SDL_MOUSEBUTTONUP,
    SDL_MOUSEWHEEL,
    SDL_FINGERDOWN,
    SDL_FINGERUP,
    SDL_FINGERMOTION,
    SDL_DOLLARGESTURE,
    SDL_DOLLARRECORD,
    SDL_MULTIGESTURE,
    SDL_CLIPBOARDUPDATE,
    SDL_DROPFILE,
    SDL_DROPTEXT,
    SDL_DROPBEGIN,
    SDL_DROPCOMPLETE,
    SDL_AUDIODEVICEADDED,
    SDL_AUDIODEVICEREMOVED,
    SDL_SENSORUPDATE,
    SDL_DISPLAYEVENT,
    SDL_LOCALECHANGED,
    SDL_RENDER_TARGETS_RESET,
    SDL_RENDER_DEVICE_RESET,
};

void ignoreUnusedEvents() {
  for (SDL_EventType type : ignoredEvents) SDL_EventState(type, SDL_IGNORE);
}

// How long a live display has to open the window and its GL context.
constexpr uint32_t kDisplayAnswerMs = 5000;

// The text in a box when boxes are allowed. While the show's window exists the box is its
// child, so it stays in front of a fullscreen window instead of hiding behind it.
void showErrorBox(const char* text) {
  if (display.messageBoxes)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kShowTitle, text, display.window);
}

// The video subsystem on a display that answers. The display libraries' own words on why
// none does (Wayland's "XDG_RUNTIME_DIR is invalid", X's authorisation errors) are kept off
// standard error: the caller says in one line that no display could be opened.
bool startVideo(const DisplayOptions& options) {
  muteErrorOutput();
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  restoreErrorOutput();
  if (!started) return false;
  if (!options.offline && showsNoWindow(SDL_GetCurrentVideoDriver()) && !userChoseVideoDriver()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

// The window and its GL context, as openShowDisplay() makes them; the context is left to the
// caller to check, so that its message box is shown outside the display's deadline.
bool openWindow(const DisplayOptions& options) {
  if (!startVideo(options)) return false;
  ignoreUnusedEvents();
  askForWindowVisual();

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = kShowWidth, height = kShowHeight;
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
  display.window = SDL_CreateWindow(kShowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags);
  return display.window != nullptr;
}

}  // namespace

bool openShowDisplay(const DisplayOptions& options) {
  display.offline = options.offline;
  display.hidden = options.hidden && !options.offline;
  display.vsync = options.vsync;
  display.messageBoxes = options.messageBoxes && !options.offline;
  display.hadWindowLook = options.windowed;
  // A display that takes the connection but never answers (a frozen X server) would hold the
  // program in the display library forever: live, it gets a few seconds.
  if (!options.offline) startDeadline(kDisplayAnswerMs, 1, "Error opening OpenGL!");
  const bool opened = openWindow(options) && createGLContext();
  stopDeadline();
  if (!opened) {
    // The show's own box for a context that could not be made; the caller's message says
    // the rest, so standard error gets one line.
    if (display.window != nullptr) {
      showErrorBox("Unable to Create OpenGL Rendering Context!");
      SDL_DestroyWindow(display.window);
      display.window = nullptr;
    }
    return false;
  }
  if (!options.offline) {
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SDL_ShowCursor(SDL_DISABLE);
    if (!display.hidden) SDL_RaiseWindow(display.window);
  }
  return true;
}

void revealShowWindow() {
  if (!display.hidden) return;
  display.hidden = false;
  SDL_ShowWindow(display.window);
  SDL_RaiseWindow(display.window);
}

bool renewShowContext() {
  SDL_GL_MakeCurrent(display.window, nullptr);
  SDL_GL_DeleteContext(display.context);
  display.context = nullptr;
  if (!createGLContext()) return false;
  if (!display.offline) SDL_GL_SetSwapInterval(display.vsync ? 1 : 0);
  return true;
}

// Scales the 800 x 600 picture to the window's drawable area with its aspect kept, black
// around it, alpha opaque everywhere (a compositor may honour window alpha), swaps, and binds
// the show's framebuffer again. The scissor, viewport, clear colour and colour mask it found
// are put back, so the next frame starts from the state the show left, live as offline.
void presentShowFrame() {
  if (display.offline || display.hidden) return;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(display.window, &width, &height);
  int fitWidth = width, fitHeight = width * kShowHeight / kShowWidth;
  if (fitHeight > height) {
    fitHeight = height;
    fitWidth = height * kShowWidth / kShowHeight;
  }
  const int left = (width - fitWidth) / 2, bottom = (height - fitHeight) / 2;

  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLfloat clearColour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
  GLboolean colourMask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);

  glDisable(GL_SCISSOR_TEST);
  bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT);
  bindFramebuffer(GL_READ_FRAMEBUFFER, display.framebuffer);
  blitFramebuffer(0, 0, kShowWidth, kShowHeight, left, bottom, left + fitWidth,
                  bottom + fitHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);  // the blit brought the show's alpha
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(display.window);

  bindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
  glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
  glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void readShowFramebuffer(unsigned char* rgbaOut) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kShowWidth, kShowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgbaOut);
}

void toggleShowFullscreen() {
  if ((SDL_GetWindowFlags(display.window) & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(display.window, 0);
  if (display.hadWindowLook) return;
  display.hadWindowLook = true;
  SDL_SetWindowBordered(display.window, SDL_TRUE);
  SDL_SetWindowResizable(display.window, SDL_TRUE);
  SDL_SetWindowSize(display.window, kShowWidth, kShowHeight);
  SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void closeShowDisplay() {
  if (display.window == nullptr) return;
  SDL_ShowCursor(SDL_ENABLE);
  SDL_DestroyWindow(display.window);
  display.window = nullptr;
}

void showErrorMessage(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  showErrorBox(text);
}
