// The platform layer on SDL2: window, GL context and the offscreen framebuffer that stands
// for the show's back buffer; window events; error messages; the clock; the random numbers.
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

namespace {

struct Display {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint framebuffer = 0;     // the show's 800 x 600 back buffer
  GLuint colourBuffer = 0;    // RGBA8 renderbuffer
  GLuint depthBuffer = 0;     // 24-bit depth renderbuffer
  bool offline = false;
  bool hidden = false;        // live window not shown yet
  bool vsync = true;
  bool messageBoxes = false;
  uint32_t lastKeyCode = 0;   // key code of the last key-down, 27 for Escape
};

struct Clock {
  bool isVirtual = false;
  uint32_t virtualMs = 0;
  uint32_t liveOffsetMs = 0;  // added to the system clock, wrapping
};

Display display;
Clock clock;
uint32_t randState = 1;  // the generator starts from seed 1 in every run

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

bool createGLContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  display.context = SDL_GL_CreateContext(display.window);
  if (display.context == nullptr) return false;
  if (SDL_GL_MakeCurrent(display.window, display.context) != 0) return false;
  return createShowFramebuffer();
}

}  // namespace

bool openShowDisplay(const DisplayOptions& options) {
  display.offline = options.offline;
  display.hidden = options.hidden && !options.offline;
  display.vsync = options.vsync;
  display.messageBoxes = options.messageBoxes && !options.offline;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;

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
  display.window = SDL_CreateWindow(" _52.quartzmoth", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (display.window == nullptr) return false;

  if (!createGLContext()) {
    showErrorMessage("Unable to Create OpenGL Rendering Context!");
    SDL_DestroyWindow(display.window);
    display.window = nullptr;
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
// around it, swaps, and binds the show's framebuffer again for the next frame.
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

  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glViewport(0, 0, width, height);
  GLfloat clearColour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
  bindFramebuffer(GL_READ_FRAMEBUFFER, display.framebuffer);
  blitFramebuffer(0, 0, kShowWidth, kShowHeight, left, bottom, left + fitWidth,
                  bottom + fitHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  SDL_GL_SwapWindow(display.window);
  bindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
  glViewport(0, 94, 800, 412);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void readShowFramebuffer(unsigned char* rgbaOut) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kShowWidth, kShowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgbaOut);
}

void closeShowDisplay() {
  if (display.window == nullptr) return;
  SDL_ShowCursor(SDL_ENABLE);
  SDL_DestroyWindow(display.window);
  display.window = nullptr;
}

void handleOneMessage() {
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return;
  if (event.type == SDL_KEYDOWN) {
    // Escape is 27 as it always was; other keys keep their SDL key code, never 27.
    display.lastKeyCode = static_cast<uint32_t>(event.key.keysym.sym);
  } else if (event.type == SDL_QUIT ||
             (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
    display.lastKeyCode = 27;
  }
}

uint32_t lastKeyCode() { return display.lastKeyCode; }
void setLastKeyCode(uint32_t code) { display.lastKeyCode = code; }

void showErrorMessage(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  if (display.messageBoxes)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, " _52.quartzmoth", text, nullptr);
}

uint32_t readClockMs() {
  if (clock.isVirtual) return clock.virtualMs;
  return static_cast<uint32_t>(SDL_GetTicks64()) + clock.liveOffsetMs;
}

void useVirtualClock(uint32_t ms) {
  clock.isVirtual = true;
  clock.virtualMs = ms;
}

void setVirtualClock(uint32_t ms) { clock.virtualMs = ms; }

void continueLiveClock() {
  clock.liveOffsetMs = clock.virtualMs - static_cast<uint32_t>(SDL_GetTicks64());
  clock.isVirtual = false;
}

int platformRand() {
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7FFF);
}

void seedPlatformRand(uint32_t seed) { randState = seed; }
