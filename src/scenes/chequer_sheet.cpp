// Embossed chequer sheet: the camera glides low over a green and white chequered sheet lit
// by a circling lamp. The sheet carries, by turns, the words "be my" / "rivad" raised out of
// it and a star outline pressed into it; the relief swells and shrinks, and each time it
// passes through flat the sheet switches between the two.
//
// Both reliefs are built at set-up from blurred 120 x 88 height maps (one vertex a pixel)
// and frozen into display lists; a frame only scales and calls one of them.
//
// Inherited GL state it relies on: the lamp's position is given before any matrix is
// loaded, so the caption placement the previous frame left on the modelview moves it; the
// front material's specular is black (no highlight); depth test, culling, normalisation
// (the sheet is scaled unevenly) and colour material are standing state.
#include "scenes/chequer_sheet.h"

#include "show_gl.h"

#include <cmath>

#include "gfx/letterbox.h"
#include "gfx/text.h"
#include "platform/embedded_assets.h"

namespace {

constexpr std::uint32_t kSheetGreen = 0x489F48;  // (72, 159, 72) as 0xBBGGRR
constexpr std::uint32_t kSheetWhite = 0xFFFFFF;

struct ChequerSheet {
  Mesh wordMesh;        // 12 x 8.8 grid, words raised towards +z
  Mesh starMesh;        // 10 x 7.33 grid, star sunk towards -z
  GLuint wordList;      // the finished word relief
  GLuint starList;      // the finished star relief
  GLuint sheetTexture;  // 2 x 2 chequer of green and white
};

ChequerSheet sheet;

void setLamp(double t) {
  const GLfloat ambient[4] = {0.05f, 0.05f, 0.05f, 1.0f};
  const GLfloat diffuse[4] = {0.9f, 0.8f, 0.8f, 1.0f};
  const GLfloat specular[4] = {0.9f, 0.8f, 0.8f, 1.0f};
  const GLfloat position[4] = {static_cast<GLfloat>(3 * std::sin(0.001 * t)),
                               static_cast<GLfloat>(-2 * std::cos(0.001 * t)), 3.6f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  // Under whatever modelview the previous frame left: the last caption's placement.
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.01f);
}

// The camera sits in the projection matrix: lighting works in the sheet's own space.
void setCamera(double t) {
  const double a = 0.002 * t;
  const double b = 0.0006981317007977319 * t;  // 0.04 degrees per ms
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(80, kLetterboxAspect, 0.1, 1000);
  gluLookAt(2.8 * std::sin(a), 2.8 * std::cos(a), 2.5 + 0.7 * std::sin(0.001 * t),
            2.5 * std::sin(a), 2.5 * std::cos(a), 0, 0.4 * std::sin(b), 1, 0.4 * std::cos(b));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The negative y scale puts the maps' first row at the top, so the words read normally, and
// turns the triangles' winding over: front faces are culled while the sheet is drawn.
void drawRelief(double t) {
  const double d = reliefSwell(t);
  const float height = static_cast<float>(std::fabs(d));
  glCullFace(GL_FRONT);
  if (d > 0) {
    glScalef(1.2f, -1.4f, height);
    glCallList(sheet.wordList);
  } else {
    glScalef(1.2f, -1.3f, height);
    glCallList(sheet.starList);
  }
  glCullFace(GL_BACK);
}

}  // namespace

void writeWordBuffer(PixelBuffer pixels) {
  drawText("be my", pixels, kReliefColumns, kReliefRows, 27, 16, true);
  drawText("rivad", pixels, kReliefColumns, kReliefRows, 29, 37, false);
  crossBlur(pixels, kReliefColumns, kReliefRows);
}

void setReliefHeights(Mesh& mesh, const std::uint32_t* pixels, float scale) {
  for (int n = 0; n < kReliefColumns * kReliefRows; ++n)
    mesh.vertices[n].z = static_cast<float>(pixels[n] & 0xFF) * scale;
}

double reliefSwell(double t) { return 0.3 * std::sin(0.0005 * t) + std::sin(0.0006 * t); }

void setupChequerSheet() {
  buildPlaneMesh(sheet.wordMesh, kReliefColumns, kReliefRows, 12.0f, 8.8f, 6.0f, 6.0f);
  buildPlaneMesh(sheet.starMesh, kReliefColumns, kReliefRows, 10.0f, 7.3333335f, 6.0f, 6.0f);
  PixelBuffer words = new std::uint32_t[kReliefColumns * kReliefRows];
  PixelBuffer star = decodeIndexedImage(findEmbeddedAsset("star_outline.bin").bytes,
                                        kReliefColumns, kReliefRows, true);
  writeWordBuffer(words);
  crossBlur(star, kReliefColumns, kReliefRows);
  crossBlur(star, kReliefColumns, kReliefRows);
  sheet.sheetTexture =
      makeQuadrantTexture(256, kSheetGreen, kSheetWhite, kSheetWhite, kSheetGreen);
  setReliefHeights(sheet.wordMesh, words, 1.0f / 512);
  setReliefHeights(sheet.starMesh, star, -1.0f / 512);
  computeMeshNormals(sheet.wordMesh);
  computeMeshNormals(sheet.starMesh);
  sheet.wordList = compileMeshList(sheet.wordMesh);
  sheet.starList = compileMeshList(sheet.starMesh);
  delete[] star;
  delete[] words;
}

void renderChequerSheet(std::uint32_t localMs) {
  const double t = localMs;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  setLamp(t);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, sheet.sheetTexture);
  setCamera(t);
  drawRelief(t);
  glPopAttrib();
}

void releaseChequerSheet() {
  releaseMesh(sheet.wordMesh);
  releaseMesh(sheet.starMesh);
}
