/*
 * Sets fixed-function material, light and enable state to constants, so a test can draw a later
 * scene without running the earlier ones. It needs a current GL context and does not save what it
 * overwrites.
 */
#include "support/inherited_state.h"

#include <GL/gl.h>

#include "gfx/letterbox.h"

void leaveStateOfKnotAndCarvedCube() {
  const GLfloat frontSpecular[4] = {1.8f, 1.8f, 1.8f, 1.0f};
  const GLfloat backSpecular[4] = {3.8f, 3.8f, 3.8f, 1.0f};
  const GLfloat lightSpecular[4] = {0.9f, 0.8f, 0.8f, 1.0f};
  glMaterialfv(GL_FRONT, GL_SPECULAR, frontSpecular);
  glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
  glMaterialfv(GL_BACK, GL_SPECULAR, backSpecular);
  glMaterialf(GL_BACK, GL_SHININESS, 20.0f);
  glLightfv(GL_LIGHT0, GL_SPECULAR, lightSpecular);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHT0);
  glColor3f(1.0f, 1.0f, 1.0f);
  useLetterboxViewport();
}
