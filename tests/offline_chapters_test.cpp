// The chapters of a recorded video: where the scene cue table changes scene, quick cuts kept
// together, and the metadata file ffmpeg reads them from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "director/frame_clock.h"
#include "director/timeline.h"
#include "offline/chapters.h"
#include "scenes/scenes.h"

namespace {

// The scene shown at demo time ms.
int sceneAt(uint32_t ms) {
  for (const SceneCue& cue : sceneCues())
    if (ms >= cue.startMs && ms < cue.endMs) return cue.sceneId;
  return -1;
}

// Every time the scene cue table changes scene, with the scene before and after.
std::vector<uint32_t> sceneChangeTimes() {
  std::vector<uint32_t> times;
  int previous = -1;
  for (const SceneCue& cue : sceneCues()) {
    if (cue.sceneId != previous) times.push_back(cue.startMs);
    previous = cue.sceneId;
  }
  return times;
}

TEST(Chapters, TileTheTableFromZeroEachAtAChangeOfScene) {
  const std::vector<Chapter> chapters = showChapters();
  ASSERT_FALSE(chapters.empty());
  EXPECT_EQ(chapters.front().startMs, 0u);
  EXPECT_EQ(chapters.back().endMs, sceneCues().back().endMs);
  const std::vector<uint32_t> changes = sceneChangeTimes();
  for (size_t i = 0; i < chapters.size(); ++i) {
    SCOPED_TRACE(chapters[i].title);
    EXPECT_LT(chapters[i].startMs, chapters[i].endMs);
    if (i + 1 < chapters.size()) EXPECT_EQ(chapters[i].endMs, chapters[i + 1].startMs);
    EXPECT_NE(std::find(changes.begin(), changes.end(), chapters[i].startMs), changes.end())
        << chapters[i].startMs << " is no change of scene";
    EXPECT_NE(std::string(chapters[i].title), "");
  }
}

// A change of scene opens a chapter unless both the scene before it and its own last under
// kQuickCutMs: only cuts inside a quick run are left out, and each leaves out a short one.
TEST(Chapters, LeaveOutOnlyTheCutsInsideAQuickRun) {
  const std::vector<Chapter> chapters = showChapters();
  const std::vector<uint32_t> changes = sceneChangeTimes();
  size_t left = 0;
  for (size_t i = 0; i < changes.size(); ++i) {
    const uint32_t end = i + 1 < changes.size() ? changes[i + 1] : sceneCues().back().endMs;
    const bool quickBefore = i > 0 && changes[i] - changes[i - 1] < kQuickCutMs;
    const bool quick = end - changes[i] < kQuickCutMs;
    bool opens = false;
    for (const Chapter& chapter : chapters) opens = opens || chapter.startMs == changes[i];
    EXPECT_EQ(opens, !(quickBefore && quick)) << "the change at " << changes[i];
    left += opens ? 0 : 1;
  }
  EXPECT_EQ(chapters.size() + left, changes.size());
  EXPECT_GT(left, 0u) << "the quick run of earlier scenes is one chapter";
}

TEST(Chapters, AreNamedAfterTheirSceneOrTheirCaption) {
  for (const Chapter& chapter : showChapters()) {
    const int scene = sceneAt(chapter.startMs);
    const std::string title = chapter.title;
    if (scene == kNoScene)
      EXPECT_EQ(title, chapter.startMs >= kLastCutMs ? "end" : "break") << chapter.startMs;
    // A chapter holding several scenes is the quick run.
    bool several = false;
    for (const SceneCue& cue : sceneCues())
      several = several || (cue.startMs > chapter.startMs && cue.startMs < chapter.endMs &&
                            cue.sceneId != scene);
    EXPECT_EQ(title == "quick run of earlier scenes", several) << chapter.startMs;
  }
}

// The metadata names the title and artist, then each chapter in frames of the video.
TEST(VideoMetadata, GivesEachChapterFromTheFirstFrameThatShowsIt) {
  const int fps = 7;
  const std::string text = videoMetadata(fps);
  EXPECT_EQ(text.rfind(";FFMETADATA1\ntitle=quartzmoth\nartist=quartzmoth\n", 0), 0u) << text;
  const std::vector<Chapter> chapters = showChapters();
  size_t at = 0;
  for (size_t i = 0; i < chapters.size(); ++i) {
    // The frame that shows startMs first: its time is at or past it, the one before is not.
    uint64_t start = 0;
    while (offlineFrameTime(start, fps) < chapters[i].startMs) ++start;
    uint64_t end = countShowFrames(fps);
    if (i + 1 < chapters.size()) {
      end = 0;
      while (offlineFrameTime(end, fps) < chapters[i + 1].startMs) ++end;
    }
    const std::string entry = "[CHAPTER]\nTIMEBASE=1/7\nSTART=" + std::to_string(start) +
                              "\nEND=" + std::to_string(end) + "\ntitle=" + chapters[i].title +
                              "\n";
    const size_t found = text.find(entry, at);
    ASSERT_NE(found, std::string::npos) << "lacks, in order: " << entry << "in " << text;
    at = found + entry.size();
  }
  EXPECT_EQ(at, text.size());
}

}  // namespace
