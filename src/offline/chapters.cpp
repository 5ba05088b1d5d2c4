#include "offline/chapters.h"

#include <span>

#include "director/frame_clock.h"
#include "director/timeline.h"
#include "scenes/scenes.h"

namespace {

// What a chapter of each scene is called, by SceneId.
const char* const kSceneTitles[] = {
    "",                            // kNoScene: named by its caption instead
    "lit pinwheel",                // kPinwheel
    "wobbling sphere room",        // kSphereRoom
    "rippling sheet",              // kRipplingSheet
    "carved cube",                 // kCarvedCube
    "feedback cube room",          // kFeedbackCubeRoom
    "embossed chequer sheet",      // kChequerSheet
    "ball column room",            // kBallColumnRoom
    "tunnel helix",                // kTunnelHelix
    "knot before a glowing wall",  // kGlowingKnot
};
constexpr const char* kQuickRunTitle = "quick run of earlier scenes";
constexpr const char* kBreakTitle = "break";  // the cleared screen of the break caption
constexpr const char* kEndTitle = "end";      // the cleared screen of the end caption

// A change of scene: where it starts and which scene it shows.
struct SceneChange {
  uint32_t startMs;
  int sceneId;
};

std::vector<SceneChange> sceneChanges() {
  std::vector<SceneChange> changes;
  for (const SceneCue& cue : sceneCues())
    if (changes.empty() || changes.back().sceneId != cue.sceneId)
      changes.push_back({cue.startMs, cue.sceneId});
  return changes;
}

const char* titleOf(const SceneChange& change) {
  if (change.sceneId != kNoScene) return kSceneTitles[change.sceneId];
  return change.startMs >= kLastCutMs ? kEndTitle : kBreakTitle;
}

// The first frame at fps that shows demo time ms.
uint64_t firstFrameShowing(uint32_t ms, int fps) {
  return ms == 0 ? 0 : firstFrameAfter(ms - 1, fps);
}

}  // namespace

std::vector<Chapter> showChapters() {
  const std::vector<SceneChange> changes = sceneChanges();
  const uint32_t tableEndMs = sceneCues().back().endMs;
  std::vector<Chapter> chapters;
  for (size_t i = 0; i < changes.size(); ++i) {
    const uint32_t start = changes[i].startMs;
    const uint32_t end = i + 1 < changes.size() ? changes[i + 1].startMs : tableEndMs;
    const bool quickBefore = i > 0 && start - changes[i - 1].startMs < kQuickCutMs;
    if (!chapters.empty() && quickBefore && end - start < kQuickCutMs) {
      chapters.back().title = kQuickRunTitle;  // this cut joins the run's chapter
      continue;
    }
    if (!chapters.empty()) chapters.back().endMs = start;
    chapters.push_back({start, end, titleOf(changes[i])});
  }
  chapters.back().endMs = tableEndMs;
  return chapters;
}

std::string videoMetadata(int fps) {
  std::string text = ";FFMETADATA1\n";
  text += std::string("title=") + kVideoTitle + "\nartist=" + kVideoTitle + "\n";
  const std::vector<Chapter> chapters = showChapters();
  const uint64_t lastFrame = countShowFrames(fps);
  for (size_t i = 0; i < chapters.size(); ++i) {
    const uint64_t start = firstFrameShowing(chapters[i].startMs, fps);
    const uint64_t end = i + 1 < chapters.size() ? firstFrameShowing(chapters[i + 1].startMs, fps)
                                                 : lastFrame;
    text += "[CHAPTER]\nTIMEBASE=1/" + std::to_string(fps) + "\nSTART=" + std::to_string(start) +
            "\nEND=" + std::to_string(end) + "\ntitle=" + chapters[i].title + "\n";
  }
  return text;
}
