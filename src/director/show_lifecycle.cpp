// Start-up and shut-down of the show.
#include "director/show_lifecycle.h"

#include "show_gl.h"

#include "director/director.h"
#include "director/timeline.h"
#include "gfx/letterbox.h"
#include "gfx/text.h"
#include "overlays/overlays.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/present.h"
#include "platform/show_size.h"
#include "scenes/scenes.h"
#include "sound/soundtrack.h"

namespace {

// Every scene's set-up, in the timeline's order; each builds everything its scene draws.
void setupScenes() {
  for (int sceneId : sceneSetupOrder())
    if (const SceneSteps* scene = findScene(sceneId)) scene->setup();
}

// The scenes the director does not release during the show, in the timeline's order.
void releaseShutdownScenes() {
  for (int sceneId : shutdownReleases())
    if (const SceneSteps* scene = findScene(sceneId)) scene->release();
}

}  // namespace

void setupGLState() {
  useLetterboxViewport();
  glEnable(GL_NORMALIZE);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(80.0, kLetterboxAspect, 0.1, 1000.0);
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

void buildShow(bool presented) {
  useCaptionTimes({captionSlides(), kTitleBeforeMs});
  setupGLState();
  decodeFontStrip();
  // Captions drawn from the font strip that suits the picture's height in the output, the
  // anti-aliasing left out: the original strip at 800 x 600, whatever N.
  buildCaptionTextures(captionFontScale(pictureIn(showOutputWidth(), showOutputHeight()).height));
  showLoadingCaption();
  glFinish();
  if (presented) presentShowFrame();
  setupScenes();
}

void initShow() {
  buildShow(true);
  initMusic(kSongName);
  startMusic();
}

void initOfflineShow() {
  useOfflineSoundOutput(true);
  useVirtualClock(0);
  initShow();
}

void releaseShowGraphics() {
  releaseShutdownScenes();
  releaseLastCaption();
  releaseFontImage();
}

void shutdownShow() {
  closeMusic();
  releaseShowGraphics();
}

void resetShowState() {
  resetDirector();
  resetOverlayRoutines();
  seedPlatformRand(1);
}
