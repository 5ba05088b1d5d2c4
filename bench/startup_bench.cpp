// Start-up of the program itself: from exec to the end of `quartzmoth --trace --until 0`,
// which opens the offline display, runs the whole start-up of the show (font, captions and
// loading caption, every scene's set-up, the music), renders the first two frames and shuts
// down. Wall time per run; the counters give the child's CPU time and page faults.
#include <benchmark/benchmark.h>

#include "bench_support.h"

namespace {

void BM_ProgramStartup(benchmark::State& state) {
  double cpuMs = 0;
  long faults = 0;
  for (auto _ : state) {
    const ProgramRun run = runProgram({QUARTZMOTH_PROGRAM, "--trace", "--until", "0"});
    if (!run.ok) {
      state.SkipWithError("quartzmoth --trace --until 0 failed");
      return;
    }
    cpuMs += run.cpuMs;
    faults += run.pageFaults;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  state.counters["page_faults"] =
      benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgramStartup)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
