// Rippling sheet: a huge sheet printed with a pale disc ringed in lilac on a purple ground;
// two sets of waves of slowly changing wavelength run across it at right angles while it
// drifts sideways and turns back and forth under a point light.
#include "scenes/rippling_sheet.h"

#include "show_gl.h"

#include <cmath>
#include <cstdint>

#include "gfx/image_texture.h"
#include "gfx/letterbox.h"
#include "gfx/mesh.h"
#include "gfx/pixels.h"

namespace {

struct RipplingSheetState {
  GLuint sheetTexture;           // the recoloured disc image
  Mesh sheet;                    // 90 x 90 grid, 140 x 140 units; z and normals per frame
  float columnWave[kSheetSide];  // height of each column's wave this frame, units
};

RipplingSheetState ripplingSheet;

constexpr int kImageSide = 256;             // the disc image, pixels
constexpr double kPerVertex = 0.011111111;  // wave phase step per grid index, per unit

// The position is given under whatever modelview the last frame left: the placement of the
// caption drawn last, so the light follows that caption.
void setSheetLight() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  const GLfloat diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
  const GLfloat position[4] = {0.0f, 0.0f, -8.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.001f);
}

// The look-at sits on the projection, so lighting happens with the sheet about 24 units
// down -z and the light 8 units down, between camera and sheet.
void setSheetCamera() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(85.0, kLetterboxAspect, 0.1, 1000.0);
  gluLookAt(0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void driftSheet(double t) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat drift = static_cast<GLfloat>(std::sin(0.000571 * t));
  glTranslatef(12.0f * drift, 19.0f * drift, 0.0f);
  glScalef(1.2f, 1.2f, 1.0f);
  glRotatef(static_cast<GLfloat>(180.0 * std::sin(0.000428 * t)), 0.0f, 0.0f, 1.0f);
}

// The disc's colours turned round the hue circle and a little darker.
void shiftDiscColours(PixelBuffer pixels, int count) {
  shiftImageColours(pixels, count, 300.0, 0.0, -10.0);
}

}  // namespace

void rippleSheet(double t, float* columnWave, Mesh& sheet) {
  const double columnStep = (8.0 * std::fabs(std::sin(0.00002 * t)) + 12.0) * kPerVertex;
  for (int j = 0; j < kSheetSide; ++j) {
    columnWave[j] = static_cast<float>(6.75 * std::cos(0.0015 * t + j * columnStep));
  }
  const double rowStep = (18.0 * std::fabs(std::sin(0.0005 * t)) + 15.0) * kPerVertex;
  MeshVertex* vertex = sheet.vertices;
  for (int h = 0; h < kSheetSide; ++h) {
    const float rowWave = static_cast<float>(6.5 * std::sin(0.002 * t + h * rowStep));
    for (int j = 0; j < kSheetSide; ++j) {
      (vertex++)->z = rowWave + columnWave[j] - 24.0f;
    }
  }
  computeMeshNormals(sheet);
}

void setupRipplingSheet() {
  ripplingSheet.sheetTexture = createImageTexture("disc.bin", kImageSide, true, shiftDiscColours);
  buildPlaneMesh(ripplingSheet.sheet, kSheetSide, kSheetSide, 140.0f, 140.0f, 1.2f, 1.2f);
}

void renderRipplingSheet(std::uint32_t localMs) {
  const double t = static_cast<double>(localMs);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  rippleSheet(t, ripplingSheet.columnWave, ripplingSheet.sheet);
  setSheetLight();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, ripplingSheet.sheetTexture);
  setSheetCamera();
  driftSheet(t);
  drawMeshArrays(ripplingSheet.sheet);
  glPopAttrib();
}

void releaseRipplingSheet() { releaseMesh(ripplingSheet.sheet); }
