// quartzmoth in a web page: the program packaging/web/index.html runs, on the canvas through
// SDL2's emscripten video, the music through SDL2's audio.
//
// The page starts it with no arguments, or with --from TIME (its ?from=), or with --shot TIME
// (its ?shot=), TIME as --from takes it. It then draws a moment of the show and holds it, without sound: --shot's
// moment, else the poster's (kPosterMs). The page's Play button calls quartzmothPlay(): the
// show plays with its music from the start, or from --from's moment, its keys as on the
// desktop, until Escape, the show's end or quartzmothEnd(); then the poster is drawn and held
// again. Every pass (the moment held, each play, each seek) starts on a GL context of its own,
// and so from GL's default state as the desktop program does (context_surface.h). The frame
// loop runs on the browser's animation frames (emscripten_set_main_loop): each one runs one
// frame and returns to the browser, which presents it.
//
// The page hears of it through Module.onShowEvent(what): "held" once the moment is drawn,
// "playing", "ended", or "failed: <message>" when no GL context could be made.
//
//   quartzmothPlay()           the show from its start (or --from's moment), with sound.
//   quartzmothEnd()            ends a playing show as Escape does (the page leaving
//                              fullscreen, where the browser keeps the Escape key itself).
//   quartzmothMixSamples(ms)   the soundtrack's first ms, mixed by this build's player as
//                              --soundtrack mixes it: 44100 Hz 16-bit stereo interleaved, in
//                              a buffer the caller frees; null when the module won't load.
//   quartzmothDemoTime(), quartzmothPaused()
//                              the demo time the clock reads now, and whether a playing show
//                              is paused (for the page's checks).
//   quartzmothFrameWorkMs()    the mean time the last kTimedFrames frames of a playing show
//                              took to run and finish drawing, ms; 0 before there are that
//                              many (for the benchmarks).
#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "director/director.h"
#include "director/frame_clock.h"
#include "director/show_lifecycle.h"
#include "director/timeline.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/present.h"
#include "shell/live_controls.h"
#include "shell/options.h"
#include "shell/show.h"
#include "sound/soundtrack.h"

