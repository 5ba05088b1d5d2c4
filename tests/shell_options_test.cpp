// The command line: --record paths, --shot times and live-only options, and live play from a
// moment (--from) and on a loop (--loop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {"show.mp4", true, RecordFormat::Mp4},      {"SHOW.MP4", true, RecordFormat::Mp4},
      {"a:b.mkv", true, RecordFormat::Mkv},       {"x.MKV", true, RecordFormat::Mkv},
      {"x.Mkv", true, RecordFormat::Mkv},         {"frames/", true, RecordFormat::Frames},
      {"x.webm", false, RecordFormat::Frames},    {"x.avi", false, RecordFormat::Frames},
      {"show", false, RecordFormat::Frames},      {"dir.mkv/show", false, RecordFormat::Frames},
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
      {"0", nullptr, true},   {"158016", nullptr, true},      {"158017", nullptr, false},
      {"158050", "20", true}, {"158051", "20", false},        {"159000", "1", true},
      {"159001", "1", false}, {"4294967295", nullptr, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"--shot", c.ms, "x.png"};
    if (c.fps != nullptr) words.insert(words.end(), {"--fps", c.fps});
    Options options;
    std::string error;
    EXPECT_EQ(parse(words, options, error), c.accepted)
        << c.ms << " at " << (c.fps ? c.fps : "60");
    if (!c.accepted)
      EXPECT_NE(error.find("past the show's last frame"), std::string::npos) << error;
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
    if (c.named != nullptr) EXPECT_EQ(error, std::string(c.named) + " goes with live play only");
  }
}

TEST(FromAndLoopOptions, Accepted) {
  struct Case {
    std::vector<std::string> args;
    bool hasFrom;
    uint32_t fromMs;
    bool loop;
    int fps;
  };
  const Case cases[] = {
      {{"--from", "100000"}, true, 100000, false, 60},
      {{"--window", "--from", "0", "--no-vsync"}, true, 0, false, 60},
      {{"--from", "158000"}, true, 158000, false, 60},  // the last frame's moment
      {{"--loop"}, false, 0, true, 60},
      {{"--from", "154000", "--loop", "--fps", "5"}, true, 154000, true, 5},
      {{"--fps", "24", "--from", "1"}, true, 1, false, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Options options;
    std::string error;
    ASSERT_TRUE(parse(c.args, options, error)) << error;
    EXPECT_EQ(options.mode, RunMode::Live);
    EXPECT_EQ(options.hasFrom, c.hasFrom);
    EXPECT_EQ(options.fromMs, c.fromMs);
    EXPECT_EQ(options.loop, c.loop);
    EXPECT_EQ(options.fps, c.fps);
  }
}

TEST(FromAndLoopOptions, RefusedWithAnErrorNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* named;  // the error names this
  };
  const Case cases[] = {
      {{"--from"}, "--from"},
      {{"--from", "-1"}, "--from"},
      {{"--from", "abc"}, "--from"},
      {{"--from", "12s"}, "--from"},
      {{"--from", ""}, "--from"},
      {{"--from", "158001"}, "--from"},
      {{"--from", "99999999999999999999"}, "--from"},
      {{"--from", "5", "--trace"}, "--from"},
      {{"--shot", "5", "x.png", "--loop"}, "--loop"},
      {{"--loop", "--fps", "30"}, "--fps"},
      {{"--soundtrack", "x.wav", "--from", "5"}, "--from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Options options;
    std::string error;
    EXPECT_FALSE(parse(c.args, options, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(FromAndLoopOptions, HelpListsBoth) {
  const std::string help = usageText();
  EXPECT_NE(help.find("--from MS"), std::string::npos);
  EXPECT_NE(help.find("--loop"), std::string::npos);
}

TEST(Options, HelpListsTheKeysWhileTheShowPlays) {
  const std::string help = usageText();
  for (const char* key :
       {"Escape", "F11", "Left", "Right", "Page Down", "Page Up", "Home", "Space"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

}  // namespace
