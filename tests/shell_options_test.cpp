// The command line's checks of --record paths, --shot times and live-only options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "offline/frame_clock.h"
#include "shell/options.h"

namespace {

// Parses the words as a command line after the program's name.
bool parse(std::vector<std::string> words, Options& options, std::string& error) {
  std::vector<char*> argv = {const_cast<char*>("quartzmoth")};
  for (std::string& word : words) argv.push_back(word.data());
  return parseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(Options, RecordChoosesTheFormatByExtensionInAnyCase) {
  const struct {
    const char* path;
    bool accepted;
    RecordFormat format;
  } cases[] = {
      {"show.mp4", true, RecordFormat::Mp4},    {"SHOW.MP4", true, RecordFormat::Mp4},
      {"a:b.mkv", true, RecordFormat::Mkv},     {"x.MKV", true, RecordFormat::Mkv},
      {"x.Mkv", true, RecordFormat::Mkv},       {"frames/", true, RecordFormat::Frames},
      {"x.webm", false, RecordFormat::Frames},  {"x.avi", false, RecordFormat::Frames},
      {"show", false, RecordFormat::Frames},    {"dir.mkv/show", false, RecordFormat::Frames},
      {"x.mkv.txt", false, RecordFormat::Frames},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_EQ(parse({"--record", c.path}, options, error), c.accepted) << c.path;
    if (c.accepted) {
      EXPECT_EQ(options.recordFormat, c.format) << c.path;
    } else {
      EXPECT_NE(error.find(".mp4, .mkv or a folder"), std::string::npos) << error;
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
  }
}

TEST(Options, ShotTimeMustBeWithinTheShowAtItsFrameRate) {
  const struct {
    const char* ms;
    const char* fps;  // nullptr: the default 60
    bool accepted;
  } cases[] = {
      {"0", nullptr, true},       {"158016", nullptr, true}, {"158017", nullptr, false},
      {"158050", "20", true},     {"158051", "20", false},   {"159000", "1", true},
      {"159001", "1", false},     {"4294967295", nullptr, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"--shot", c.ms, "x.png"};
    if (c.fps != nullptr) words.insert(words.end(), {"--fps", c.fps});
    Options options;
    std::string error;
    EXPECT_EQ(parse(words, options, error), c.accepted) << c.ms << " at " << (c.fps ? c.fps : "60");
    if (!c.accepted) EXPECT_NE(error.find("past the show's last frame"), std::string::npos) << error;
  }
}

TEST(Options, WindowAndNoVsyncGoWithLivePlayOnly) {
  const struct {
    std::vector<std::string> args;
    const char* named;  // the refusal names this; nullptr: accepted
  } cases[] = {
      {{"--record", "x.mkv", "--window"}, "--window"},
      {{"--window", "--shot", "0", "x.png"}, "--window"},
      {{"--no-vsync", "--trace"}, "--no-vsync"},
      {{"--soundtrack", "x.wav", "--no-vsync"}, "--no-vsync"},
      {{"--window", "--no-vsync", "--version"}, "--window"},
      {{"--window", "--no-vsync"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Options options;
    std::string error;
    EXPECT_EQ(parse(c.args, options, error), c.named == nullptr);
    if (c.named != nullptr)
      EXPECT_EQ(error, std::string(c.named) + " goes with live play only");
  }
}

TEST(Options, TheLastFrameIsTheFirstPastTheShowsEnd) {
  const struct {
    int fps;
    uint32_t lastMs;
  } cases[] = {{60, 158016}, {20, 158050}, {1, 159000}, {1000, 158001}, {7, 158142}};
  for (const auto& c : cases) {
    EXPECT_EQ(lastOfflineFrameTime(c.fps), c.lastMs) << c.fps << " fps";
    const uint32_t last = lastOfflineFrameTime(c.fps);
    EXPECT_GT(last, 158000u);
    EXPECT_LE(last - 158000u, 1000u / c.fps + 1);
  }
}

TEST(Options, HelpListsTheKeysWhileTheShowPlays) {
  const std::string help = usageText();
  for (const char* key : {"Escape", "F11", "Left", "Right", "Page Down", "Page Up", "Home",
                          "Space"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

}  // namespace
