// Knot before a glowing wall: a wall of white tiles lit orange by a lamp just behind its
// surface, a glossy red knotted tube tumbling in front of it, and over everything a soft
// glow: a small picture of the wall with the knot as a black silhouette, drawn into a
// 256 x 256 corner (at 800 x 600), blurred and brightened in place seven times, then added over the frame.
//
// It sets the enables it needs itself (no attribute push) and leaves, for the scenes drawn
// after it: texturing, lighting and blending off, colour material on, identity matrices,
// the glow texture bound, and the knot's front specular (1.8, 1.8, 1.8) with shininess 100,
// which later scenes show as their highlights.
#include "scenes/glowing_knot.h"

#include "show_gl.h"

#include <cmath>
#include <cstdint>

#include "gfx/image_texture.h"
#include "gfx/letterbox.h"
#include "platform/show_size.h"
#include "gfx/mesh.h"
#include "gfx/passes.h"
#include "gfx/pixels.h"

namespace {

constexpr int kGlowSize = 256;  // side of the glow corner at 800 x 600, pixels
constexpr int kTileSize = 64;   // side of the rounded square image, pixels

struct GlowingKnot {
  GLuint tileTexture;  // white rounded tile with black joints
  GLuint glowTexture;  // glowSquare(256), rewritten and blurred every frame
  Mesh wallMesh;       // 3 x 3 grid facing +z, drawn stretched to 10.2 x 7.2
  Mesh knotMesh;       // knotted, beaded tube, untextured
  GLuint knotList;     // the knot mesh, recorded once
};

GlowingKnot knot;

// Far plane at 10: the whole scene lies within a few units of the eye.
void setProjection() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60, kLetterboxAspect, 0.1, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Under the identity modelview, so the lamp rides with the camera, level with the wall or
// a little behind its surface.
void setLamp(double t) {
  const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse[4] = {0.8f, 0.7f, 0.7f, 1.0f};
  const GLfloat specular[4] = {0.9f, 0.8f, 0.8f, 1.0f};
  const GLfloat position[4] = {static_cast<GLfloat>(std::sin(0.001 * t)),
                               static_cast<GLfloat>(0.4 * std::cos(0.003 * t)),
                               static_cast<GLfloat>(-2 - 0.5 * std::fabs(std::sin(0.001 * t))),
                               1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
}

// The eye sways about 2 in front of the wall, on the side its normals point away from.
void setCamera(double t) {
  gluLookAt(0.2 * std::sin(0.002 * t), 0.1 * std::cos(0.003 * t),
            -2 - 0.1 * std::fabs(std::sin(0.001 * t)), 0, 0, 0, 0, 1, 0);
}

void setFrontMaterial(const GLfloat ambient[4], const GLfloat diffuse[4],
                      const GLfloat specular[4], GLfloat shininess) {
  glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, shininess);
}

// Material components above 1 are meant: GL clamps only the lit colour.
void drawWall() {
  const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse[4] = {0.9f, 0.7f, 0.3f, 1.0f};
  const GLfloat specular[4] = {3.8f, 0.8f, 1.8f, 1.0f};
  glDisable(GL_CULL_FACE);
  glBindTexture(GL_TEXTURE_2D, knot.tileTexture);
  setFrontMaterial(ambient, diffuse, specular, 110);
  glPushMatrix();
  glScalef(3.4f, 2.4f, 1);
  drawMeshArrays(knot.wallMesh);
  glPopMatrix();
  glEnable(GL_CULL_FACE);
}

// Scaled before it is moved, so the knot's centre wanders up to about 1.2 from the origin
// and may dip behind the wall. Always untextured.
void drawKnot(double t) {
  const GLfloat ambient[4] = {0.2f, 0.2f, 0.0f, 1.0f};
  const GLfloat diffuse[4] = {0.85f, 0.0f, 0.0f, 1.0f};
  const GLfloat specular[4] = {1.8f, 1.8f, 1.8f, 1.0f};
  const float p = static_cast<float>(0.64 * std::sin(0.002 * t));
  const float q = static_cast<float>(0.93 * std::cos(0.001 * t));
  const float r = static_cast<float>(-0.4 - 0.4 * std::fabs(std::sin(0.001 * t)));
  setFrontMaterial(ambient, diffuse, specular, 100);
  glPushMatrix();
  glRotatef(113 * p, 1, 0, 0);
  glRotatef(126 * q, 0, 1, 0);
  glRotatef(154 * r, 0, 0, 1);
  glScalef(0.4f, 0.4f, 0.4f);
  glTranslatef(2.2f * p, 2 * q, 2.2f * r);
  glDisable(GL_TEXTURE_2D);
  glCallList(knot.knotList);
  glEnable(GL_TEXTURE_2D);
  glPopMatrix();
}

// The knot flat black. Turning the colour back to white while colour material is still on
// makes both faces' ambient and diffuse white.
void drawKnotSilhouette(double t) {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glColor3f(0, 0, 0);
  drawKnot(t);
  glColor3f(1, 1, 1);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
}

// Wall and black knot into the corner, grabbed and blurred into the glow texture. The blur
// brightens as it spreads (four copies weighted 0.32 a pass) and leaves culling, depth test
// and lighting off, the matrices as they were.
void renderGlowPicture(double t) {
  const CornerSquare glow = glowSquare(kGlowSize);
  glViewport(0, 0, glow.side, glow.side);
  drawWall();
  drawKnotSilhouette(t);
  glBindTexture(GL_TEXTURE_2D, knot.glowTexture);
  copyBackBufferToTexture(0, 0, glow.side, glow.side);
  feedbackBlurTexture(glow.side, glow.textureSide, knot.glowTexture, 0.32f, 7, 1);
}

void renderLitPicture(double t) {
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  useLetterboxViewport();
  drawWall();
  drawKnot(t);
}

// The blurred glow added over the whole frame. The quad lies at depth 0.5, nearer than the
// wall, so with the depth test still on it is added everywhere.
void addGlow() {
  glDisable(GL_LIGHTING);
  addTextureOverView(knot.glowTexture, glowSquare(kGlowSize).coverage);
}

}  // namespace

void setupGlowingKnot() {
  knot.tileTexture = createImageTexture("rounded_square.bin", kTileSize, false);
  knot.glowTexture = createCornerTexture(glowSquare(kGlowSize).textureSide);
  buildPlaneMesh(knot.wallMesh, 50, 50, 3.0f, 3.0f, 35.0f, 30.0f);
  buildKnotTubeMesh(knot.knotMesh, 40, 200, 3.0f, 2.0f, 0.18f);
  knot.knotList = compileMeshList(knot.knotMesh);
}

void renderGlowingKnot(std::uint32_t localMs) {
  const double t = localMs;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_NORMALIZE);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  setProjection();
  setLamp(t);
  setCamera(t);
  renderGlowPicture(t);
  renderLitPicture(t);
  addGlow();
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_COLOR_MATERIAL);
}

void releaseGlowingKnot() {
  releaseMesh(knot.knotMesh);
  releaseMesh(knot.wallMesh);
}
