// Scenes offline at 800 x 600: every scene in the scene table rendered over its main showing
// on the timeline, one frame every 40 ms of local time with glFinish after each, reporting
// frames a second and the median and slowest frame; and the per-frame mesh work of the
// deforming scenes on the processor alone.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "bench_support.h"
#include "director/show_lifecycle.h"
#include "director/timeline.h"
#include "gfx/letterbox.h"
#include "gfx/mesh.h"
#include "gfx/text.h"
#include "overlays/overlays.h"
#include "scenes/carved_cube.h"
#include "scenes/rippling_sheet.h"
#include "scenes/scenes.h"
#include "scenes/sphere_room.h"

namespace {

struct Showing {
  int sceneId;
  std::uint32_t firstMs;  // local time of its first frame
  std::uint32_t lastMs;   // local time of its last frame
};

// A scene's main showing in local time, from the timeline: its longest run of consecutive
// scene cue rows, played on from the run's first row as if the run had no cuts. A first row
// without random entry starts at the scene's local time there; a random-entry one half the
// random span in, a typical entry.
Showing mainShowing(int sceneId) {
  const std::span<const SceneCue> cues = sceneCues();
  Showing longest{sceneId, 0, 0};
  std::size_t row = 0;
  while (row < cues.size()) {
    if (cues[row].sceneId != sceneId) {
      ++row;
      continue;
    }
    std::size_t end = row + 1;
    while (end < cues.size() && cues[end].sceneId == sceneId) ++end;
    const std::uint32_t length = cues[end - 1].endMs - cues[row].startMs;
    if (length > longest.lastMs - longest.firstMs) {
      const std::uint32_t firstMs = cues[row].randomEntry
                                        ? kRandomEntrySpanMs / 2
                                        : cues[row].startMs + sceneLocalBaseMs(sceneId);
      longest = {sceneId, firstMs, firstMs + length};
    }
    row = end;
  }
  return longest;
}

constexpr std::uint32_t kFrameStepMs = 40;

// Processor time of the whole process, the renderer's threads included, in ms. On a shared
// machine this says more than the wall clock: the frames could not run faster than it on one
// core, nor more than twice as fast on two.
double processCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

bool openDisplay() {
  static bool prepared = false;
  if (!openBenchDisplay()) return false;
  if (!prepared) {
    // What scene set-ups may rely on: the standing state, the font image, the captions.
    setupGLState();
    decodeFontStrip();
    buildCaptionTextures();
    prepared = true;
  }
  return true;
}

// Each scene is set up when it is first measured, so one scene's missing image cannot stop
// the others' figures.
void setUpOnce(int sceneId, const SceneSteps* scene) {
  static bool setUp[10] = {};
  if (setUp[sceneId]) return;
  scene->setup();
  glFinish();
  setUp[sceneId] = true;
}

void BM_SceneOfflineFrames(benchmark::State& state) {
  const Showing showing = mainShowing(static_cast<int>(state.range(0)));
  if (!openDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const SceneSteps* scene = findScene(showing.sceneId);
  if (scene == nullptr) {
    state.SkipWithError("scene not in the table");
    return;
  }
  setUpOnce(showing.sceneId, scene);
  std::vector<double> frameMs;
  frameMs.reserve((showing.lastMs - showing.firstMs) / kFrameStepMs + 1);
  const double cpuStart = processCpuMs();
  for (auto _ : state) {
    for (std::uint32_t t = showing.firstMs; t <= showing.lastMs; t += kFrameStepMs) {
      const auto start = std::chrono::steady_clock::now();
      scene->render(t);
      glColor3f(1.0f, 1.0f, 1.0f);  // what the end of every frame of the show does
      glFinish();
      const auto end = std::chrono::steady_clock::now();
      frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  const double cpuMs = processCpuMs() - cpuStart;
  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  double total = 0.0;
  for (double ms : frameMs) total += ms;
  state.counters["fps"] = 1000.0 * static_cast<double>(frameMs.size()) / total;
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["slowest_ms"] = sorted.back();
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["cpu_ms_per_frame"] = cpuMs / static_cast<double>(frameMs.size());
  state.SetLabel("scene " + std::to_string(showing.sceneId));
}
BENCHMARK(BM_SceneOfflineFrames)
    ->DenseRange(kPinwheel, kGlowingKnot)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The carved cube's glow on its own, the costliest GL work of its frame: the scene's own
// glow pass, which grabs the cube's square, blurs it four times and adds it over the
// letterbox.
void BM_CarvedCubeGlowAlone(benchmark::State& state) {
  if (!openDisplay()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const SceneSteps* scene = findScene(kCarvedCube);
  if (scene == nullptr) {
    state.SkipWithError("scene not in the table");
    return;
  }
  setUpOnce(kCarvedCube, scene);
  glEnable(GL_TEXTURE_2D);
  glFinish();
  const double cpuStart = processCpuMs();
  for (auto _ : state) {
    glViewport(0, 0, kCarvedCubeGlowSize, kCarvedCubeGlowSize);
    grabCarvedCubeGlow();
    useLetterboxViewport();
    addCarvedCubeGlow();
    glFinish();
  }
  state.counters["cpu_ms_per_frame"] =
      (processCpuMs() - cpuStart) / static_cast<double>(state.iterations());
  setupGLState();
}
BENCHMARK(BM_CarvedCubeGlowAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Steps local time through a showing, one frame step per iteration.
struct LocalClock {
  std::uint32_t firstMs, lastMs, now;
  double next() {
    const double t = now;
    now = now + kFrameStepMs > lastMs ? firstMs : now + kFrameStepMs;
    return t;
  }
};

// A clock over the scene's main showing, from its start.
LocalClock showingClock(int sceneId) {
  const Showing showing = mainShowing(sceneId);
  return {showing.firstMs, showing.lastMs, showing.firstMs};
}

void BM_CarvedCubeMeshWork(benchmark::State& state) {
  Mesh reference{}, once{}, twice{};
  buildBoxMesh(reference, 20, 20, 0.4f, 2.0f, 2.0f);
  buildBoxMesh(once, 20, 20, 0.4f, 2.0f, 2.0f);
  buildBoxMesh(twice, 20, 20, 0.4f, 2.0f, 2.0f);
  LocalClock clock = showingClock(kCarvedCube);
  for (auto _ : state) {
    carveCube(clock.next(), reference, once, twice);
    benchmark::DoNotOptimize(twice.vertices);
  }
  releaseMesh(reference);
  releaseMesh(once);
  releaseMesh(twice);
}
BENCHMARK(BM_CarvedCubeMeshWork)->Unit(benchmark::kMicrosecond);

void BM_SphereRoomMeshWork(benchmark::State& state) {
  Mesh rest{}, wobbling{};
  buildSphereMesh(rest, 64, 64, 2.0f, 1.0f, 1.0f);
  buildSphereMesh(wobbling, 64, 64, 2.0f, 6.0f, 6.0f);
  LocalClock clock = showingClock(kSphereRoom);
  for (auto _ : state) {
    wobbleSphere(clock.next(), rest, wobbling);
    benchmark::DoNotOptimize(wobbling.vertices);
  }
  releaseMesh(rest);
  releaseMesh(wobbling);
}
BENCHMARK(BM_SphereRoomMeshWork)->Unit(benchmark::kMicrosecond);

void BM_RipplingSheetMeshWork(benchmark::State& state) {
  Mesh sheet{};
  buildPlaneMesh(sheet, kSheetSide, kSheetSide, 140.0f, 140.0f, 1.2f, 1.2f);
  float columnWave[kSheetSide];
  LocalClock clock = showingClock(kRipplingSheet);
  for (auto _ : state) {
    rippleSheet(clock.next(), columnWave, sheet);
    benchmark::DoNotOptimize(sheet.vertices);
  }
  releaseMesh(sheet);
}
BENCHMARK(BM_RipplingSheetMeshWork)->Unit(benchmark::kMicrosecond);

}  // namespace
