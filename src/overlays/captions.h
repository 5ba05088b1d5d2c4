// Caption slots and the caption quad, shared by the fixed captions and the overlay routines.
// Nothing else in src/ includes it (the rest of the show reads overlays.h); the tools that
// draw captions on their own (make_art's previews), their benchmark and the tests, for its
// seams, do.
//
// A caption slot is one caption texture and whether it still exists. Seventeen slots are made
// by buildCaptionTextures and deleted one group at a time as the overlay routines take over.
//
//   captionLayout(slot)            what is written into slot's buffer: size, one or two lines
//                                  of text, blur passes (at font scale 1).
//   drawCaptionPixels(slot, buf, k)
//                                  writes slot's caption into buf (at least 512k x 256k
//                                  pixels) with the bitmap font of scale k (1, 2 or 4; its
//                                  font image must exist), as the texture gets it: the
//                                  layout's buffer size and pen positions times k, its blur
//                                  reaching k times as far (crossBlurAtScale). The same
//                                  caption with k x k texels for each one of scale 1.
//   drawCaptionQuad(tex, blend, alpha, sx, sy, x, y)
//                                  draws the whole texture over the screen rectangle (x, y) ..
//                                  (x + sx, y + sy), in screen units where (0, 0) is the top
//                                  left and (1, 1) the bottom right of the 4:3 picture (the
//                                  800 x 600 screen, scaled with the show size);
//                                  blend on: alpha blended with the given alpha, off: opaque.
//                                  It leaves the orthographic projection, the translation and
//                                  scale on the modelview (GL_MODELVIEW current), the colour
//                                  (1, 1, 1, alpha) and the letterbox viewport behind; the next
//                                  frame's scenes 3 and 6 place their light through it.
//   drawOverlaySlot(draw)          one overlay draw of a slot (blend on), through the backend;
//                                  nothing while drawCaptionQuads is off.
//   deleteCaptionSlots(slots, n)   deletes the n slots' textures and marks them dead, but only
//                                  when every one of them is alive; otherwise deletes none.
//   captionSlot(slot)              the slot's record.
//
// Seams for tests:
//   useCaptionBackend(backend)     sends overlay draws and texture deletes to backend instead
//                                  of GL; nullptr goes back to GL.
//   setCaptionSlots(slots)         replaces all seventeen slot records.
#pragma once
#include <cstdint>

#include "gfx/pixels.h"

constexpr int kCaptionSlotCount = 17;

struct CaptionSlot {
  unsigned int texture;  // GL texture name
  bool alive;            // the texture exists and has not been deleted
};

struct CaptionLine {
  const char* text;  // nullptr: no such line
  int x, y;          // pen start in the buffer, pixels
};

struct CaptionLayout {
  int width, height;   // buffer size in pixels: 512 x 256 or 1024 x 128
  CaptionLine first;   // drawn over a cleared buffer
  CaptionLine second;  // drawn over the first line without clearing
  int blurPasses;      // crossBlur passes over the finished buffer, 0 or 2
};

const CaptionLayout& captionLayout(int slot);
void drawCaptionPixels(int slot, PixelBuffer buffer, int fontScale = 1);

void drawCaptionQuad(unsigned int texture, bool blend, float alpha, float scaleX, float scaleY,
                     float x, float y);

struct CaptionDraw {
  int slot;              // 0..16
  float alpha;           // 0..1
  float scaleX, scaleY;  // size in screen units
  float x, y;            // top-left corner in screen units
};

void drawOverlaySlot(const CaptionDraw& draw);
void deleteCaptionSlots(const int* slots, int count);
CaptionSlot captionSlot(int slot);

struct CaptionBackend {
  void (*draw)(const CaptionDraw& draw);
  void (*deleteTexture)(unsigned int texture);
};

void useCaptionBackend(const CaptionBackend* backend);
void setCaptionSlots(const CaptionSlot (&slots)[kCaptionSlotCount]);
