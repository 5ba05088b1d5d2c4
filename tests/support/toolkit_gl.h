// The fixture of the toolkit's GL tests, in the headless context.
//
//   ToolkitGL                  fixture: each test starts from the standing state with lighting, depth
//                              test, culling, blending and fog off, works in a kSize x kSize
//                              square at the lower-left corner cleared to transparent black,
//                              and has every attribute and matrix put back afterwards, the
//                              textures it listed in textures deleted and no GL error left.
//   feedbackTexture(red)       a kSize x kSize texture (RGBA, level 0 only, linear filters)
//                              holding the given red bytes, green and blue zero, alpha 255;
//                              left bound.
//   boundTexture(w, h)         level 0 of the bound texture, first row first.
//   pixel(x, y)                one framebuffer pixel, GL window coordinates.
//   matrix(which)              the current matrix glGetFloatv names by which, column-major.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "support/headless_gl.h"

class ToolkitGL : public testing::Test {
 protected:
  using Rgba = std::array<unsigned char, 4>;

  void SetUp() override {
    openHeadlessGL();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    expectNoGLError();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    for (GLuint name : textures) glDeleteTextures(1, &name);
  }

  GLuint feedbackTexture(const std::vector<unsigned char>& red) {
    std::vector<Rgba> pixels(kSize * kSize);
    for (int i = 0; i < kSize * kSize; ++i) pixels[i] = {red[i], 0, 0, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    textures.push_back(name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    return name;
  }

  static std::vector<Rgba> boundTexture(int width, int height) {
    std::vector<Rgba> out(width * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }

  static Rgba pixel(int x, int y) {
    Rgba out;
    readPixelRGBA(x, y, out.data());
    return out;
  }

  static std::array<float, 16> matrix(GLenum which) {
    std::array<float, 16> out;
    glGetFloatv(which, out.data());
    return out;
  }

  static constexpr int kSize = 8;
  std::vector<GLuint> textures;
};
