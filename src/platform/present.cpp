// Presenting the show's frame in its live window on SDL2 and OpenGL: from the framebuffer
// object by a blit, or from the window's own back buffer, kept in memory across swaps.
#include "platform/present.h"

#include <SDL.h>
#include "show_gl.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/display_connection.h"
#include "platform/framebuffer.h"
#include "platform/show_size.h"

namespace {

struct Presenting {
  SDL_Window* window = nullptr;  // the live window shown, or none
  // window's back buffer: the frame last presented, RGBA rows bottom first, at the show
  // size; empty until a frame is presented on this context
  std::vector<unsigned char> heldFrame;
  // the status line: RGBA rows top first, its coverage in alpha; empty when none
  std::vector<unsigned char> statusLine;
  int statusWidth = 0, statusHeight = 0;
};

constexpr int kBackingAlpha = 170;  // the dark backing under a line over the picture, 0..255

Presenting presenting;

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
  SDL_GL_SwapWindow(presenting.window);
}

// Whether the window's drawable, width x height pixels as the display has it now, is within
// what the driver draws into. Another program can make the window far larger (32767 x 32767)
// than the driver's buffers go, and a software renderer's transfer of such a frame to the X
// server crashes: such a window is not drawn into, but made as large as allowed again. The
// driver takes the window's size anew at the first drawing after a swap, which is the
// show's own drawing where the window's back buffer is the show's: so the window is looked
// at again right after each swap, to be made smaller before that.
bool windowWithinLimits(int& width, int& height) {
  windowSizeOnDisplay(presenting.window, width, height);
  int largestWidth = 0, largestHeight = 0;
  largestWindow(largestWidth, largestHeight);
  if (width <= largestWidth && height <= largestHeight) return true;
  SDL_SetWindowSize(presenting.window, std::min(width, largestWidth),
                    std::min(height, largestHeight));
  return false;
}

// RGBA rows, bottom first, drawn into the window's back buffer at (x, y) of a viewport of
// viewWidth x viewHeight, blended by their alpha or copied as they are, with every state they
// need set and then put back as it was.
void drawPixelsInWindow(int viewWidth, int viewHeight, int x, int y, int width, int height,
                        const unsigned char* rows, bool blend) {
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
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, viewWidth, viewHeight);
  glPixelZoom(1, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glRasterPos2f(2.0f * x / viewWidth - 1, 2.0f * y / viewHeight - 1);
  glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}

// The status line over whatever the window's back buffer holds, at its place, blended by its
// coverage (over a dark backing where it covers the picture), every state it needs set and
// then put back as it was.
void drawStatusLine(int windowWidth, int windowHeight) {
  if (presenting.statusLine.empty()) return;
  const int width = presenting.statusWidth, height = presenting.statusHeight;
  const StatusLinePlace place = statusLinePlace(windowWidth, windowHeight, width);
  // Rows bottom first for glDrawPixels, the backing put under the text: straight colour and
  // the combined coverage, so that blending by it lays text over backing over the picture.
  std::vector<unsigned char> rows(presenting.statusLine.size());
  const int backing = place.overPicture ? kBackingAlpha : 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char* from = &presenting.statusLine[size_t(height - 1 - y) * width * 4];
    unsigned char* to = &rows[size_t(y) * width * 4];
    for (int x = 0; x < width; ++x, from += 4, to += 4) {
      const int text = from[3];
      const int cover = text + backing * (255 - text) / 255;
      for (int c = 0; c < 3; ++c)
        to[c] = cover == 0 ? 0 : (unsigned char)(from[c] * text / cover);
      to[3] = (unsigned char)cover;
    }
  }
  drawPixelsInWindow(windowWidth, windowHeight, place.x, place.y, width, height, rows.data(),
                     true);
}

// The show's framebuffer filtered down to the window's drawable, width x height, aspect
// kept, black around it, opaque; swapped; then the show's framebuffer bound again with the
// state presenting changed put back.
void presentFramebuffer(int width, int height) {
  const PresentingState kept = keepPresentingState();
  drawShowFrameInWindow(width, height);
  drawStatusLine(width, height);
  swapOpaque();
  bindShowFramebuffer();
  restorePresentingState(kept);
}

// The held frame drawn back into the window's back buffer, every state it needs set and then
// put back as it was.
void drawHeldFrame() {
  drawPixelsInWindow(showOutputWidth(), showOutputHeight(), 0, 0, showOutputWidth(),
                     showOutputHeight(), presenting.heldFrame.data(), false);
}

// The window's back buffer is the show's and at its size: a new frame is kept (a swapped back
// buffer is undefined) and swapped; presenting again draws the kept frame back first.
void presentWindowBuffer(bool again) {
  if (!again || presenting.heldFrame.empty()) {
    presenting.heldFrame.resize(size_t(showOutputWidth()) * showOutputHeight() * 4);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, showOutputWidth(), showOutputHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
                 presenting.heldFrame.data());
    glPopClientAttrib();
  } else {
    drawHeldFrame();
  }
  drawStatusLine(showOutputWidth(), showOutputHeight());
  const PresentingState kept = keepPresentingState();
  swapOpaque();
  restorePresentingState(kept);
}

}  // namespace

void presentShowFrame() {
  int width = 0, height = 0;
  if (presenting.window == nullptr || !windowWithinLimits(width, height)) return;
  if (showFramebufferObjects()) presentFramebuffer(width, height);
  else presentWindowBuffer(false);
  windowWithinLimits(width, height);
}

void presentShowFrameAgain() {
  int width = 0, height = 0;
  if (presenting.window == nullptr || !windowWithinLimits(width, height)) return;
  if (showFramebufferObjects()) presentFramebuffer(width, height);
  else presentWindowBuffer(true);
  windowWithinLimits(width, height);
}

void presentInWindow(SDL_Window* window) { presenting.window = window; }

void forgetPresentedFrame() { presenting.heldFrame.clear(); }

void showStatusLine(const unsigned char* rgba, int width, int height) {
  presenting.statusLine.assign(rgba, rgba + size_t(width) * height * 4);
  presenting.statusWidth = width;
  presenting.statusHeight = height;
}

void hideStatusLine() { presenting.statusLine.clear(); }

StatusLinePlace statusLinePlace(int windowWidth, int windowHeight, int lineWidth) {
  const int pictureWidth = windowWidth * 3 <= windowHeight * 4 ? windowWidth
                                                               : windowHeight * 4 / 3;
  const int pictureRight = (windowWidth + pictureWidth) / 2;
  const int x = std::max(0, windowWidth - kStatusLineMargin - lineWidth);
  return {x, kStatusLineMargin, x < pictureRight};
}
