// Start-up, frame loop and shut-down of the show.
#include "shell/show.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <chrono>
#include <thread>

#include "director/director.h"
#include "director/timeline.h"
#include "gfx/letterbox.h"
#include "gfx/text.h"
#include "offline/console.h"
#include "offline/seek.h"
#include "overlays/captions.h"
#include "overlays/overlays.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "scenes/scenes.h"
#include "shell/live_controls.h"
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
// loading caption (on screen when presented), the scenes.
void buildShow(bool presented) {
  setupGLState();
  decodeFontStrip();
  buildCaptionTextures();
  showLoadingCaption();
  glFinish();
  if (presented) presentShowFrame();
  setupScenes();
}

// What a run still holds at its end besides the music: the timeline's shut-down scenes, the
// last caption, the font image.
void releaseShowGraphics() {
  releaseShutdownScenes();
  releaseLastCaption();
  releaseFontImage();
}

// The show just built, its music cued, brought to demo time ms; then, unless paused, the
// music plays from ms and the live clock reads on from ms. False when Escape, a close or
// Ctrl-C stopped it first: the window then stays as it was (hidden, with --from). Other keys
// pressed meanwhile wait for the frame loop.
bool seekThenGoLive(uint32_t ms, int fps, bool paused) {
  const SeekWatch watch = {escapeWaiting, showSeekProgress};
  if (escapeWaiting() || !seekShow(ms, fps, watch) || escapeWaiting()) return false;
  revealShowWindow();
  setVirtualClock(ms);
  if (paused) return true;
  playCuedMusicFrom(ms);
  continueLiveClock();
  return true;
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
  buildShow(true);
  initMusic(kSongName);
  startMusic();
}

void initShowFrom(uint32_t ms, int fps) {
  buildShow(true);
  initMusic(kSongName);
  cueMusic();
  seekThenGoLive(ms, fps, false);
}

bool restartShowAt(uint32_t ms, int fps, bool paused) {
  performRemainingReleases();
  releaseShowGraphics();
  if (!renewShowContext()) {
    closeMusic();
    showErrorMessage(displayFailure().message.c_str());
    return false;
  }
  resetShowState();
  buildShow(false);
  rewindMusic();
  cueMusic();
  seekThenGoLive(ms, fps, paused);
  return true;
}

bool runFrameLoop(int fps) {
  resetLiveControls();
  while (!showFinished() && lastKeyCode() != kEscapeKey) {
    if (!livePaused()) {
      directorFrame();
      glFinish();
    }
    presentShowFrame();
    handleOneMessage();
    if (!obeyLiveKey(fps)) return false;
    // A window that has changed size gets the show drawn anew at its size: the framebuffer
    // and every texture that follows the size are made again by restarting at this moment,
    // paused or not, as a seek does; until then the old picture is scaled to the window.
    if (windowSizeSettled() && !restartShowAt(demoTimeNow(), fps, livePaused())) return false;
    if (livePaused()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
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
