// The seek: every frame's state steps, and the drawing of only those frames whose GL results
// last beyond their own frame.
//
// Why those frames suffice: every scene and the empty scene clear colour and depth first, and
// the corners that scenes copy into textures are rewritten within the frame before they are
// read. What a frame leaves for later is GL state: the materials, light colours and fall-off
// each scene sets (the same settings in every frame of a run of that scene), and the
// matrices, colour and blending the frame's tint and captions leave for the next frame. So
// the last frame of the latest run of each scene, in order, and the frame before the target
// leave what drawing all of them leaves; the one exception is a scene's carried pixels.
#include "director/seek.h"

#include "show_gl.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <span>
#include <vector>

#include "director/director.h"
#include "director/frame_clock.h"
#include "director/timeline.h"
#include "gfx/passes.h"
#include "platform/clock.h"
#include "platform/show_size.h"
#include "scenes/scenes.h"

namespace {

// Carried pixels: the first bounding histories cover this many steps; each retry four
// times as many. Ghost histories seen so far meet within 22 to 40 steps.
constexpr size_t kFirstHistorySteps = 48;
// How often, in history steps, the two bounding histories are compared.
constexpr size_t kHistoryCheckSteps = 4;
// A seek shows its progress once it has run this long.
constexpr auto kQuietTime = std::chrono::milliseconds(500);

struct SeekRun {
  uint32_t ms;  // the moment asked
  const SeekWatch* watch;
  std::chrono::steady_clock::time_point started;
  uint64_t stepsDone;     // frames drawn and history steps taken
  uint64_t stepsPlanned;  // as far as known
  int percentShown;       // -1 before any progress is shown
};

// The scene a frame at demo time t shows: the cue row holding t. The director fires that row
// in such a frame, whichever rows a long frame passed over.
int sceneIdAt(uint32_t t) {
  for (const SceneCue& cue : sceneCues())
    if (t >= cue.startMs && t < cue.endMs) return cue.sceneId;
  return kNoScene;
}

struct SeekPlan {
  std::vector<uint64_t> drawn;  // the frames drawn, in order
  uint64_t historyFrames;       // frames of frame k's scene before frame k - 1
};

// What a seek to frame k draws: the last frame of the latest run of each scene (the empty
// scene too) that ends before frame k - 1, then frames k - 1 and k. An earlier run of a scene
// leaves nothing that its latest run does not set again.
SeekPlan planSeek(uint64_t k, int fps) {
  SeekPlan plan{{}, 0};
  const int targetScene = sceneIdAt(offlineFrameTime(k, fps));
  std::map<int, uint64_t> lastRunEnd;  // scene id -> last frame of its latest run
  int scene = sceneIdAt(offlineFrameTime(0, fps));
  for (uint64_t n = 0; n + 2 <= k; ++n) {
    const int next = sceneIdAt(offlineFrameTime(n + 1, fps));
    if (next != scene) lastRunEnd[scene] = n;
    if (scene == targetScene) ++plan.historyFrames;
    scene = next;
  }
  for (const auto& [id, frame] : lastRunEnd) plan.drawn.push_back(frame);
  std::sort(plan.drawn.begin(), plan.drawn.end());
  if (k > 0) plan.drawn.push_back(k - 1);
  plan.drawn.push_back(k);
  return plan;
}

// One step of drawing done: asks whether to stop, and shows progress once the seek is slow.
bool stepDone(SeekRun& run) {
  ++run.stepsDone;
  const uint64_t planned = std::max(run.stepsPlanned, run.stepsDone);
  const int percent = std::max(run.percentShown, int(run.stepsDone * 99 / planned));
  if (run.watch->progress != nullptr && percent > run.percentShown &&
      std::chrono::steady_clock::now() - run.started >= kQuietTime) {
    run.watch->progress(run.ms, percent);
    run.percentShown = percent;
  }
  return run.watch->stop == nullptr || !run.watch->stop();
}

bool sameTexture(unsigned int a, unsigned int b) {
  std::vector<unsigned char> first, second;
  readTexture(a, first);
  readTexture(b, second);
  return first == second;
}

// Brings the scene's carried texture to what the steps of history (local times, oldest
// first) leave in it: two bounding histories of the last steps, black and white, until they
// meet, further back each time they do not; from the first frame the black start is exact.
// Only the corner square that the frames copy into is started black or white: the rest of
// the texture, which its filtered edges may touch, stays as made (black) in both, as in the
// carried texture itself.
bool reachCarriedPixels(const SceneSteps& scene, const std::vector<uint32_t>& history,
                        SeekRun& run) {
  const unsigned int carried = scene.carriedTexture();
  const int textureSide = textureWidth(carried);
  const int side = cornerSquareInTexture(textureSide).side;
  unsigned int upper = 0;  // the white-started history's texture
  bool met = false;
  for (size_t span = kFirstHistorySteps; !met; span *= 4) {
    const size_t first = history.size() > span ? history.size() - span : 0;
    met = first == 0;
    fillTexture(carried, 0, side);
    if (!met) {
      if (upper == 0) upper = createCornerTexture(textureSide);
      fillTexture(upper, 255, side);
    }
    if (span > kFirstHistorySteps) run.stepsPlanned += history.size() - first;
    for (size_t i = first; i < history.size(); ++i) {
      scene.carry(history[i], carried);
      if (!met) {
        scene.carry(history[i], upper);
        const size_t taken = i - first + 1;
        if (taken % kHistoryCheckSteps == 0 || i + 1 == history.size())
          met = sameTexture(carried, upper);
      }
      if (!stepDone(run)) {
        if (upper != 0) glDeleteTextures(1, &upper);
        return false;
      }
    }
  }
  if (upper != 0) glDeleteTextures(1, &upper);
  return true;
}

}  // namespace

