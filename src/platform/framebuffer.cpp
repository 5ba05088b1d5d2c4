// The show's framebuffer on the current GL context: the framebuffer-object entry points, the
// show size and N it is made at, the framebuffer itself (or the window's back buffer in its
// place), its blit into the window and its filtered readback.
#include "platform/framebuffer.h"

#include <SDL.h>
#include "show_gl.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/offline_display.h"
#include "platform/renderer_name.h"
#include "platform/show_size.h"

namespace {

struct Framebuffer {
  GLuint framebuffer = 0;      // the show's back buffer, at the show size
  GLuint colourBuffer = 0;     // RGBA8 renderbuffer
  GLuint depthBuffer = 0;      // 24-bit depth renderbuffer
  GLuint halfFramebuffer = 0;  // live with N 4: the picture filtered to N 2 on its way
  GLuint halfColourBuffer = 0;
  // false: the driver offers no framebuffer objects (or QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS is
  // set) and the window's back buffer is the show's
  bool objects = true;
};

Framebuffer framebuffer;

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

// Framebuffer objects under the names the driver offers them by: OpenGL 3.0 and
// ARB_framebuffer_object under the core names, EXT_framebuffer_object under EXT names (the
// enums are the same), its blits then from EXT_framebuffer_blit. Live presenting needs the
// blit, offline runs do not. False when there are none, or when QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS
// is 1 (for tests, and for drivers whose framebuffer objects misbehave).
bool loadFramebufferFunctions(bool offline) {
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
  return loaded && (blits || offline);
}

// Renderers that draw on the processor: their names in rendererName().
const char* const softwareRenderers[] = {"llvmpipe", "softpipe", "GDI Generic", "Software",
                                         "SwiftShader"};

bool softwareRenderer() {
  const std::string renderer = rendererName();
  if (renderer.empty()) return true;
  for (const char* name : softwareRenderers)
    if (renderer.find(name) != std::string::npos) return true;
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

// Sets the show size for the framebuffer about to be made: the size asked, or the window's;
// N as asked or the renderer's default. False, with the failure set, when it passes the
// driver's limits.
bool chooseShowSize(FramebufferSetup& setup, int drawableWidth, int drawableHeight) {
  int width = showOutputWidth(), height = showOutputHeight();
  int samples = showSamples();
  if (setup.samplesByRenderer) samples = softwareRenderer() ? 1 : 2;
  int largestWidth = 0, largestHeight = 0;
  largestFramebuffer(largestWidth, largestHeight);
  const auto fits = [&](int n) {
    return int64_t(width) * n <= largestWidth && int64_t(height) * n <= largestHeight;
  };
  if (setup.followsWindow) {
    width = drawableWidth;
    height = drawableHeight;
    showSizeForWindow(width, height, 1);
    if (setup.samplesByRenderer && !fits(samples)) samples = 1;
    width = drawableWidth;
    height = drawableHeight;
    showSizeForWindow(width, height, samples);
  }
  setShowSize(width, height, samples);
  if (fits(samples)) return true;
  setup.failure = {2, "quartzmoth: --size " + sizeText(width, height, "x") + " with --aa " +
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
bool createHalfFramebuffer(bool offline) {
  if (offline || showSamples() <= 2) return true;
  const int width = showFramebufferWidth() / 2, height = showFramebufferHeight() / 2;
  if (!makeRenderbuffer(framebuffer.halfColourBuffer, GL_RGBA8, width, height)) return false;
  genFramebuffers(1, &framebuffer.halfFramebuffer);
  bindFramebuffer(GL_FRAMEBUFFER, framebuffer.halfFramebuffer);
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                          framebuffer.halfColourBuffer);
  return checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// What of the size and N asked the window's back buffer cannot draw, as the arguments would
// say it ("--size 1600x1200 --aa 2"), given the window's size; empty when it can.
std::string askedBeyond(const FramebufferSetup& setup, int windowWidth, int windowHeight) {
  std::string asked;
  if (showOutputWidth() != windowWidth || showOutputHeight() != windowHeight)
    asked = "--size " + sizeText(showOutputWidth(), showOutputHeight(), "x");
  if (!setup.samplesByRenderer && showSamples() > 1)
    asked += (asked.empty() ? "--aa " : " --aa ") + std::to_string(showSamples());
  return asked;
}

// Without framebuffer objects the window's back buffer is the show's, drawn into and read
// (GL_BACK, the default of a double-buffered context) as it is: the show size is the
// window's, N 1. Live, a size or N asked otherwise gives way to that, said in one line; the
// window is then followed as it changes size. Offline, only the show's own 800 x 600 at N 1
// is drawn (the window's size there), and only where the system keeps a hidden window's
// pixels (offlineWindowBufferKept).
bool useWindowBuffer(FramebufferSetup& setup, int width, int height) {
  if (setup.offline) {
    if (!offlineWindowBufferKept()) {
      setup.failure = {1, "quartzmoth: offline runs need framebuffer objects here, and this "
                          "GL driver has none"};
      return false;
    }
    const std::string asked = askedBeyond(setup, kShowWidth, kShowHeight);
    if (asked.empty() && width == kShowWidth && height == kShowHeight) return true;
    setup.failure = {2, "quartzmoth: " + (asked.empty() ? "this size" : asked) +
                            " needs framebuffer objects, and this GL driver has none"};
    return false;
  }
  const std::string asked = setup.followsWindow
                                ? askedBeyond(setup, showOutputWidth(), showOutputHeight())
                                : askedBeyond(setup, width, height);
  if (!asked.empty())
    setup.note = "quartzmoth: this GL driver has no framebuffer objects: the show is drawn "
                 "at the window's size without anti-aliasing, not " +
                 asked;
  setup.followsWindow = true;
  setup.samplesByRenderer = false;
  int largestWidth = 0, largestHeight = 0;
  largestWindow(largestWidth, largestHeight);
  setShowSize(std::clamp(width, 1, largestWidth), std::clamp(height, 1, largestHeight), 1);
  return true;
}

}  // namespace

// The show's back buffer: colour and depth renderbuffers of the show size, left bound for
// both drawing and reading, so every draw, glReadPixels and glCopyTexSubImage2D uses it; or,
// without framebuffer objects, the window's back buffer.
bool createShowFramebuffer(FramebufferSetup& setup, int drawableWidth, int drawableHeight) {
  setup.failure = {1, kOpenGLFailed};
  framebuffer.objects = loadFramebufferFunctions(setup.offline);
  if (!framebuffer.objects) return useWindowBuffer(setup, drawableWidth, drawableHeight);
  if (!chooseShowSize(setup, drawableWidth, drawableHeight)) return false;
  const int width = showFramebufferWidth(), height = showFramebufferHeight();
  glGetError();  // nothing earlier stands for a failure here
  const bool made =
      makeRenderbuffer(framebuffer.colourBuffer, GL_RGBA8, width, height) &&
      makeRenderbuffer(framebuffer.depthBuffer, GL_DEPTH_COMPONENT24, width, height) &&
      createHalfFramebuffer(setup.offline);
  if (made) {
    genFramebuffers(1, &framebuffer.framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, framebuffer.framebuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            framebuffer.colourBuffer);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            framebuffer.depthBuffer);
    if (checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  }
  setup.failure = {1, "quartzmoth: cannot make the show's " + sizeText(width, height, " x ") +
                          " framebuffer: " + (made ? "incomplete" : "out of memory")};
  return false;
}

bool showFramebufferObjects() { return framebuffer.objects; }

void showSizeForWindow(int& width, int& height, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int pictureHeight = pictureIn(width, height).height;
  if (framebuffer.objects && softwareRenderer() && pictureHeight > kSoftwareLiveHeight) {
    width = int(int64_t(width) * kSoftwareLiveHeight / pictureHeight) & ~1;
    height = int(int64_t(height) * kSoftwareLiveHeight / pictureHeight) & ~1;
  }
  // Beyond the largest show size, or what the driver draws at N, the same shape smaller.
  int largestWidth = 0, largestHeight = 0;
  largestFramebuffer(largestWidth, largestHeight);
  const int mostWidth = std::max(1, std::min(kLargestSize[0], largestWidth / samples));
  const int mostHeight = std::max(1, std::min(kLargestSize[1], largestHeight / samples));
  if (width > mostWidth || height > mostHeight) {
    const double scale = std::min(double(mostWidth) / width, double(mostHeight) / height);
    width = std::clamp(int(width * scale), 1, mostWidth);
    height = std::clamp(int(height * scale), 1, mostHeight);
  }
}

void largestWindow(int& width, int& height) {
  largestFramebuffer(width, height);
  if (framebuffer.objects) return;
  width = std::min(width, kLargestSize[0]);
  height = std::min(height, kLargestSize[1]);
}

// At the window's own size with N 1 or 2 this is one blit, exact (a linear blit at half size
// is the mean of 2 x 2); N 4 goes through the framebuffer at half size first.
void drawShowFrameInWindow(int width, int height) {
  const int outputWidth = showOutputWidth(), outputHeight = showOutputHeight();
  int fitWidth = width, fitHeight = int(int64_t(width) * outputHeight / outputWidth);
  if (fitHeight > height) {
    fitHeight = height;
    fitWidth = int(int64_t(height) * outputWidth / outputHeight);
  }
  const int left = (width - fitWidth) / 2, bottom = (height - fitHeight) / 2;

  GLuint source = framebuffer.framebuffer;
  int sourceWidth = showFramebufferWidth(), sourceHeight = showFramebufferHeight();
  if (framebuffer.halfFramebuffer != 0) {
    bindFramebuffer(GL_READ_FRAMEBUFFER, source);
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer.halfFramebuffer);
    blitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth / 2, sourceHeight / 2,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
    source = framebuffer.halfFramebuffer;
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
}

void bindShowFramebuffer() { bindFramebuffer(GL_FRAMEBUFFER, framebuffer.framebuffer); }

// The driver's GL_VERSION ("major.minor[.release] [vendor text]") as major * 10 + minor.
int glVersion() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (version != nullptr) std::sscanf(version, "%d.%d", &major, &minor);
  return major * 10 + minor;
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
