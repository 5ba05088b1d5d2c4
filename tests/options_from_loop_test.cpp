// The command line of live play from a moment (--from) and on a loop (--loop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/options.h"

namespace {

// Takes the arguments by value, because it puts a program name in slot 0 and hands out writable
// pointers into the strings. The pointers are collected only after the insert, which may move the
// strings, and they stay valid until the call returns.
bool parse(std::vector<std::string> args, Options& options, std::string& error) {
  args.insert(args.begin(), "quartzmoth");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return parseOptions(int(argv.size()), argv.data(), options, error);
}

TEST(FromAndLoopOptions, Accepted) {
  struct Case {
    std::vector<std::string> args;
    // Tells "--from 0" apart from no --from at all, since fromMs is 0 in both.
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
    // Fresh for each case, so the 60 fps and zero start expected of absent options are the
    // defaults and not left over from an earlier case.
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
  // 158001 is one past the last moment accepted above, and the twenty nines overflow even 64 bits.
  // --fps is refused with --loop alone, though the accepted cases pair it with --from.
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
    // The message must stay on a single line, without even a trailing newline.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(FromAndLoopOptions, HelpListsBoth) {
  const std::string help = usageText();
  EXPECT_NE(help.find("--from MS"), std::string::npos);
  EXPECT_NE(help.find("--loop"), std::string::npos);
}

}  // namespace
