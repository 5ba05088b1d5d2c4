// The display on SDL2: window, GL context and the framebuffer that stands for the show's back
// buffer (an offscreen one, or the window's own); fullscreen switching; error messages.
#include "platform/display.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/deadline.h"
#include "platform/show_size.h"
#include "platform/standard_streams.h"

namespace {

// The window's title, also the title of every message box.
constexpr const char* kShowTitle = " _52.quartzmoth";

struct Display {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint framebuffer = 0;      // the show's back buffer, at the show size
  GLuint colourBuffer = 0;     // RGBA8 renderbuffer
  GLuint depthBuffer = 0;      // 24-bit depth renderbuffer
  GLuint halfFramebuffer = 0;  // live with N 4: the picture filtered to N 2 on its way
  GLuint halfColourBuffer = 0;
  bool offline = false;
  bool hidden = false;  // live window not shown yet
  bool vsync = true;
  bool messageBoxes = false;
  bool hadWindowLook = false;    // the window has had its border and window size once
  int windowWidth = kShowWidth;  // the size a window opens at, screen units
  int windowHeight = kShowHeight;
  bool followsWindow = false;      // live without --size: the show size is the window's
  bool samplesByRenderer = false;  // no N asked: the renderer's default
  int settlingWidth = 0;           // following: the drawable size last seen, pixels
  int settlingHeight = 0;
  uint32_t settlingSince = 0;  // SDL ticks when it was first seen
  DisplayFailure failure{1, "Error opening OpenGL!"};
  // false: the driver offers no framebuffer objects (or QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS is
  // set) and the window's back buffer is the show's
  bool framebufferObjects = true;
  // window's back buffer, live: the frame last presented, RGBA rows bottom first, at the show
  // size; empty until a frame is presented on this context
  std::vector<unsigned char> heldFrame;
  std::string note;  // a line to say once the display is open, or empty
};

Display display;

// Framebuffer objects are not part of OpenGL 1.1: fetched from the driver at run time, under
// the names it offers them by.
PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;

template <typename F>
bool loadGLFunction(F& function, const char* name, const char* suffix) {
  function = reinterpret_cast<F>(SDL_GL_GetProcAddress((std::string(name) + suffix).c_str()));
  return function != nullptr;
}

// Whether the driver's GL_EXTENSIONS names the extension (a whole word of the list).
bool hasExtension(const char* name) {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const size_t length = std::strlen(name);
  for (const char* at = list; at != nullptr && (at = std::strstr(at, name)) != nullptr;
       at += length)
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

// The driver's GL_VERSION ("major.minor[.release] [vendor text]") as major * 10 + minor.
int glVersion() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (version != nullptr) std::sscanf(version, "%d.%d", &major, &minor);
  return major * 10 + minor;
}

// Framebuffer objects under the names the driver offers them by: OpenGL 3.0 and
// ARB_framebuffer_object under the core names, EXT_framebuffer_object under EXT names (the
// enums are the same), its blits then from EXT_framebuffer_blit. Live presenting needs the
// blit, offline runs do not. False when there are none, or when QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS
// is 1 (for tests, and for drivers whose framebuffer objects misbehave).
bool loadFramebufferFunctions() {
  const char* refused = SDL_getenv("QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS");
  if (refused != nullptr && std::strcmp(refused, "1") == 0) return false;
  const char* suffix = "";
  bool blits = true;
  if (glVersion() < 30 && !hasExtension("GL_ARB_framebuffer_object")) {
    if (!hasExtension("GL_EXT_framebuffer_object")) return false;
    suffix = "EXT";
    blits = hasExtension("GL_EXT_framebuffer_blit");
  }
  const bool loaded =
      loadGLFunction(genFramebuffers, "glGenFramebuffers", suffix) &&
      loadGLFunction(bindFramebuffer, "glBindFramebuffer", suffix) &&
      loadGLFunction(genRenderbuffers, "glGenRenderbuffers", suffix) &&
      loadGLFunction(bindRenderbuffer, "glBindRenderbuffer", suffix) &&
      loadGLFunction(renderbufferStorage, "glRenderbufferStorage", suffix) &&
      loadGLFunction(framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix) &&
      loadGLFunction(checkFramebufferStatus, "glCheckFramebufferStatus", suffix);
  blits = blits && loadGLFunction(blitFramebuffer, "glBlitFramebuffer", suffix);
  return loaded && (blits || display.offline);
}

// How long the window's drawable size must hold still before the show is remade at it.
constexpr uint32_t kSizeSettleMs = 200;

// Renderers that draw on the processor: their names in GL_RENDERER.
const char* const softwareRenderers[] = {"llvmpipe", "softpipe", "GDI Generic", "Software"};

bool softwareRenderer() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) return true;
  for (const char* name : softwareRenderers)
    if (std::strstr(renderer, name) != nullptr) return true;
  return false;
}

