// Start-up, frame loop and shut-down of the show.
#include "shell/show.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "director/director.h"
#include "director/timeline.h"
#include "gfx/letterbox.h"
#include "gfx/text.h"
#include "overlays/captions.h"
#include "overlays/overlays.h"
#include "offline/seek.h"
#include "platform/platform.h"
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

// Everything of the start-up that comes before the music: GL state, font, captions, the
// loading caption on screen, the scenes.
void buildShow() {
  setupGLState();
  decodeFontStrip();
  buildCaptionTextures();
  showLoadingCaption();
  glFinish();
  presentShowFrame();
  setupScenes();
}

// Live seeks stop on Escape or a closed window; one waiting message is handled per step.
bool escapePressed() {
  handleOneMessage();
  return lastKeyCode() == kEscapeKey;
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

void initShow() {
  buildShow();
  initMusic(kSongName);
  startMusic();
}

void initShowFrom(uint32_t ms, int fps) {
  buildShow();
  initMusic(kSongName);
  cueMusic();
  const SeekWatch watch = {escapePressed, printSeekProgress};
  if (lastKeyCode() == kEscapeKey || !seekShow(ms, fps, watch)) return;  // the window stays hidden
  revealShowWindow();
  playCuedMusicFrom(ms);
  setVirtualClock(ms);
  continueLiveClock();
}

void runFrameLoop() {
  if (lastKeyCode() == kEscapeKey) return;
  while (!showFinished()) {
    directorFrame();
    glFinish();
    presentShowFrame();
    handleOneMessage();
    if (lastKeyCode() == kEscapeKey) break;
  }
}

void shutdownShow() {
  closeMusic();
  releaseShutdownScenes();
  releaseLastCaption();
  releaseFontImage();
}

void resetShowState() {
  resetDirector();
  resetOverlayRoutines();
  seedPlatformRand(1);
}
