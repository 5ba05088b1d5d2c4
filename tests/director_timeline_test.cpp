// The timeline's orders, releases and fixed times against a copy written out by hand, and the
// rules any retiming must keep: every scene shown is released exactly once, never before its
// last row is over, and every table runs forward in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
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

TEST(Timeline, SetUpOrderAndShutdownReleasesAreTheShows) {
  EXPECT_EQ(asVector(sceneSetupOrder()), (std::vector<int>{7, 3, 2, 5, 1, 6, 4, 8, 9}));
  EXPECT_EQ(asVector(shutdownReleases()), (std::vector<int>{9, 7}));
}

TEST(Timeline, FixedTimesAreTheShows) {
  EXPECT_EQ(kRandomEntrySpanMs, 4000u);
  EXPECT_EQ(kBreakCaptionAfterMs, 29449u);
  EXPECT_EQ(kBreakCaptionBeforeMs, 30290u);
  EXPECT_EQ(kEndCaptionAfterMs, 150150u);
  EXPECT_EQ(kMusicStopAfterMs, 152050u);
  EXPECT_EQ(kShowEndAfterMs, 158000u);
}

TEST(Timeline, LocalTimeRunsElevenSecondsAheadAndTheChequerSheetTwentyTwo) {
  const uint32_t expected[] = {11000, 11000, 11000, 11000, 11000,
                               11000, 22000, 11000, 11000, 11000};
  for (int sceneId = 0; sceneId <= 9; ++sceneId)
    EXPECT_EQ(sceneLocalBaseMs(sceneId), expected[sceneId]) << "scene " << sceneId;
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