// The largest framebuffer the driver draws into: its renderbuffer and viewport limits.
void largestFramebuffer(int& width, int& height) {
  GLint viewport[2] = {0, 0}, renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  width = std::min<int>(viewport[0], renderbuffer);
  height = std::min<int>(viewport[1], renderbuffer);
}

std::string sizeText(int width, int height, const char* between) {
  return std::to_string(width) + between + std::to_string(height);
}

// The show size when following the window: its drawable size, on a software renderer with
// the picture no taller than kSoftwareLiveHeight (the size shrunk in proportion, even) when
// it has a framebuffer of its own.
void windowDrawingSize(int& width, int& height) {
  SDL_GL_GetDrawableSize(display.window, &width, &height);
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int pictureHeight = pictureIn(width, height).height;
  if (display.framebufferObjects && softwareRenderer() && pictureHeight > kSoftwareLiveHeight) {
    width = int(int64_t(width) * kSoftwareLiveHeight / pictureHeight) & ~1;
    height = int(int64_t(height) * kSoftwareLiveHeight / pictureHeight) & ~1;
  }
}

// Sets the show size for the framebuffer about to be made: the size asked, or the window's;
// N as asked or the renderer's default. False, with the failure set, when it passes the
// driver's limits.
bool chooseShowSize() {
  int width = showOutputWidth(), height = showOutputHeight();
  if (display.followsWindow) windowDrawingSize(width, height);
  int samples = showSamples();
  if (display.samplesByRenderer) samples = softwareRenderer() ? 1 : 2;
  int largestWidth = 0, largestHeight = 0;
  largestFramebuffer(largestWidth, largestHeight);
  const auto fits = [&](int n) {
    return int64_t(width) * n <= largestWidth && int64_t(height) * n <= largestHeight;
  };
  if (display.samplesByRenderer && display.followsWindow && !fits(samples)) samples = 1;
  if (display.followsWindow && !fits(samples)) {
    width = std::min(width, largestWidth / samples);
    height = std::min(height, largestHeight / samples);
  }
  setShowSize(width, height, samples);
  if (fits(samples)) return true;
  display.failure = {2, "quartzmoth: --size " + sizeText(width, height, "x") + " with --aa " +
                            std::to_string(samples) + " needs a " +
                            sizeText(width * samples, height * samples, " x ") +
                            " framebuffer; this GL driver draws at most " +
                            sizeText(largestWidth, largestHeight, " x ")};
  return false;
}

// A renderbuffer of the format at the show's framebuffer size; false when the driver could
// not hold it.
bool makeRenderbuffer(GLuint& name, GLenum format, int width, int height) {
  genRenderbuffers(1, &name);
  bindRenderbuffer(GL_RENDERBUFFER, name);
  renderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return glGetError() != GL_OUT_OF_MEMORY;
}

// Live with N 4 presenting filters in two steps of 2 x 2 (each an exact mean by a linear
// blit at half size): the first lands here.
bool createHalfFramebuffer() {
  if (display.offline || showSamples() <= 2) return true;
  const int width = showFramebufferWidth() / 2, height = showFramebufferHeight() / 2;
  if (!makeRenderbuffer(display.halfColourBuffer, GL_RGBA8, width, height)) return false;
  genFramebuffers(1, &display.halfFramebuffer);
  bindFramebuffer(GL_FRAMEBUFFER, display.halfFramebuffer);
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                          display.halfColourBuffer);
  return checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// What of the size and N asked the window's back buffer cannot draw, as the arguments would
