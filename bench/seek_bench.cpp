// The seek: the time it takes to reach a moment once the show has started, beside the time
// of that start-up. At the moments that cost the most (late in the ball column room, whose
// ghost needs its recent history rebuilt, and the show's end) at 60, 7 and 1000 frames a
// second; over a spread of moments every 10 s, with their median and worst; and
// `quartzmoth --shot 150000 FILE` as a whole process beside `--trace --until 0` (start-up,
// two frames, shut-down). Targets: every seek 1 s or less, the median 0.3 s or less, the
// whole --shot 150000 about 1.5 s on a 2-core machine.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "director/seek.h"

namespace {

using Clock = std::chrono::steady_clock;

// A fresh run started (bench_support.h), its GL work finished: the start-up's wall time in ms.
double timeStartup() {
  const Clock::time_point start = Clock::now();
  startBenchRun();
  glFinish();
  return msSince(start);
}

// One seek in a fresh run: its wall time in ms, and the start-up's before it.
struct SeekTime {
  double startupMs;
  double seekMs;
};

SeekTime timeSeek(uint32_t ms, int fps) {
  SeekTime time;
  time.startupMs = timeStartup();
  const Clock::time_point start = Clock::now();
  seekShow(ms, fps, SeekWatch{nullptr, nullptr});
  time.seekMs = msSince(start);
  endBenchRun();
  return time;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Arguments: demo ms, frames a second.
void BM_SeekAt(benchmark::State& state) {
  if (!openBenchDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  std::vector<double> startups;
  for (auto _ : state) {
    const SeekTime time = timeSeek(uint32_t(state.range(0)), int(state.range(1)));
    state.SetIterationTime(time.seekMs / 1000);
    startups.push_back(time.startupMs);
  }
  state.counters["startup_ms"] = median(startups);
}
BENCHMARK(BM_SeekAt)
    ->ArgNames({"ms", "fps"})
    ->Args({148199, 60})    // the ball column room just before its first cut
    ->Args({150000, 60})    // its last cut
    ->Args({150199, 60})    // its last frame
    ->Args({158016, 60})    // the show's last frame
    ->Args({150142, 7})     // the ghost's last frame at 7 frames a second
    ->Args({150199, 1000})  // and at 1000
    ->Args({158001, 1000})  // the show's last frame at 1000
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Every 10 s of the show at 60 frames a second, and its end.
void BM_SeekSpread(benchmark::State& state) {
  if (!openBenchDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  std::vector<double> seeks, startups;
  for (auto _ : state) {
    for (uint32_t ms = 0; ms <= 158000; ms += ms < 150000 ? 10000 : 8000) {
      const SeekTime time = timeSeek(ms, 60);
      seeks.push_back(time.seekMs);
      startups.push_back(time.startupMs);
    }
  }
  state.counters["seek_median_ms"] = median(seeks);
  state.counters["seek_worst_ms"] = *std::max_element(seeks.begin(), seeks.end());
  state.counters["startup_ms"] = median(startups);
}
BENCHMARK(BM_SeekSpread)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ShotProcess150000(benchmark::State& state) {
  const std::string shot = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/quartzmoth-seek-bench-" + std::to_string(getpid()) + ".png";
  std::vector<double> startups;
  for (auto _ : state) {
    const ProgramRun shotRun = runProgram({QUARTZMOTH_PROGRAM, "--shot", "150000", shot});
    const ProgramRun startupRun = runProgram({QUARTZMOTH_PROGRAM, "--trace", "--until", "0"});
    if (!shotRun.ok || !startupRun.ok) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(shotRun.wallMs / 1000);
    startups.push_back(startupRun.wallMs);
  }
  unlink(shot.c_str());
  if (!startups.empty()) state.counters["startup_process_ms"] = median(startups);
}
BENCHMARK(BM_ShotProcess150000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
