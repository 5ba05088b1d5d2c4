// Screen-space passes: grab a corner of the back buffer into a texture and blur it there.
#include "gfx/passes.h"

#include "show_gl.h"

#include <cstddef>
#include <vector>

unsigned int createCornerTexture(int size) {
  // Uploading explicit zeros matters because a null pointer would leave the texels undefined. The
  // cast comes first so the product is computed in size_t, not int.
  const std::vector<unsigned char> zeros(static_cast<std::size_t>(size) * size * 4, 0);
  unsigned int texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The default minifying filter needs mipmaps; with level 0 alone the texture would be incomplete
  // and would not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  return texture;
}

namespace {

// Binds the texture; its level 0 size in pixels.
void bindTextureOfSize(unsigned int texture, int& width, int& height) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
}

}  // namespace

int textureWidth(unsigned int texture) {
  int width = 0, height = 0;
  bindTextureOfSize(texture, width, height);
  return width;
}

void fillTexture(unsigned int texture, unsigned char value, int side) {
  glBindTexture(GL_TEXTURE_2D, texture);
  const std::vector<unsigned char> bytes(static_cast<std::size_t>(side) * side * 4, value);
  // Overwrites part of the existing storage, so texels outside the square keep their values; alpha
  // is set to value too.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
}

void readTexture(unsigned int texture, std::vector<unsigned char>& out) {
  int width = 0, height = 0;
  bindTextureOfSize(texture, width, height);
  // RGBA rows are multiples of 4 bytes, so the default pack alignment adds no padding and this
  // size is exact.
  out.resize(static_cast<std::size_t>(width) * height * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

void copyBackBufferToTexture(int x, int y, int width, int height) {
  // Reads the bound framebuffer's colour buffer: the offscreen framebuffer that stands for
  // the back buffer (selecting GL_BACK would be an error while it is bound).
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, width, height);
}

void drawUnitQuad(float coverage) {
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-1.0f, -1.0f, 0.0f);
  glTexCoord2f(coverage, 0.0f);
  glVertex3f(1.0f, -1.0f, 0.0f);
  glTexCoord2f(coverage, coverage);
  glVertex3f(1.0f, 1.0f, 0.0f);
  glTexCoord2f(0.0f, coverage);
  glVertex3f(-1.0f, 1.0f, 0.0f);
  glEnd();
}

// The caller's matrices are overwritten, not pushed, so a caller that still needs them must save
// them first.
void addTextureOverView(unsigned int texture, float coverage) {
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBindTexture(GL_TEXTURE_2D, texture);
  drawUnitQuad(coverage);
}

void scaleTextureCoordinates(float coverage) {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  if (coverage != 1.0f) glScalef(coverage, coverage, 1.0f);
  glMatrixMode(GL_MODELVIEW);
}

void drawShiftedQuad(int left, int right, int bottom, int top, float grey, float sMax,
                     float tMax) {
  glColor4f(grey, grey, grey, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3i(left, bottom, 0);
  glTexCoord2f(sMax, 0.0f);
  glVertex3i(right, bottom, 0);
  glTexCoord2f(sMax, tMax);
  glVertex3i(right, top, 0);
  glTexCoord2f(0.0f, tMax);
  glVertex3i(left, top, 0);
  glEnd();
}

void feedbackBlurTexture(int size, int textureSide, unsigned int texture, float grey, int passes,
                         int shift) {
  // The square's share of the texture side: size 256 in a 512 texture gives 0.5, so 256 pixels
  // span 256 texels and each pixel samples one texel centre.
  const float coverage = float(size) / float(textureSide);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);

  // One unit is one pixel of the caller's (0, 0, size, size) viewport.
  glMatrixMode(GL_PROJECTION);
  // Needs a free level on the projection stack, which GL only guarantees to be two deep.
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, size, 0.0, size, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // Modulation is what lets the quad colour weight the texels: at grey 0.25 the four copies sum to
  // their mean, and larger values brighten with each pass. This mode stays set afterwards.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_BLEND);
  // glClear ignores the viewport, so the scissor box is what keeps the rest of the buffer intact.
  glScissor(0, 0, size, size);
  glEnable(GL_SCISSOR_TEST);

  // All four quads sample the previous pass's result, because the texture is rewritten only after
  // the last one. The clear uses the caller's clear colour, and whatever it holds is added into
  // every pass.
  for (int pass = 0; pass < passes; ++pass) {
    glClear(GL_COLOR_BUFFER_BIT);
    // With size 256 and shift 2 this quad covers x from -2 to 254, so columns 254 and 255 get
    // nothing from it; edges therefore darken as passes repeat.
    drawShiftedQuad(-shift, size - shift, 0, size, grey, coverage, coverage);  // left
    drawShiftedQuad(0, size, -shift, size - shift, grey, coverage, coverage);  // down
    drawShiftedQuad(shift, size + shift, 0, size, grey, coverage, coverage);   // right
    drawShiftedQuad(0, size, shift, size + shift, grey, coverage, coverage);   // up
    copyBackBufferToTexture(0, 0, size, size);
  }

  glDisable(GL_SCISSOR_TEST);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_BLEND);
  glColor3f(1.0f, 1.0f, 1.0f);
}