// say it ("--size 1600x1200 --aa 2"), given the window's size; empty when it can.
std::string askedBeyond(int windowWidth, int windowHeight) {
  std::string asked;
  if (showOutputWidth() != windowWidth || showOutputHeight() != windowHeight)
    asked = "--size " + sizeText(showOutputWidth(), showOutputHeight(), "x");
  if (!display.samplesByRenderer && showSamples() > 1)
    asked += (asked.empty() ? "--aa " : " --aa ") + std::to_string(showSamples());
  return asked;
}

// Without framebuffer objects the window's back buffer is the show's, drawn into and read
// (GL_BACK, the default of a double-buffered context) as it is: the show size is the
// window's, N 1. Live, a size or N asked otherwise gives way to that, said in one line; the
// window is then followed as it changes size. Offline, only the show's own 800 x 600 at N 1
// is drawn (the window's size there), and only where the system keeps a hidden window's
// pixels (offlineWindowBufferKept).
bool useWindowBuffer() {
  display.heldFrame.clear();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(display.window, &width, &height);
  if (display.offline) {
    if (!offlineWindowBufferKept()) {
      display.failure = {1, "quartzmoth: offline runs need framebuffer objects here, and this "
                            "GL driver has none"};
      return false;
    }
    const std::string asked = askedBeyond(kShowWidth, kShowHeight);
    if (asked.empty() && width == kShowWidth && height == kShowHeight) return true;
    display.failure = {2, "quartzmoth: " + (asked.empty() ? "this size" : asked) +
                              " needs framebuffer objects, and this GL driver has none"};
    return false;
  }
  const std::string asked = display.followsWindow
                                ? askedBeyond(showOutputWidth(), showOutputHeight())
                                : askedBeyond(width, height);
  if (!asked.empty())
    display.note = "quartzmoth: this GL driver has no framebuffer objects: the show is drawn "
                   "at the window's size without anti-aliasing, not " +
                   asked;
  display.followsWindow = true;
  display.samplesByRenderer = false;
  setShowSize(std::max(width, 1), std::max(height, 1), 1);
  return true;
}

