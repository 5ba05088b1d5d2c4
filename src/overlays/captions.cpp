// The caption textures, the caption quad and the three fixed captions.
#include "overlays/captions.h"

#include "show_gl.h"

#include "gfx/letterbox.h"
#include "gfx/text.h"
#include "overlays/overlays.h"
#include "platform/display.h"
#include "platform/show_size.h"

namespace {

constexpr int kWideWidth = 512, kWideHeight = 256;   // most captions
constexpr int kLongWidth = 1024, kLongHeight = 128;  // the two greetings lines
constexpr int kCaptionPictureHeight = kShowHeight;  // the picture height the layouts are drawn for

// Slot by slot: buffer size, the first line (drawn over a cleared buffer), the optional
// second line, and the blur passes. Every text uses only a..z, ".", "!", "?" and space.
const CaptionLayout captionLayouts[kCaptionSlotCount] = {
    // 0: loading screen, softened by two blurs
    {kWideWidth, kWideHeight, {"are we", 0, 0}, {"loading?", 0, 26}, 2},
    // 1: the break
    {kWideWidth, kWideHeight, {"break.", 0, 0}, {nullptr, 0, 0}, 0},
    // 2: the closing words
    {kWideWidth, kWideHeight, {"end of", 0, 0}, {"rivad..", 0, 30}, 0},
    // 3, 4: the opening pair
    {kWideWidth, kWideHeight, {"zorb..", 0, 0}, {nullptr, 0, 0}, 0},
    {kWideWidth, kWideHeight, {"..in the mix", 0, 0}, {nullptr, 0, 0}, 0},
    // 5: the title, faded in
    {kWideWidth, kWideHeight, {"glimmerwave", 0, 14}, {nullptr, 0, 0}, 0},
    // 6: the widest caption, 362 pixels
    {kWideWidth, kWideHeight, {"twinkle twinkle little pimp", 0, 0}, {nullptr, 0, 0}, 0},
    // 7
    {kWideWidth, kWideHeight, {"shake ya nuts", 0, 0}, {nullptr, 0, 0}, 0},
    // 8
    {kWideWidth, kWideHeight, {"vector massage", 0, 0}, {nullptr, 0, 0}, 0},
    // 9, 10, 11: the credits; a handle's leading space indents it by 10 pixels
    {kWideWidth, kWideHeight, {"velvet signal bakers", 0, 0}, {nullptr, 0, 0}, 0},
    {kWideWidth, kWideHeight, {"audio", 0, 0}, {" tuv", 0, 26}, 0},
    {kWideWidth, kWideHeight, {"visuals", 0, 0}, {" nilo", 0, 24}, 0},
    // 12
    {kWideWidth, kWideHeight, {"would you?", 0, 0}, {nullptr, 0, 0}, 0},
    // 13, 14: the greetings, 11 tags 720 pixels wide and 10 tags 724 pixels wide
    {kLongWidth,
     kLongHeight,
     {"zaxx quib yolp fuzo kuzz sork fisk vorb qux zib ulk", 0, 20},
     {nullptr, 0, 0},
     0},
    {kLongWidth,
     kLongHeight,
     {"glub nimbo pezz kaff yonk trib bonq fenk sirl dweb", 0, 0},
     {nullptr, 0, 0},
     0},
    // 15
    {kWideWidth, kWideHeight, {"the sugar tunnel", 0, 0}, {nullptr, 0, 0}, 0},
    // 16: the last one, deleted at shutdown
    {kWideWidth, kWideHeight, {"your fav kids in town!", 0, 0}, {nullptr, 0, 0}, 0},
};

// The fixed captions: slot, size and top-left corner in screen units.
struct FixedCaption {
  int slot;
  float scaleX, scaleY;
  float x, y;
};
const FixedCaption loadingCaption = {0, 0.7f, 0.35f, 0.02f, 0.85f};  // lower left
const FixedCaption breakCaption = {1, 1.4f, 0.7f, 0.36f, 0.45f};     // large, middle
const FixedCaption endCaption = {2, 1.2f, 0.6f, 0.36f, 0.4f};        // large, middle

CaptionSlot slots[kCaptionSlotCount];
const CaptionBackend* backend = nullptr;
bool quadsDrawn = true;  // the overlay routines' quads are drawn (off in skipped frames)

void drawFixedCaption(const FixedCaption& caption) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawCaptionQuad(slots[caption.slot].texture, false, 1.0f, caption.scaleX, caption.scaleY,
                  caption.x, caption.y);
}

