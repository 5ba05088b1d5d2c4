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

// A frame that comes much later than the last is taken for a stall: the program stopped
// (Ctrl-Z, then fg), the machine suspended, the display frozen. The music's own thread may
// have stood still with the program, while the clock ran on: then the picture would run
// ahead of the music by the stall. So the clock is tied to the music again: it is held back
// by as much as it moved beyond the music across the gap, and picture and music go on
// together from the frame after the stall (to within the player's mixing step, 23 ms). A
// stall the music played through (only this thread held) moves both alike and changes
// nothing. Without music playing there is nothing to tie to. The fixed time step's ticks
// then follow the clock as held back.
constexpr uint32_t kStallMs = 250;  // a gap between frames taken for a stall

struct StallWatch {
  bool watching = false;  // the last frame was drawn playing, on the clock as it runs now
  uint32_t clockMs = 0;   // the clock at that frame
  uint32_t musicMs = 0;   // how far the music had been mixed then
};

StallWatch stallWatch;

void retieClockToMusic() {
  const bool playing = musicStatus() == MusicPlaying;
  const uint32_t clockMs = readClockMs(), musicMs = musicPositionMs();
  if (stallWatch.watching && playing && clockMs - stallWatch.clockMs > kStallMs) {
    const uint32_t clockGap = clockMs - stallWatch.clockMs;
    const uint32_t musicGap = musicMs - stallWatch.musicMs;
    if (musicGap < clockGap) holdLiveClockBack(clockGap - musicGap);
  }
  stallWatch = {playing, readClockMs(), musicMs};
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
  stallWatch.watching = false;  // the clock and the music start afresh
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
    retieClockToMusic();
    directorFrame();
    glFinish();
    refreshStatusLine(demoTimeNow());
    presentShowFrame();
    noteFrameTime();
  } else {
    stallWatch.watching = false;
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
  stallWatch.watching = false;
  resetLiveControls();
  resetStatusLine();
  std::vector<uint32_t> keys;  // the keys pressed since the last frame
  for (;;) {
    const LiveFrame frame = runLiveFrame(fps, keys);
    if (frame != LiveFrame::Going) return frame == LiveFrame::Ended;
    if (livePaused()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