// The show's back buffer: colour and depth renderbuffers of the show size, left bound for
// both drawing and reading, so every draw, glReadPixels and glCopyTexSubImage2D uses it; or,
// without framebuffer objects, the window's back buffer.
bool createShowFramebuffer() {
  display.failure = {1, "Error opening OpenGL!"};
  display.framebufferObjects = loadFramebufferFunctions();
  if (!display.framebufferObjects) return useWindowBuffer();
  if (!chooseShowSize()) return false;
  const int width = showFramebufferWidth(), height = showFramebufferHeight();
  glGetError();  // nothing earlier stands for a failure here
  const bool made = makeRenderbuffer(display.colourBuffer, GL_RGBA8, width, height) &&
                    makeRenderbuffer(display.depthBuffer, GL_DEPTH_COMPONENT24, width, height) &&
                    createHalfFramebuffer();
  if (made) {
    genFramebuffers(1, &display.framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            display.colourBuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            display.depthBuffer);
    if (checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  }
  display.failure = {1, "quartzmoth: cannot make the show's " + sizeText(width, height, " x ") +
                            " framebuffer: " + (made ? "incomplete" : "out of memory")};
  return false;
}

// What the window's visual must offer, asked before the window exists because it chooses the
// visual: double-buffered RGBA with 24 depth bits, so that its back buffer can be the show's
// where the driver has no framebuffer objects; and any context from OpenGL 1.1 up. Version
// 1.1 with no profile asks SDL for a context made the way that predates versions and
// profiles, which every driver offers at the highest compatible version it has.
void askForWindowVisual() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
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
  display.failure = {1, "Error opening OpenGL!"};
  display.context = SDL_GL_CreateContext(display.window);
  if (display.context == nullptr) return false;
  // The show needs OpenGL 1.1 (texture objects, vertex arrays, copies into textures).
  if (SDL_GL_MakeCurrent(display.window, display.context) != 0 || glVersion() < 11) {
    SDL_GL_DeleteContext(display.context);
    display.context = nullptr;
    return false;
  }
  return createShowFramebuffer();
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

// The video subsystem on a display that answers.
bool startVideo(const DisplayOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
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
  display.followsWindow = !options.offline && options.width == 0;
  display.samplesByRenderer = options.samples == 0;
  if (options.width > 0) {
    display.windowWidth = options.width;
    display.windowHeight = options.height;
  }
  setShowSize(display.followsWindow ? kShowWidth : options.width,
              display.followsWindow ? kShowHeight : options.height,
              options.samples == 0 ? 1 : options.samples);
  // A display that takes the connection but never answers (a frozen X server) would hold the
  // program in the display library forever: live, it gets a few seconds.
  if (!options.offline) startDeadline(kDisplayAnswerMs, 1, "Error opening OpenGL!");
  muteErrorOutput();
  const bool opened = openWindow(options) && createGLContext();
  restoreErrorOutput();
  stopDeadline();
  if (opened && !display.note.empty()) std::fprintf(stderr, "%s\n", display.note.c_str());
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
  muteErrorOutput();
  const bool created = createGLContext();
  restoreErrorOutput();
  if (!created) return false;
  if (!display.offline) SDL_GL_SetSwapInterval(display.vsync ? 1 : 0);
  return true;
}

const DisplayFailure& displayFailure() { return display.failure; }

bool windowSizeSettled() {
  if (!display.followsWindow || display.hidden ||
      (SDL_GetWindowFlags(display.window) & SDL_WINDOW_MINIMIZED) != 0)
    return false;
  int width = 0, height = 0;
  windowDrawingSize(width, height);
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

namespace {

// The state presenting changes and puts back, so the next frame starts from the state the
// show left, live as offline.
struct PresentingState {
  GLboolean scissor;
  GLint viewport[4];
  GLfloat clearColour[4];
  GLboolean colourMask[4];
};

PresentingState keepPresentingState() {
  PresentingState kept;
  kept.scissor = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_VIEWPORT, kept.viewport);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, kept.clearColour);
  glGetBooleanv(GL_COLOR_WRITEMASK, kept.colourMask);
  glDisable(GL_SCISSOR_TEST);
  return kept;
}

void restorePresentingState(const PresentingState& kept) {
  const GLboolean* mask = kept.colourMask;
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glClearColor(kept.clearColour[0], kept.clearColour[1], kept.clearColour[2], kept.clearColour[3]);
  glViewport(kept.viewport[0], kept.viewport[1], kept.viewport[2], kept.viewport[3]);
  if (kept.scissor) glEnable(GL_SCISSOR_TEST);
}

// Alpha opaque in the whole drawable (a compositor may honour window alpha), then the swap.
void swapOpaque() {
  glClearColor(0, 0, 0, 1);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(display.window);
}

// Filters the show's framebuffer down to its output and scales that to the window's
// drawable area with its aspect kept, black around it, opaque, swaps, and binds the show's
// framebuffer again. At the window's own size with N 1 or 2 this is one blit, exact (a
// linear blit at half size is the mean of 2 x 2); N 4 goes through a framebuffer at half
// size first.
void presentFramebuffer() {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(display.window, &width, &height);
  const int outputWidth = showOutputWidth(), outputHeight = showOutputHeight();
  int fitWidth = width, fitHeight = int(int64_t(width) * outputHeight / outputWidth);
  if (fitHeight > height) {
    fitHeight = height;
    fitWidth = int(int64_t(height) * outputWidth / outputHeight);
  }
  const int left = (width - fitWidth) / 2, bottom = (height - fitHeight) / 2;

  const PresentingState kept = keepPresentingState();
  GLuint source = display.framebuffer;
  int sourceWidth = showFramebufferWidth(), sourceHeight = showFramebufferHeight();
  if (display.halfFramebuffer != 0) {
    bindFramebuffer(GL_READ_FRAMEBUFFER, source);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, display.halfFramebuffer);
    blitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth / 2, sourceHeight / 2,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
    source = display.halfFramebuffer;
    sourceWidth /= 2;
    sourceHeight /= 2;
  }
  bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT);
  bindFramebuffer(GL_READ_FRAMEBUFFER, source);
  blitFramebuffer(0, 0, sourceWidth, sourceHeight, left, bottom, left + fitWidth,
                  bottom + fitHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  swapOpaque();
  bindFramebuffer(GL_FRAMEBUFFER, display.framebuffer);
  restorePresentingState(kept);
}

