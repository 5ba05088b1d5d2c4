// Offline output at larger sizes: `quartzmoth --record` at 800x600, 1440x1080 and 2880x2160
// (pixel counts 1 : 3.24 : 12.96) into a PNG folder, an .mkv and an .mp4, and `--shot` at
// 1920x1080 (and 800x600) late in the show beside `--shot 0`, which is start-up and one
// frame. The record time should grow no faster than the pixel count, and the frames stay
// streamed: the peak resident memory grows with the size (the GL driver's surfaces, the
// textures that scale with the picture, the few frames queued for the writer; 25 MB a frame
// at 2880x2160), never with the number of frames.
//
// A whole record at 60 frames a second takes hours at 2880x2160 on a software renderer, so
// each run records at 1 frame a second and is stopped with SIGINT (it then removes what it
// wrote) once it reports frame 81: the time per frame is taken between its progress marks at
// frames 17 and 81, past start-up; `ms_per_frame_ratio` is that time over the same output's
// at 800x600 when that ran first, beside `pixel_ratio`. On a loaded machine wall time
// swings; `cpu_ratio` compares the processor time of the whole run (program and ffmpeg,
// start-up included) the same way, which the load moves much less. peak_rss_mb is the largest resident
// set of the program or, for the videos, of ffmpeg, whichever is larger. For the .mp4 the
// marks time frames handed to ffmpeg, whose x264 looks up to 50 frames ahead before it
// encodes: its ratios understate the encoding's share.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kRecordFps = 1;   // frames a second of show time
constexpr int kFirstMark = 17;  // progress mark where timing begins (past start-up)
constexpr int kLastMark = 81;   // progress mark where timing ends and the run is stopped
constexpr double kBasePixels = 800.0 * 600.0;  // the size the ratios are taken against

// The outputs a record goes to, by the benchmark's third argument.
struct RecordOutput {
  const char* name;    // what the counters are labelled with
  const char* suffix;  // appended to the output's base path: "/" makes a PNG folder
  const char* needs;   // a program on PATH the output needs, or nullptr
};
constexpr RecordOutput kOutputs[] = {
    {"png", "/", nullptr},
    {"mkv", ".mkv", "ffmpeg"},
    {"mp4", ".mp4", "ffmpeg"},
};

std::string tempBase(const std::string& what) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp ? tmp : "/tmp") + "/quartzmoth-" + what + "-bench-" +
         std::to_string(getpid());
}

bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  size_t from = 0;
  while (from <= folders.size()) {
    const size_t to = std::min(folders.find(':', from), folders.size());
    if (access((folders.substr(from, to - from) + "/" + program).c_str(), X_OK) == 0) return true;
    from = to + 1;
  }
  return false;
}

double markMs(const ProgramRun& run, int frame) {
  for (const ProgressMark& mark : run.progress)
    if (mark.frame == frame) return mark.ms;
  return -1;
}

std::string sizeArg(benchmark::State& state) {
  return std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
}

// Arguments: width, height, output (index into kOutputs).
void BM_Record(benchmark::State& state) {
  static double baseMsPerFrame[std::size(kOutputs)] = {};  // at 800x600, once measured
  static double baseCpuMs[std::size(kOutputs)] = {};       // the same, processor time
  const size_t outputIndex = size_t(state.range(2));
  const RecordOutput& output = kOutputs[outputIndex];
  if (output.needs && !onPath(output.needs)) {
    state.SkipWithError("no ffmpeg on PATH");
    return;
  }
  const std::string target = tempBase("record") + output.suffix;
  double msPerFrame = 0, peakRssKb = 0, wallMs = 0, cpuMs = 0;
  for (auto _ : state) {
    const ProgramRun run =
        runProgramUntilFrame({QUARTZMOTH_PROGRAM, "--record", target, "--fps",
                              std::to_string(kRecordFps), "--size", sizeArg(state)},
                             kLastMark);
    const double first = markMs(run, kFirstMark), last = markMs(run, kLastMark);
    if (!run.ok || first < 0 || last < 0) {
      state.SkipWithError("the record failed or reported no progress");
      break;
    }
    const double iterationMs = (last - first) / (kLastMark - kFirstMark);
    state.SetIterationTime(iterationMs / 1000);
    msPerFrame += iterationMs;
    wallMs += last;
    cpuMs += run.cpuMs;
    peakRssKb = std::max(peakRssKb, double(run.peakRssKb));
  }
  std::error_code ignored;
  std::filesystem::remove_all(target, ignored);
  if (state.iterations() == 0 || msPerFrame == 0) return;
  msPerFrame /= double(state.iterations());
  cpuMs /= double(state.iterations());
  const double pixels = double(state.range(0)) * double(state.range(1));
  if (pixels == kBasePixels) {
    baseMsPerFrame[outputIndex] = msPerFrame;
    baseCpuMs[outputIndex] = cpuMs;
  }
  state.SetLabel(output.name);
  state.counters["pixel_ratio"] = pixels / kBasePixels;
  if (baseMsPerFrame[outputIndex] > 0)
    state.counters["ms_per_frame_ratio"] = msPerFrame / baseMsPerFrame[outputIndex];
  if (baseCpuMs[outputIndex] > 0) state.counters["cpu_ratio"] = cpuMs / baseCpuMs[outputIndex];
  state.counters["cpu_ms"] = cpuMs;
  state.counters["to_frame_81_ms"] = wallMs / double(state.iterations());
  state.counters["peak_rss_mb"] = peakRssKb / 1024;
}
BENCHMARK(BM_Record)
    ->ArgNames({"w", "h", "out"})
    ->ArgsProduct({{800}, {600}, {0, 1, 2}})
    ->Args({1440, 1080, 0})
    ->Args({1440, 1080, 1})
    ->Args({1440, 1080, 2})
    ->Args({2880, 2160, 0})
    ->Args({2880, 2160, 1})
    ->Args({2880, 2160, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Arguments: width, height, demo ms. The whole process of `--shot MS`, and the median of a
// `--shot 0` at the same size (start-up and one frame) beside it.
void BM_ShotProcessAtSize(benchmark::State& state) {
  const std::string shot = tempBase("shot") + ".png";
  std::vector<double> startups;
  long peakRssKb = 0;
  for (auto _ : state) {
    const ProgramRun shotRun =
        runProgram({QUARTZMOTH_PROGRAM, "--shot", std::to_string(state.range(2)), shot, "--size",
                    sizeArg(state)});
    const ProgramRun startupRun =
        runProgram({QUARTZMOTH_PROGRAM, "--shot", "0", shot, "--size", sizeArg(state)});
    if (!shotRun.ok || !startupRun.ok) {
      state.SkipWithError("the program failed");
      break;
    }
    state.SetIterationTime(shotRun.wallMs / 1000);
    startups.push_back(startupRun.wallMs);
    peakRssKb = std::max(peakRssKb, shotRun.peakRssKb);
  }
  unlink(shot.c_str());
  if (startups.empty()) return;
  std::sort(startups.begin(), startups.end());
  state.counters["shot_0_ms"] = startups[startups.size() / 2];
  state.counters["peak_rss_mb"] = double(peakRssKb) / 1024;
}
BENCHMARK(BM_ShotProcessAtSize)
    ->ArgNames({"w", "h", "ms"})
    ->Args({1920, 1080, 150000})  // the ball column room's last cut: its ghost rebuilt
    ->Args({1920, 1080, 158000})  // the show's end
    ->Args({800, 600, 150000})
    ->Args({800, 600, 158000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
