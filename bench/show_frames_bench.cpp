// The show's frames as live play draws them, natively on the headless GL context (llvmpipe):
// at a moment of each scene, the show is brought there by the seek, then 60 frames are run
// 1/60 s apart on the virtual clock, each directorFrame with glFinish after it, at 800 x 600
// and 1920 x 1080 without anti-aliasing. The mean frame time (ms) is the native side of
// bench/web_frames.js, which times the same frames in Chromium on SwiftShader.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench_support.h"
#include "director/director.h"
#include "director/seek.h"
#include "platform/clock.h"
#include "platform/show_size.h"
#include "show_gl.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 60;  // frames timed at each moment
constexpr int kFps = 60;

// The moments timed, one in each scene's main showing (demo ms); bench/web_frames.js times
// the same ones.
const uint32_t kMoments[] = {
    9000,    // pinwheel under the title
    20000,   // carved cube
    38000,   // sphere room
    50000,   // rippling sheet
    70000,   // feedback cube room
    87000,   // chequer sheet
    105000,  // glowing knot
    120000,  // tunnel helix
    140000,  // ball column room
};

// Arguments: the moment's index in kMoments, the output's width and height.
void BM_ShowFramesAt(benchmark::State& state) {
  if (!openBenchDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const uint32_t ms = kMoments[state.range(0)];
  double frameMs = 0;
  for (auto _ : state) {
    setShowSize(int(state.range(1)), int(state.range(2)), 1);
    startBenchRun();
    seekShow(ms, kFps, SeekWatch{nullptr, nullptr});
    const Clock::time_point start = Clock::now();
    for (int frame = 1; frame <= kFrames; ++frame) {
      setVirtualClock(ms + uint32_t(frame * 1000 / kFps));
      directorFrame();
      glFinish();
    }
    frameMs = msSince(start) / kFrames;
    state.SetIterationTime(frameMs / 1000);
    endBenchRun();
  }
  state.counters["frame_ms"] = frameMs;
  state.SetLabel("at " + std::to_string(ms) + " ms, " + std::to_string(state.range(1)) + "x" +
                 std::to_string(state.range(2)));
}
BENCHMARK(BM_ShowFramesAt)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {800}, {600}})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1920}, {1080}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
