// The caption quad and the captions on the headless GL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "director/timeline.h"
#include "gfx/pixels.h"
#include "gfx/text.h"
#include "overlays/captions.h"
#include "overlays/overlays.h"
#include "platform/embedded_assets.h"
#include "support/headless_gl.h"

namespace {

// Screen pixel by its position from the top left, as the captions place things.
void readScreenPixel(int x, int yFromTop, unsigned char out[4]) {
  readPixelRGBA(x, 599 - yFromTop, out);
}

void expectScreenPixel(int x, int yFromTop, int r, int g, int b, int tolerance) {
  unsigned char p[4];
  readScreenPixel(x, yFromTop, p);
  EXPECT_NEAR(p[0], r, tolerance) << "at " << x << ", " << yFromTop;
  EXPECT_NEAR(p[1], g, tolerance) << "at " << x << ", " << yFromTop;
  EXPECT_NEAR(p[2], b, tolerance) << "at " << x << ", " << yFromTop;
}

// A 2 x 2 texture: red first row (the top of a caption), blue second row.
unsigned int makeRedOverBlueTexture() {
  const std::uint32_t pixels[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u};
  return createMipmappedTexture(pixels, 2, 2);
}

class CaptionGL : public ::testing::Test {
 protected:
  void SetUp() override {
    openHeadlessGL();
    useCaptionTimes({captionSlides(), kTitleBeforeMs});
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override { expectNoGLError(); }
};

TEST_F(CaptionGL, QuadLeavesItsPlacementBehind) {
  const unsigned int texture = makeRedOverBlueTexture();
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  drawCaptionQuad(texture, true, 0.25f, 1.1f, 0.55f, 0.3f, 0.2f);

  GLfloat modelview[16], projection[16], colour[4];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  // Column-major: the scale on the diagonal, the translation in the last column.
  const GLfloat placed[16] = {1.1f, 0, 0, 0, 0, 0.55f, 0, 0, 0, 0, 1, 0, 0.3f, 0.2f, 0, 1};
  // gluOrtho2D(0, 1, 1, 0): x 0..1 to -1..1, y 0..1 to 1..-1, z negated.
  const GLfloat ortho[16] = {2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(modelview[i], placed[i]) << "modelview " << i;
    EXPECT_FLOAT_EQ(projection[i], ortho[i]) << "projection " << i;
  }
  EXPECT_FLOAT_EQ(colour[0], 1);
  EXPECT_FLOAT_EQ(colour[1], 1);
  EXPECT_FLOAT_EQ(colour[2], 1);
  EXPECT_FLOAT_EQ(colour[3], 0.25f);

  GLint matrixMode = 0, blendSrc = 0, blendDst = 0, bound = 0;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  glGetIntegerv(GL_BLEND_SRC, &blendSrc);
  glGetIntegerv(GL_BLEND_DST, &blendDst);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(matrixMode, GL_MODELVIEW);
  expectLetterboxViewport();
  EXPECT_EQ(blendSrc, GL_SRC_ALPHA);
  EXPECT_EQ(blendDst, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(static_cast<unsigned int>(bound), texture);
  // The enables come back as they were.
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  glDisable(GL_LIGHTING);
  glDeleteTextures(1, &texture);
}

TEST_F(CaptionGL, QuadCoversItsRectangleFirstRowOnTop) {
  const unsigned int texture = makeRedOverBlueTexture();
  // The middle half of the screen: columns 200..599, rows 150..449 from the top, over the
  // letterbox bars' edge too.
  drawCaptionQuad(texture, false, 1.0f, 0.5f, 0.5f, 0.25f, 0.25f);
  expectScreenPixel(400, 225, 255, 0, 0, 2);  // the upper half: the first texture row
  expectScreenPixel(400, 375, 0, 0, 255, 2);  // the lower half: the second
  expectScreenPixel(100, 300, 0, 0, 0, 0);    // left of it: untouched
  expectScreenPixel(400, 100, 0, 0, 0, 0);    // above it
  glDeleteTextures(1, &texture);
}

TEST_F(CaptionGL, BlendedQuadMixesByItsAlpha) {
  const unsigned int texture = makeRedOverBlueTexture();
  drawCaptionQuad(texture, true, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f);
  expectScreenPixel(400, 150, 128, 0, 0, 3);
  glDeleteTextures(1, &texture);
}

// Captions built from a font whose glyph boxes are solid white.
class CaptionTexturesGL : public CaptionGL {
 protected:
  void SetUp() override {
    CaptionGL::SetUp();
    std::vector<unsigned char> strip(kFontStripWidth * kFontStripHeight, 0xFF);
    decodeFontStripFrom(strip.data());
    buildCaptionTextures();
  }
  void TearDown() override {
    for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
      const unsigned int texture = captionSlot(slot).texture;
      glDeleteTextures(1, &texture);
    }
    releaseFontImage();
    CaptionGL::TearDown();
  }
};

TEST_F(CaptionTexturesGL, EverySlotHasItsOwnLiveTexture) {
  for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
    EXPECT_TRUE(captionSlot(slot).alive) << slot;
    EXPECT_TRUE(glIsTexture(captionSlot(slot).texture)) << slot;
    for (int other = 0; other < slot; ++other) {
      EXPECT_NE(captionSlot(slot).texture, captionSlot(other).texture);
    }
  }
}

TEST_F(CaptionTexturesGL, BreakCaptionStandsLargeInTheMiddleOfAClearedScreen) {
  // Leave something on screen: the caption clears it.
  drawCaptionQuad(captionSlot(1).texture, false, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
  showBreakCaption();
  // "break." covers texels 0..90 x 0..35; the quad scales 1.4 x 0.7 of the screen over the
  // 512 x 256 texture from (288, 270): 2.19 x 1.64 screen pixels per texel.
  expectScreenPixel(350, 290, 255, 255, 255, 2);
  expectScreenPixel(470, 320, 255, 255, 255, 2);
  expectScreenPixel(520, 290, 0, 0, 0, 0);  // right of the text
  expectScreenPixel(350, 350, 0, 0, 0, 0);  // below it
  expectScreenPixel(100, 100, 0, 0, 0, 0);  // the cleared rest
}

TEST_F(CaptionTexturesGL, LoadingCaptionSitsInTheLowerLeft) {
  showLoadingCaption();
  // From (16, 510), 0.7 x 0.35 of the screen over 512 x 256 texels: 1.09 x 0.82 per texel.
  expectScreenPixel(30, 520, 255, 255, 255, 2);
  expectScreenPixel(30, 490, 0, 0, 0, 0);
}

TEST_F(CaptionTexturesGL, ReleaseLastCaptionDeletesItsTexture) {
  const unsigned int last = captionSlot(16).texture;
  releaseLastCaption();
  EXPECT_FALSE(glIsTexture(last));
  EXPECT_FALSE(captionSlot(16).alive);
}

// The captions with the show's own font, compared with reference frames.
class CaptionFramesGL : public CaptionGL {
 protected:
  void SetUp() override {
    if (findEmbeddedAsset("font_strip.bin").bytes == nullptr) {
      FAIL() << "asset font_strip.bin is missing";
    }
    CaptionGL::SetUp();
    decodeFontStrip();
    buildCaptionTextures();
  }
  void TearDown() override {
    if (IsSkipped()) return;
    for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
      const unsigned int texture = captionSlot(slot).texture;
      glDeleteTextures(1, &texture);
    }
    releaseFontImage();
    CaptionGL::TearDown();
  }
};

// What each caption texture holds, read back from GL: the show's words written with the font
// at their places in a cleared buffer, as its caption sheet lists them (the greetings lines'
// words are the show's own choice and come from the layout; their places do not).
TEST_F(CaptionFramesGL, EveryTextureHoldsItsWordsAtTheirPlaces) {
  struct Line {
    const char* text;  // nullptr: the slot's layout text
    int x, y;
  };
  struct Caption {
    int width, height;
    Line first, second;  // second.x < 0: none
    int blurPasses;
  };
  const Caption captions[kCaptionSlotCount] = {
      {512, 256, {"are we", 0, 0}, {"loading?", 0, 26}, 2},
      {512, 256, {"break.", 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"end of", 0, 0}, {"rivad..", 0, 30}, 0},
      {512, 256, {"zorb..", 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"..in the mix", 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"glimmerwave", 0, 14}, {nullptr, -1, 0}, 0},
      {512, 256, {"twinkle twinkle little pimp", 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"shake ya nuts", 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"vector massage", 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"velvet signal bakers", 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"audio", 0, 0}, {" tuv", 0, 26}, 0},
      {512, 256, {"visuals", 0, 0}, {" nilo", 0, 24}, 0},
      {512, 256, {"would you?", 0, 0}, {nullptr, -1, 0}, 0},
      {1024, 128, {nullptr, 0, 20}, {nullptr, -1, 0}, 0},
      {1024, 128, {nullptr, 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"the sugar tunnel", 0, 0}, {nullptr, -1, 0}, 0},
      {512, 256, {"your fav kids in town!", 0, 0}, {nullptr, -1, 0}, 0},
  };
  std::vector<std::uint32_t> expected(512 * 256), held(512 * 256);
  for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    const Caption& c = captions[slot];
    const char* first = c.first.text != nullptr ? c.first.text : captionLayout(slot).first.text;
    drawText(first, expected.data(), c.width, c.height, c.first.x, c.first.y, true);
    if (c.second.x >= 0) {
      drawText(c.second.text, expected.data(), c.width, c.height, c.second.x, c.second.y, false);
    }
    for (int pass = 0; pass < c.blurPasses; ++pass) crossBlur(expected.data(), c.width, c.height);

    glBindTexture(GL_TEXTURE_2D, captionSlot(slot).texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, held.data());
    int differing = 0;
    for (size_t i = 0; i < held.size(); ++i) differing += held[i] != expected[i];
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(CaptionFramesGL, BreakWord) {
  showBreakCaption();
  expectFrameMatchesReference("overlay_break", 8, 0.002);
}

TEST_F(CaptionFramesGL, ClosingWords) {
  showEndCaption();
  expectFrameMatchesReference("overlay_end", 8, 0.002);
}

void skipDraw(const CaptionDraw&) {}
void skipDelete(unsigned int) {}

// The credits as they stand at 75 s: the routine runs from 59.89 s at 60 frames a second,
// drawing only the last frame.
TEST_F(CaptionFramesGL, CreditsAt75Seconds) {
  const CaptionBackend quiet = {skipDraw, skipDelete};
  resetOverlayRoutines();
  useCaptionBackend(&quiet);
  OverlayRoutine credits = findOverlayRoutine(6);
  uint32_t t = 59890;
  for (int frame = 1; t < 75000; ++frame) {
    credits(t);
    t = 59890 + frame * 1000 / 60;
  }
  useCaptionBackend(nullptr);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  credits(75000);
  resetOverlayRoutines();
  expectFrameMatchesReference("overlay_credits", 8, 0.002);
}

// The whole 800 x 600 screen, R of each pixel, bottom row first.
std::vector<unsigned char> readScreenReds() {
  std::vector<unsigned char> rgba(800 * 600 * 4), reds(800 * 600);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (size_t i = 0; i < reds.size(); ++i) reds[i] = rgba[4 * i];
  return reds;
}

// Built from the strip of scale 4, every caption texture has 4 x 4 texels for each one of
// scale 1, and the fixed captions, shown on the 800 x 600 screen, are the same pictures (the
// loading caption included, blurred as far relative to its letters).
TEST_F(CaptionFramesGL, AtFontScaleFourTheSameCaptionsWithSixteenTimesTheTexels) {
  std::vector<std::vector<unsigned char>> shown[2];  // per scale: loading, break, end
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
        const unsigned int texture = captionSlot(slot).texture;
        glDeleteTextures(1, &texture);
      }
      buildCaptionTextures(4);
      for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        EXPECT_TRUE(captionSlot(slot).alive);
        glBindTexture(GL_TEXTURE_2D, captionSlot(slot).texture);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, 4 * captionLayout(slot).width);
        EXPECT_EQ(height, 4 * captionLayout(slot).height);
      }
    }
    for (void (*show)() : {showLoadingCaption, showBreakCaption, showEndCaption}) {
      show();
      shown[pass].push_back(readScreenReds());
    }
  }
  for (size_t n = 0; n < shown[0].size(); ++n) {
    SCOPED_TRACE(testing::Message() << "fixed caption " << n);
    double difference = 0;
    int covered = 0, lit = 0;  // pixels either scale draws on, and those white at scale 1
    for (size_t i = 0; i < shown[0][n].size(); ++i) {
      if (shown[0][n][i] == 0 && shown[1][n][i] == 0) continue;
      difference += std::abs(shown[0][n][i] - shown[1][n][i]);
      ++covered;
      lit += shown[0][n][i] > 128;
    }
    EXPECT_GT(lit, 1000);
    // Minified from 16 times the texels, edges differ a little: 3 to 5 levels on average.
    EXPECT_LT(difference / covered, 8.0);
  }
}

}  // namespace
