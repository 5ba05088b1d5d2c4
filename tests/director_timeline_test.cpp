// The rules any retiming of the timeline must keep: every scene shown is released exactly
// once, never before its last row is over, every table runs forward in time, each caption
// slide lies in its routine's span, the fixed times keep their order; and what the reference
// traces cannot show, against a reference of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "director/timeline.h"

namespace {

std::vector<int> asVector(std::span<const int> ids) { return {ids.begin(), ids.end()}; }

// End of the scene's last row in the scene cue table; 0 when the table never shows it.
uint32_t lastRowEndMs(int sceneId) {
  uint32_t end = 0;
  for (const SceneCue& cue : sceneCues())
    if (cue.sceneId == sceneId) end = cue.endMs;
  return end;
}

// What the reference traces cannot show, pinned in a reference of its own: the tints'
// colours, the caption slides, the set-up and shut-down orders and the caption times. The
// traces hold every other value of the timeline. QUARTZMOTH_UPDATE_REFERENCES=1 rewrites it.
TEST(Timeline, WhatTheTracesCannotShowIsTheReference) {
  std::string text;
  char line[160];
  for (const TintCue& tint : tintCues()) {
    std::snprintf(line, sizeof line, "tint %u colour %.9g %.9g %.9g\n", tint.timeMs, tint.red,
                  tint.green, tint.blue);
    text += line;
  }
  for (const CaptionSlideCue& slide : captionSlides()) {
    const std::string to = slide.toMs == kSlideNoEndMs ? "the routine's end"
                                                       : std::to_string(slide.toMs);
    std::snprintf(line, sizeof line, "slide %d routine %d from %u to %s step %.9g\n", slide.slide,
                  slide.overlayId, slide.fromMs, to.c_str(), slide.step);
    text += line;
  }
  text += "set-up order";
  for (int sceneId : sceneSetupOrder()) text += " " + std::to_string(sceneId);
  text += "\nshut-down releases";
  for (int sceneId : shutdownReleases()) text += " " + std::to_string(sceneId);
  std::snprintf(line, sizeof line,
                "\ntitle before %u\nbreak caption after %u before %u\n"
                "end caption after %u\n",
                kTitleBeforeMs, kBreakCaptionAfterMs, kBreakCaptionBeforeMs, kEndCaptionAfterMs);
  text += line;

  const std::string path =
      std::string(QUARTZMOTH_SOURCE_DIR) + "/tests/reference/director_timeline_tables.txt";
  const char* update = std::getenv("QUARTZMOTH_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") std::ofstream(path, std::ios::binary) << text;
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path << " is missing (run with QUARTZMOTH_UPDATE_REFERENCES=1 to write it)";
  const std::string reference{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(text, reference);
}

// Every scene is set up once; the shut-down releases exactly the scenes without a scheduled
// release, the last one set up first.
TEST(Timeline, SetUpOnceAndShutDownReleasesTheRestInReverse) {
  std::vector<int> order = asVector(sceneSetupOrder());
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  std::vector<int> unreleased;
  for (int sceneId : sceneSetupOrder())
    if (std::none_of(releases().begin(), releases().end(),
                     [&](const SceneRelease& r) { return r.sceneId == sceneId; }))
      unreleased.insert(unreleased.begin(), sceneId);
  EXPECT_EQ(asVector(shutdownReleases()), unreleased);
}

// The break caption covers exactly the frames of the cleared row between the scenes; the end
// words come up before the last cut clears the screen for good; the music stops after its
// last chord and before the show ends, which comes before the tables' last rows.
TEST(Timeline, FixedTimesKeepTheirOrder) {
  const SceneCue* cleared = nullptr;
  for (const SceneCue& cue : sceneCues())
    if (cue.sceneId == 0 && cue.startMs > 0 && cue.startMs < kLastCutMs) cleared = &cue;
  ASSERT_NE(cleared, nullptr) << "no break between the scenes";
  EXPECT_EQ(kBreakCaptionAfterMs + 1, cleared->startMs);
  EXPECT_EQ(kBreakCaptionBeforeMs, cleared->endMs);
  EXPECT_EQ(sceneCues().back().startMs, kLastCutMs);
  EXPECT_EQ(sceneCues().back().sceneId, 0);
  EXPECT_GT(kEndCaptionAfterMs, sceneCues()[sceneCues().size() - 2].startMs);
  EXPECT_LT(kEndCaptionAfterMs, kLastCutMs);
  EXPECT_LT(kLastCutMs, kMusicStopAfterMs);
  EXPECT_LT(kMusicStopAfterMs, kShowEndAfterMs);
  EXPECT_LT(kShowEndAfterMs, sceneCues().back().endMs);
  EXPECT_LT(kShowEndAfterMs, overlayCues().back().timeMs) << "the last routine runs to the end";
}

// Each scene set up is shown and released once: by the director after its last row, or by
// the shut-down; each scene shown is set up.
TEST(Timeline, EveryShownSceneIsReleasedOnceAfterItsLastRow) {
  for (int sceneId : sceneSetupOrder()) {
    SCOPED_TRACE(testing::Message() << "scene " << sceneId);
    const uint32_t lastEnd = lastRowEndMs(sceneId);
    EXPECT_GT(lastEnd, 0u) << "set up but never shown";
    int times = int(std::count(shutdownReleases().begin(), shutdownReleases().end(), sceneId));
    for (const SceneRelease& release : releases()) {
      if (release.sceneId != sceneId) continue;
      ++times;
      EXPECT_GE(release.dueAfterMs, lastEnd) << "released while it is still to be shown";
    }
    EXPECT_EQ(times, 1);
  }
  EXPECT_EQ(releases().size() + shutdownReleases().size(), sceneSetupOrder().size());
  for (const SceneCue& cue : sceneCues()) {
    if (cue.sceneId == 0) continue;
    EXPECT_NE(std::find(sceneSetupOrder().begin(), sceneSetupOrder().end(), cue.sceneId),
              sceneSetupOrder().end())
        << "scene " << cue.sceneId << " shown from " << cue.startMs << " but never set up";
  }
}

// The span of demo time in which the overlay routine is current: from its cue to the next.
struct Span {
  uint32_t fromMs, toMs;
};
Span overlaySpan(int overlayId) {
  const std::span<const OverlayCue> cues = overlayCues();
  for (size_t row = 0; row + 1 < cues.size(); ++row)
    if (cues[row].overlayId == overlayId) return {cues[row].timeMs, cues[row + 1].timeMs};
  ADD_FAILURE() << "overlay " << overlayId << " has no cue with one after it";
  return {0, 0};
}

TEST(Timeline, CaptionSlideRowsAreNamedInOrderAndEachMoves) {
  ASSERT_EQ(captionSlides().size(), size_t(kCaptionSlideCount));
  for (int row = 0; row < kCaptionSlideCount; ++row) {
    const CaptionSlideCue& slide = captionSlides()[row];
    EXPECT_EQ(slide.slide, row) << "row " << row << " is not the slide of its name";
    EXPECT_NE(slide.step, 0.0f) << "row " << row;
    EXPECT_LT(slide.fromMs, slide.toMs) << "row " << row;
  }
}

TEST(Timeline, EveryCaptionSlideLiesWithinItsOverlaysCueSpan) {
  for (const CaptionSlideCue& slide : captionSlides()) {
    SCOPED_TRACE(testing::Message() << "slide " << slide.slide);
    const Span span = overlaySpan(slide.overlayId);
    EXPECT_GE(slide.fromMs, span.fromMs) << "starts before its routine";
    EXPECT_LT(slide.fromMs, span.toMs) << "starts after its routine";
    if (slide.toMs != kSlideNoEndMs) EXPECT_LE(slide.toMs, span.toMs) << "ends after its routine";
  }
  const Span title = overlaySpan(2);
  EXPECT_GT(kTitleBeforeMs, title.fromMs);
  EXPECT_LE(kTitleBeforeMs, title.toMs);
}

TEST(Timeline, CuesAndReleasesRunForwardInTime) {
  for (size_t i = 1; i < overlayCues().size(); ++i)
    EXPECT_LT(overlayCues()[i - 1].timeMs, overlayCues()[i].timeMs) << "overlay row " << i;
  for (size_t i = 1; i < tintCues().size(); ++i)
    EXPECT_LT(tintCues()[i - 1].timeMs, tintCues()[i].timeMs) << "tint row " << i;
  for (size_t i = 1; i < releases().size(); ++i)
    EXPECT_LT(releases()[i - 1].dueAfterMs, releases()[i].dueAfterMs) << "release " << i;
}

}  // namespace