// The held frame drawn back into the window's back buffer, every state it needs set and then
// put back as it was.
void drawHeldFrame() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const GLenum effects[] = {GL_ALPHA_TEST,  GL_BLEND,        GL_COLOR_LOGIC_OP, GL_DEPTH_TEST,
                            GL_FOG,         GL_SCISSOR_TEST, GL_STENCIL_TEST,   GL_TEXTURE_1D,
                            GL_TEXTURE_2D,  GL_CLIP_PLANE0,  GL_CLIP_PLANE1,    GL_CLIP_PLANE2,
                            GL_CLIP_PLANE3, GL_CLIP_PLANE4,  GL_CLIP_PLANE5};
  for (GLenum effect : effects) glDisable(effect);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, showOutputWidth(), showOutputHeight());
  glPixelZoom(1, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glRasterPos2f(-1, -1);
  glDrawPixels(showOutputWidth(), showOutputHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
               display.heldFrame.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}

// The window's back buffer is the show's and at its size: a new frame is kept (a swapped back
// buffer is undefined) and swapped; presenting again draws the kept frame back first.
void presentWindowBuffer(bool again) {
  if (!again || display.heldFrame.empty()) {
    display.heldFrame.resize(size_t(showOutputWidth()) * showOutputHeight() * 4);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, showOutputWidth(), showOutputHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
                 display.heldFrame.data());
    glPopClientAttrib();
  } else {
    drawHeldFrame();
  }
  const PresentingState kept = keepPresentingState();
  swapOpaque();
  restorePresentingState(kept);
}

}  // namespace

void presentShowFrame() {
  if (display.offline || display.hidden) return;
  if (display.framebufferObjects) presentFramebuffer();
  else presentWindowBuffer(false);
}

void presentShowFrameAgain() {
  if (display.offline || display.hidden) return;
  if (display.framebufferObjects) presentFramebuffer();
  else presentWindowBuffer(true);
}

// With N above 1 the framebuffer is read a band of rows at a time, each band's N x N blocks
// averaged into the output, so memory stays at one band however large the framebuffer.
void readShowFramebuffer(unsigned char* rgbaOut) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const int width = showOutputWidth(), height = showOutputHeight(), n = showSamples();
  if (n == 1) {
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaOut);
    return;
  }
  constexpr int kBandRows = 16;  // output rows read at once
  const size_t sampleRow = size_t(width) * n * 4;
  std::vector<unsigned char> band(sampleRow * n * kBandRows);
  std::vector<uint32_t> sums(size_t(width) * 4);
  const uint32_t count = uint32_t(n * n);
  for (int top = 0; top < height; top += kBandRows) {
    const int rows = std::min(kBandRows, height - top);
    glReadPixels(0, top * n, width * n, rows * n, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    for (int row = 0; row < rows; ++row) {
      std::fill(sums.begin(), sums.end(), 0u);
      for (int sy = 0; sy < n; ++sy) {
        const unsigned char* samples = &band[(size_t(row) * n + sy) * sampleRow];
        for (size_t i = 0; i < sampleRow; ++i) sums[(i / 4 / n) * 4 + i % 4] += samples[i];
      }
      unsigned char* out = rgbaOut + (size_t(top) + row) * width * 4;
      for (size_t i = 0; i < sums.size(); ++i) out[i] = (sums[i] + count / 2) / count;
    }
  }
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
  SDL_SetWindowSize(display.window, display.windowWidth, display.windowHeight);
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
