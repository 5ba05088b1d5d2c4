// The fixed step's costs. Live frames on the fixed step at 60 and at 240 frames a second: a
// run brought to a moment, then 3 s of the show drawn frame by frame as live play draws
// them (glFinish each), per frame and per second of the show, at the knot with the
// greetings sliding and in the ball column room, whose ghost pass runs once a tick (every
// frame at 60, every fourth at 240). And the knot's glow pass (grab, seven blur passes, add
// over the letterbox) at 3840 x 2160 as it was drawn before, on a square grown with the
// picture (922 pixels in a 1024 texture, taps 4 pixels apart), and as it is now, at its
// 256-pixel base size.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdint>

#include "bench_support.h"
#include "director/director.h"
#include "director/seek.h"
#include "gfx/letterbox.h"
#include "gfx/passes.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/show_size.h"
#include "platform/tick_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

// Arguments: demo ms to start at, frames a second.
void BM_LiveFramesOnTheFixedStep(benchmark::State& state) {
  if (!openBenchDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const uint32_t fromMs = uint32_t(state.range(0));
  const int fps = int(state.range(1));
  constexpr uint32_t kSpanMs = 3000;
  usePace(Pace::Ticks);
  double totalMs = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    startBenchRun();
    seekShow(fromMs, 60, SeekWatch{nullptr, nullptr});
    glFinish();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    for (uint64_t n = 1; uint64_t(n) * 1000 / fps <= kSpanMs; ++n, ++frames) {
      setVirtualClock(fromMs + uint32_t(n * 1000 / fps));
      directorFrame();
      glFinish();
    }
    totalMs += msSince(start);
    state.PauseTiming();
    endBenchRun();
    state.ResumeTiming();
  }
  state.counters["ms_per_frame"] = totalMs / double(frames);
  state.counters["ms_per_show_second"] = totalMs / state.iterations() / (kSpanMs / 1000.0);
}
BENCHMARK(BM_LiveFramesOnTheFixedStep)
    ->ArgNames({"ms", "fps"})
    ->Args({100000, 60})  // the knot, the greetings crossing
    ->Args({100000, 240})
    ->Args({135000, 60})  // the ball column room and its ghost
    ->Args({135000, 240})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Argument: 0 the glow pass as it was drawn at 3840 x 2160, 1 as it is.
void BM_KnotGlowPassAt3840x2160(benchmark::State& state) {
  if (!openBenchDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  setShowSize(3840, 2160, 1);
  if (!renewShowContext()) {
    state.SkipWithError("no 3840 x 2160 context");
    setShowSize(kShowWidth, kShowHeight, 1);
    return;
  }
  constexpr int kKnotGlowSide = 256;
  const bool now = state.range(0) == 1;
  const CornerSquare square = now ? glowSquare(kKnotGlowSide) : cornerSquare(kKnotGlowSide);
  const int shift = now ? 1 : int(showScale() + 0.5);
  const unsigned int texture = createCornerTexture(square.textureSide);
  glEnable(GL_TEXTURE_2D);
  for (auto _ : state) {
    glViewport(0, 0, square.side, square.side);
    glBindTexture(GL_TEXTURE_2D, texture);
    copyBackBufferToTexture(0, 0, square.side, square.side);
    feedbackBlurTexture(square.side, square.textureSide, texture, 0.32f, 7, shift);
    useLetterboxViewport();
    addTextureOverView(texture, square.coverage);
    glDisable(GL_BLEND);
    glFinish();
  }
  state.counters["square"] = square.side;
  state.counters["shift"] = shift;
  state.SetLabel(now ? "now: base size" : "before: grown with the picture");
  glDeleteTextures(1, &texture);
  setShowSize(kShowWidth, kShowHeight, 1);
  renewShowContext();
}
BENCHMARK(BM_KnotGlowPassAt3840x2160)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
