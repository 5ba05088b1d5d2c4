// The spine's own cost: whole offline frames of the director with no scenes and no overlay
// routines plugged in (every frame clears the screen; the cue tables, releases and the tint
// run as in the show), glFinish per frame.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "director/director.h"
#include "director/frame_clock.h"
#include "director/show_lifecycle.h"
#include "platform/clock.h"

namespace {

const SceneSteps* noScene(int) { return nullptr; }
OverlayRoutine noOverlay(int) { return nullptr; }

void BM_SpineOfflineFrames(benchmark::State& state) {
  if (!openBenchDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  setupGLState();
  useSceneLookup(noScene);
  useOverlayLookup(noOverlay);
  uint64_t frames = 0;
  for (auto _ : state) {
    resetDirector();
    useVirtualClock(0);
    for (uint64_t frame = 0; !showFinished(); ++frame, ++frames) {
      renderOfflineFrame(frame, 60);
    }
  }
  useSceneLookup(nullptr);
  useOverlayLookup(nullptr);
  state.counters["frames_per_second"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpineOfflineFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
