// Start-up cost of the captions at each font scale: the font image of that scale and the
// seventeen caption textures built from it, as a show on a large picture makes them.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "gfx/text.h"
#include "overlays/captions.h"
#include "overlays/overlays.h"

namespace {

// buildCaptionTextures(k) with the font image of scale 1 in place, as at start-up; the
// textures are deleted again between runs. Argument: the font scale (1, 2 or 4).
void BM_BuildCaptionTextures(benchmark::State& state) {
  if (!openBenchDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const int scale = static_cast<int>(state.range(0));
  decodeFontStrip();
  for (auto _ : state) {
    buildCaptionTextures(scale);
    glFinish();
    state.PauseTiming();
    for (int slot = 0; slot < kCaptionSlotCount; ++slot) {
      const unsigned int texture = captionSlot(slot).texture;
      glDeleteTextures(1, &texture);
    }
    glFinish();
    state.ResumeTiming();
  }
  releaseFontImage();
  state.counters["texels"] = 17.0 * 512 * 256 * scale * scale;
}
BENCHMARK(BM_BuildCaptionTextures)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
