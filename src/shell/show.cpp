// Live play: start-up at a moment, the frame loop and the seeks of the player's keys.
#include "shell/show.h"

#include <GL/gl.h>

#include <chrono>
#include <thread>

#include "director/director.h"
#include "director/seek.h"
#include "director/show_lifecycle.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/events.h"
#include "shell/live_controls.h"
#include "sound/soundtrack.h"

namespace {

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
    showErrorMessage("Error opening OpenGL!");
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
    const LiveAction action = obeyLiveKey();
    if (action.seek && !restartShowAt(action.seekMs, fps, livePaused())) return false;
    if (livePaused()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
