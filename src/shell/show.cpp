// Start-up, frame loop and shut-down of the show.
#include "shell/show.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "director/director.h"
#include "gfx/text.h"
#include "overlays/overlays.h"
#include "platform/platform.h"
#include "scenes/scenes.h"
#include "sound/soundtrack.h"

namespace {

// Scene set-ups run in this order; each builds everything its scene draws.
const int sceneSetupOrder[] = {7, 3, 2, 5, 1, 6, 4, 8, 9};

void setupScenes() {
  for (int sceneId : sceneSetupOrder)
    if (const SceneSteps* scene = findScene(sceneId)) scene->setup();
}

void releaseScene(int sceneId) {
  if (const SceneSteps* scene = findScene(sceneId)) scene->release();
}

}  // namespace

void setupGLState() {
  glViewport(0, 94, 800, 412);  // the 800 x 412 letterbox, bars of 94 pixels
  glEnable(GL_NORMALIZE);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(80.0, 800.0 / 412.0, 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_COLOR_MATERIAL);
  glLineWidth(0.05f);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void initShow() {
  setupGLState();
  decodeFontStrip();
  buildCaptionTextures();
  showLoadingCaption();
  glFinish();
  presentShowFrame();
  setupScenes();
  initMusic("minifmodroziroruzaravava");
  startMusic();
}

void runFrameLoop() {
  if (lastKeyCode() == 27) return;
  while (!showFinished()) {
    directorFrame();
    glFinish();
    presentShowFrame();
    handleOneMessage();
    if (lastKeyCode() == 27) break;
  }
}

void shutdownShow() {
  closeMusic();
  releaseScene(9);
  releaseScene(7);
  releaseLastCaption();
  releaseFontImage();
}