namespace {

constexpr int kFps = 60;              // the frame rate the seeks reach a moment at
constexpr uint32_t kPosterMs = 9000;  // the poster: the title over the opening scene
constexpr int kTimedFrames = 60;      // frames quartzmothFrameWorkMs averages

struct Page {
  bool playing = false;               // the show plays; else a moment is held
  uint32_t heldMs = kPosterMs;        // the moment held between plays
  uint32_t fromMs = 0;                // where a play starts
  std::vector<uint32_t> keys;         // the frame loop's keys, kept for their capacity
  double frameMs[kTimedFrames] = {};  // the latest frames' run times, ms, a ring
  int timedFrames = 0;                // frames timed since the play started
};

Page page;

EM_JS(void, tellPage, (const char* what), {
  if (Module.onShowEvent) Module.onShowEvent(UTF8ToString(what));
});

// The moment a pass holds, drawn on a context of its own without sound; false when no
// context could be made (the page is told why).
bool holdMoment(uint32_t ms, bool freshContext) {
  if (freshContext) {
    if (!renewShowContext()) {
      tellPage(("failed: " + displayFailure().message).c_str());
      return false;
    }
    resetShowState();
  }
  setLastKeyCode(0);
  useOfflineSoundOutput(true);
  initShowFrom(ms, kFps, true);
  page.playing = false;
  page.heldMs = ms;
  tellPage("held");
  return true;
}

// The show's pass ended (Escape, its end, or a context lost in a seek): taken down, and the
// poster held again.
void endPlay(bool failed) {
  if (failed) {
    page.playing = false;
    emscripten_cancel_main_loop();
    tellPage(("failed: " + displayFailure().message).c_str());
    return;
  }
  shutdownShow();
  tellPage("ended");
  if (!holdMoment(kPosterMs, true)) emscripten_cancel_main_loop();
}

// One animation frame: a frame of the show playing, or the moment held presented again
// (and drawn anew at a new canvas size).
void pageFrame() {
  if (!page.playing) {
    // Keys pressed while a moment is held are nobody's: not the show's when it starts.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    presentShowFrameAgain();
    if (windowSizeSettled() && !restartShowAt(page.heldMs, kFps, true)) endPlay(true);
    return;
  }
  const double started = emscripten_get_now();
  const LiveFrame frame = runLiveFrame(kFps, page.keys);
  page.frameMs[page.timedFrames++ % kTimedFrames] = emscripten_get_now() - started;
  if (frame != LiveFrame::Going) endPlay(frame == LiveFrame::Failed);
}

// The page's arguments: none, --from TIME or --shot TIME, TIME as --from takes it (MS, M:SS
// or M:SS.mmm); a shot's up to the show's last frame. False for anything else, with the
// reason in error.
bool readArguments(int argc, char** argv, bool& shot, uint32_t& ms, std::string& error) {
  shot = false;
  ms = 0;
  if (argc == 1) return true;
  shot = argc == 3 && std::strcmp(argv[1], "--shot") == 0;
  if (argc != 3 || (!shot && std::strcmp(argv[1], "--from") != 0)) {
    error = "the page takes ?from= or ?shot=";
    return false;
  }
  char from[] = "--from";
  char* asFrom[] = {argv[0], from, argv[2]};
  Options options;
  if (!parseOptions(3, asFrom, options, error)) return false;
  ms = options.fromMs;
  if (shot && ms > lastOfflineFrameTime(kFps)) {
    error = "?shot= is past the show's last frame";
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void quartzmothPlay() {
  if (page.playing) return;
  shutdownShow();
  if (!renewShowContext()) {
    emscripten_cancel_main_loop();
    tellPage(("failed: " + displayFailure().message).c_str());
    return;
  }
  resetShowState();
  setLastKeyCode(0);
  resetLiveControls();
  continueLiveClock();  // the held moment left the clock standing; the director counts on
  useOfflineSoundOutput(false);
  if (page.fromMs > 0) initShowFrom(page.fromMs, kFps);
  else initShow();
  page.playing = true;
  page.timedFrames = 0;
  tellPage("playing");
}

EMSCRIPTEN_KEEPALIVE void quartzmothEnd() {
  if (!page.playing) return;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

EMSCRIPTEN_KEEPALIVE int16_t* quartzmothMixSamples(uint32_t ms) {
  std::vector<int16_t> samples;
  if (!renderSoundtrack(kMusicStopAfterMs, ms, samples)) return nullptr;
  auto* out = static_cast<int16_t*>(std::malloc(samples.size() * sizeof(int16_t) + 1));
  if (out != nullptr) std::memcpy(out, samples.data(), samples.size() * sizeof(int16_t));
  return out;
}

EMSCRIPTEN_KEEPALIVE uint32_t quartzmothDemoTime() { return demoTimeNow(); }

EMSCRIPTEN_KEEPALIVE int quartzmothPaused() { return page.playing && livePaused() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE double quartzmothFrameWorkMs() {
  if (page.timedFrames < kTimedFrames) return 0;
  double sum = 0;
  for (double ms : page.frameMs) sum += ms;
  return sum / kTimedFrames;
}

}  // extern "C"

int main(int argc, char** argv) {
  bool shot = false;
  uint32_t ms = 0;
  std::string error;
  if (!readArguments(argc, argv, shot, ms, error)) {
    tellPage(("failed: " + error).c_str());
    return 2;
  }
  page.fromMs = shot ? 0 : ms;
  // A resizable window whose canvas follows the page's layout, at the device's pixels; the
  // show size follows it, N 1 on a software renderer as on the desktop.
  DisplayOptions display;
  display.windowed = true;
  display.messageBoxes = false;
  display.width = 0;
  display.height = 0;
  display.samples = 0;
  if (!openShowDisplay(display)) {
    tellPage(("failed: " + displayFailure().message).c_str());
    return displayFailure().exitCode;
  }
  if (!holdMoment(shot ? ms : kPosterMs, false)) return 1;
  emscripten_set_main_loop(pageFrame, 0, false);
  return 0;
}