uint64_t seekTargetFrame(uint32_t ms, int fps) {
  const uint64_t k = firstFrameAfter(ms, fps) - 1;
  const uint64_t last = countShowFrames(fps) - 1;
  return k < last ? k : last;
}

void skipOfflineFrame(uint64_t frame, int fps) {
  setVirtualClock(offlineFrameTime(frame, fps));
  skipDirectorFrame();
}

bool seekShow(uint32_t ms, int fps, const SeekWatch& watch) {
  SeekRun run{ms, &watch, std::chrono::steady_clock::now(), 0, 0, -1};
  const uint64_t k = seekTargetFrame(ms, fps);
  const int targetScene = sceneIdAt(offlineFrameTime(k, fps));
  const SceneSteps* carrier = findScene(targetScene);
  if (carrier != nullptr && carrier->carry == nullptr) carrier = nullptr;
  const SeekPlan plan = planSeek(k, fps);
  run.stepsPlanned = plan.drawn.size();
  if (carrier != nullptr)
    run.stepsPlanned += std::min<uint64_t>(plan.historyFrames, kFirstHistorySteps);

  // Local times of the carry steps of the target's scene in the frames before frame k - 1: the
  // history of its carried pixels.
  std::vector<uint32_t> history;
  useVirtualClock(0);
  auto nextDrawn = plan.drawn.begin();
  for (uint64_t n = 0; n <= k; ++n) {
    if (n + 1 == k && carrier != nullptr && !reachCarriedPixels(*carrier, history, run))
      return false;
    if (n == *nextDrawn) {
      ++nextDrawn;
      renderOfflineFrame(n, fps);
      if (n < k && !stepDone(run)) return false;
    } else {
      skipOfflineFrame(n, fps);
    }
    if (carrier != nullptr && n + 2 <= k && directorState().sceneId == targetScene) {
      const std::span<const uint32_t> steps = lastCarrySteps();
      history.insert(history.end(), steps.begin(), steps.end());
    }
  }
  if (run.percentShown >= 0) watch.progress(ms, 100);
  return true;
}