void deleteTexture(unsigned int texture) {
  if (backend != nullptr) {
    backend->deleteTexture(texture);
    return;
  }
  glDeleteTextures(1, &texture);
}

}  // namespace

const CaptionLayout& captionLayout(int slot) { return captionLayouts[slot]; }

int captionFontScale(int pictureHeight) {
  // The power of two nearest the picture's scale in ratio: 2 from sqrt(2) times the layouts'
  // height (849 pixels), 4 from 2 sqrt(2) times (1698), compared squared in whole numbers.
  // A tie would take the larger scale, but no whole number of pixels lies on one.
  const long long squared = static_cast<long long>(pictureHeight) * pictureHeight;
  const long long base = static_cast<long long>(kCaptionPictureHeight) * kCaptionPictureHeight;
  if (squared >= 8 * base) return 4;
  if (squared >= 2 * base) return 2;
  return 1;
}

void drawCaptionPixels(int slot, PixelBuffer buffer, int fontScale) {
  const CaptionLayout& layout = captionLayouts[slot];
  const int width = layout.width * fontScale, height = layout.height * fontScale;
  drawText(layout.first.text, buffer, width, height, layout.first.x * fontScale,
           layout.first.y * fontScale, true, fontScale);
  if (layout.second.text != nullptr) {
    drawText(layout.second.text, buffer, width, height, layout.second.x * fontScale,
             layout.second.y * fontScale, false, fontScale);
  }
  crossBlurAtScale(buffer, width, height, layout.blurPasses, fontScale);
}

void buildCaptionTextures(int fontScale) {
  if (fontScale != 1) decodeFontStrip(fontScale);
  // 512 x 256 and 1024 x 128 hold the same number of pixels: one buffer serves every slot.
  PixelBuffer buffer = new std::uint32_t[kWideWidth * kWideHeight * fontScale * fontScale];
  for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
    drawCaptionPixels(slot, buffer, fontScale);
    const CaptionLayout& layout = captionLayouts[slot];
    slots[slot].texture =
        createMipmappedTexture(buffer, layout.width * fontScale, layout.height * fontScale);
  }
  for (CaptionSlot& slot : slots) slot.alive = true;
  delete[] buffer;
  if (fontScale != 1) releaseFontImage(fontScale);
}

void drawCaptionQuad(unsigned int texture, bool blend, float alpha, float scaleX, float scaleY,
                     float x, float y) {
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  usePictureViewport();

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0, 1, 1, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  // Without blend the blend state is left alone: nothing in the show leaves it enabled.
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);

  // The modelview keeps this placement after the quad; the next frame's lights see it.
  glTranslatef(x, y, 0);
  glScalef(scaleX, scaleY, 1);
  glBegin(GL_QUADS);
  glColor4f(1, 1, 1, alpha);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(1, 0);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(0, 1);
  glEnd();

  glPopAttrib();
  useLetterboxViewport();
}

void drawOverlaySlot(const CaptionDraw& draw) {
  if (!quadsDrawn) return;
  if (backend != nullptr) {
    backend->draw(draw);
    return;
  }
  drawCaptionQuad(slots[draw.slot].texture, true, draw.alpha, draw.scaleX, draw.scaleY, draw.x,
                  draw.y);
}

void deleteCaptionSlots(const int* slotList, int count) {
  for (int i = 0; i < count; ++i) {
    if (!slots[slotList[i]].alive) return;
  }
  for (int i = 0; i < count; ++i) {
    deleteTexture(slots[slotList[i]].texture);
    slots[slotList[i]].alive = false;
  }
}

CaptionSlot captionSlot(int slot) { return slots[slot]; }

void drawCaptionQuads(bool on) { quadsDrawn = on; }

void useCaptionBackend(const CaptionBackend* newBackend) { backend = newBackend; }

void setCaptionSlots(const CaptionSlot (&newSlots)[kCaptionSlotCount]) {
  for (int slot = 0; slot < kCaptionSlotCount; ++slot) slots[slot] = newSlots[slot];
}

void showLoadingCaption() { drawFixedCaption(loadingCaption); }
void showBreakCaption() { drawFixedCaption(breakCaption); }
void showEndCaption() { drawFixedCaption(endCaption); }

void releaseLastCaption() {
  const int lastSlot[] = {16};
  deleteCaptionSlots(lastSlot, 1);
}
