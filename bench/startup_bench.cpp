// Start-up of the program itself: from exec to the end of `quartzmoth --trace --until 0`,
// which opens the offline display, runs the whole start-up of the show (font, captions and
// loading caption, every scene's set-up, the music), renders the first two frames and shuts
// down. Wall time per run; the counters give the child's CPU time and page faults.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  bool ok;
  double cpuMs;  // user + system time of the child
  long faults;   // minor page faults of the child
};

Run runProgramStartup() {
  std::vector<std::string> args = {QUARTZMOTH_PROGRAM, "--trace", "--until", "0"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {false, 0, 0};
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {false, 0, 0};
  const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, cpuMs, usage.ru_minflt};
}

void BM_ProgramStartup(benchmark::State& state) {
  double cpuMs = 0;
  long faults = 0;
  for (auto _ : state) {
    const Run run = runProgramStartup();
    if (!run.ok) {
      state.SkipWithError("quartzmoth --trace --until 0 failed");
      return;
    }
    cpuMs += run.cpuMs;
    faults += run.faults;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  state.counters["page_faults"] =
      benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgramStartup)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
