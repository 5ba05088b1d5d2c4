// Live play: start-up at a moment, the frame loop and the seeks of the player's keys.
#include "shell/show.h"

#include "show_gl.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "director/director.h"
#include "director/seek.h"
#include "director/show_lifecycle.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/present.h"
#include "shell/live_controls.h"
#include "shell/status_line.h"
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

// The file named by QUARTZMOTH_FRAME_TIMES, where each frame drawn live notes its demo time
// on a line of its own as soon as it is presented, so that a test can hold a screenshot to
// the moment the program drew (the wall clock of a busy machine says little about it);
// nullptr when the variable is unset or the file cannot be made.
std::FILE* frameTimesFile() {
  static std::FILE* const file = [] {
    const char* path = std::getenv("QUARTZMOTH_FRAME_TIMES");
    return path != nullptr && *path != '\0' ? std::fopen(path, "w") : nullptr;
  }();
  return file;
}

void noteFrameTime() {
  if (std::FILE* file = frameTimesFile()) {
    std::fprintf(file, "%u\n", directorState().demoMs);
    std::fflush(file);
  }
}

}  // namespace

void initShowFrom(uint32_t ms, int fps, bool paused) {
  buildShow(true);
  initMusic(kSongName);
  cueMusic();
  seekThenGoLive(ms, fps, paused);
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

LiveFrame runLiveFrame(int fps, std::vector<uint32_t>& keys) {
  if (showFinished() || lastKeyCode() == kEscapeKey) return LiveFrame::Ended;
  if (!livePaused()) {
    directorFrame();
    glFinish();
    refreshStatusLine(demoTimeNow());
    presentShowFrame();
    noteFrameTime();
  } else {
    refreshStatusLine(demoTimeNow());
    presentShowFrameAgain();
  }
  handleWaitingMessages(keys);
  if (foreignWindowGone()) setLastKeyCode(kEscapeKey);       // its host took the window away
  if (lastKeyCode() == kEscapeKey) return LiveFrame::Ended;  // no seek for keys before it
  const LiveAction action = obeyLiveKeys(keys);
  noteStatusKeys(action, keys);
  if (action.seek && !restartShowAt(action.seekMs, fps, livePaused())) return LiveFrame::Failed;
  // A window that has changed size gets the show drawn anew at its size: the framebuffer
  // and every texture that follows the size are made again by restarting at this moment,
  // paused or not, as a seek does; until then the old picture is scaled to the window.
  if (windowSizeSettled() && !restartShowAt(demoTimeNow(), fps, livePaused()))
    return LiveFrame::Failed;
  return LiveFrame::Going;
}

bool runFrameLoop(int fps) {
  resetLiveControls();
  resetStatusLine();
  std::vector<uint32_t> keys;  // the keys pressed since the last frame
  for (;;) {
    const LiveFrame frame = runLiveFrame(fps, keys);
    if (frame != LiveFrame::Going) return frame == LiveFrame::Ended;
    if (livePaused()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
