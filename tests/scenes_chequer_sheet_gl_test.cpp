// The chequer sheet drawn in the headless context: both reliefs against their references, and
// its lamp following the matrix the previous frame left.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "director/show_lifecycle.h"
#include "gfx/text.h"
#include "platform/embedded_assets.h"
#include "scenes/scenes.h"
#include "support/headless_gl.h"

namespace {

class ChequerSheetScene : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"star_outline.bin", "font_strip.bin"})
      if (findEmbeddedAsset(name).bytes == nullptr) FAIL() << "asset missing: " << name;
    openHeadlessGL();
    static bool built = false;
    if (!built) {
      decodeFontStrip();
      findScene(kChequerSheet)->setup();
      built = true;
    }
  }

  // The state the sheet finds in the show: standing state, a black front specular, and a
  // caption placement (translation and scale) left current on the modelview.
  static void inheritShowState(float captionX, float captionScale) {
    // Errors left pending by earlier tests in this process are not this scene's.
    while (glGetError() != GL_NO_ERROR) {
    }
    setupGLState();
    const GLfloat black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialf(GL_FRONT, GL_SHININESS, 90);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
    glTranslatef(captionX, 0.2f, 0);
    glScalef(captionScale, captionScale, 1);
  }

  static std::vector<unsigned char> centreStrip() {
    std::vector<unsigned char> pixels;
    for (int x = 0; x < 800; x += 8) {
      unsigned char rgba[4];
      readPixelRGBA(x, 300, rgba);
      pixels.insert(pixels.end(), rgba, rgba + 3);
    }
    return pixels;
  }
};

TEST_F(ChequerSheetScene, RendersBothReliefsAtSeveralTimes) {
  struct Case {
    std::uint32_t localMs;
    const char* reference;
  };
  const Case cases[] = {
      {107000, "scene_chequer_sheet_107000"},  // the words near their highest
      {110000, "scene_chequer_sheet_110000"},  // demo time 88000: the star rising
      {112000, "scene_chequer_sheet_112000"},  // the star at its deepest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    inheritShowState(0, 1);
    findScene(kChequerSheet)->render(c.localMs);
    expectNoGLError();
    expectFrameMatchesReference(c.reference, 8, 0.01);
  }
}

TEST_F(ChequerSheetScene, LampFollowsTheMatrixThePreviousFrameLeft) {
  inheritShowState(0, 1);
  findScene(kChequerSheet)->render(110000);
  const std::vector<unsigned char> plain = centreStrip();
  inheritShowState(-0.8f, 0.3f);
  findScene(kChequerSheet)->render(110000);
  EXPECT_NE(centreStrip(), plain);
  inheritShowState(0, 1);
  findScene(kChequerSheet)->render(110000);
  EXPECT_EQ(centreStrip(), plain);
}

}  // namespace
