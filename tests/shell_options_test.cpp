// The command line: --record paths, --shot times and live-only options, live play from a
// moment (--from) and on a loop (--loop), the show size (--size) and anti-aliasing (--aa).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/options.h"

namespace {

// Parses the words as a command line after the program's name.
bool parse(std::vector<std::string> words, Options& options, std::string& error) {
  // The program's name is plain "quartzmoth", without .scr, so an empty word list means live play;
  // WindowsScreenSaverArguments shows that a .scr name with no arguments opens the settings
  // instead. The cast only fits the literal to a char* argument list. The words are this
  // function's own copies and die on return, so nothing a test reads from options afterwards may
  // point into them.
  std::vector<char*> argv = {const_cast<char*>("quartzmoth")};
  for (std::string& word : words) argv.push_back(word.data());
  return parseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// A command line that must be refused with one line naming an option.
struct Refusal {
  std::vector<std::string> args;
  // Looked up as part of the error, so a bare option name is enough; some rows give a longer piece
  // of the message to pin its wording too.
  const char* named;  // the error names this
};

// Starts from fresh Options, so one refusal cannot influence the next. The trace prints the
// arguments, which tells the rows apart when a test runs a whole table through here.
void expectRefused(const Refusal& refusal) {
  SCOPED_TRACE(testing::PrintToString(refusal.args));
  Options options;
  std::string error;
  EXPECT_FALSE(parse(refusal.args, options, error));
  EXPECT_NE(error.find(refusal.named), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The extension is read from the very end of the path: "dir.mkv/show" has none in its last part
// and "x.mkv.txt" ends in another, so both are refused. A folder is recognised by its closing
// slash, which is why "frames/" is taken but "show" is not.
TEST(Options, RecordChoosesTheFormatByExtensionInAnyCase) {
  const struct {
    const char* path;
    bool accepted;
    // Compared only for accepted rows; the refused ones carry Frames merely to fill the column.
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
      EXPECT_EQ(options.offline.recordFormat, c.format) << c.path;
    } else {
      // A refusal must list the choices and repeat the path as typed, so the user sees both what
      // was wrong and what would do.
      EXPECT_NE(error.find(".mp4, .mkv or a folder"), std::string::npos) << error;
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
  }
}

TEST(Options, ShotAndSoundtrackChooseByExtensionInAnyCase) {
  const struct {
    const char* option;
    const char* path;
    bool accepted;
    // For accepted --shot rows this is compared as well: Wav there means that --shot leaves the
    // soundtrack format at its default.
    SoundtrackFormat format;  // --soundtrack's, when accepted
  } cases[] = {
      {"--shot", "x.png", true, SoundtrackFormat::Wav},
      {"--shot", "X.PNG", true, SoundtrackFormat::Wav},
      {"--shot", "x.jpg", false, SoundtrackFormat::Wav},
      {"--shot", "png", false, SoundtrackFormat::Wav},
      {"--shot", "dir.png/x", false, SoundtrackFormat::Wav},
      {"--shot", "x.png.txt", false, SoundtrackFormat::Wav},
      {"--soundtrack", "s.wav", true, SoundtrackFormat::Wav},
      {"--soundtrack", "S.WAV", true, SoundtrackFormat::Wav},
      {"--soundtrack", "s.flac", true, SoundtrackFormat::Flac},
      {"--soundtrack", "s.Ogg", true, SoundtrackFormat::Ogg},
      {"--soundtrack", "s.opus", true, SoundtrackFormat::Opus},
      {"--soundtrack", "s.MP3", true, SoundtrackFormat::Mp3},
      {"--soundtrack", "s.aac", false, SoundtrackFormat::Wav},
      {"--soundtrack", "out", false, SoundtrackFormat::Wav},
      {"--soundtrack", "d.mp3/s", false, SoundtrackFormat::Wav},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.path);
    Options options;
    std::string error;
    std::vector<std::string> args = {c.option, c.path};
    // --shot takes a time before its path. 5000 ms lies well within the show, so only the path can
    // get the line refused.
    if (std::string(c.option) == "--shot") args = {c.option, "5000", c.path};
    EXPECT_EQ(parse(args, options, error), c.accepted) << error;
    if (c.accepted) {
      EXPECT_EQ(options.offline.soundtrackFormat, c.format);
    } else {
      EXPECT_NE(error.find(c.option), std::string::npos) << error;
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
}

// The limit is 158000 ms plus the length of one frame, rounded down: 1000 / 60 = 16.67 gives
// 158016, 1000 / 20 = 50 gives 158050 and 1000 / 1 gives 159000. Each limit is tried together with
// the millisecond after it. 4294967295 is the largest 32-bit value, where adding to the time would
// wrap round to a small one.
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
    // The rate comes after the time on purpose. 158050 is too late at the default 60 but fine at
    // 20, so the time can be judged only once the whole line has been read.
    if (c.fps != nullptr) words.insert(words.end(), {"--fps", c.fps});
    Options options;
    std::string error;
    EXPECT_EQ(parse(words, options, error), c.accepted)
        << c.ms << " at " << (c.fps ? c.fps : "60");
    // The largest 32-bit value is expected to give this message too: it is a well-formed number
    // that is merely too late.
    if (!c.accepted)
      EXPECT_NE(error.find("past the show's last frame"), std::string::npos) << error;
  }
}

// A number on the command line is plain decimal digits: no sign, no space, no other base.
TEST(Options, NumbersArePlainDecimalDigits) {
  // The accepted numbers suit every place below, being both moments in the show and usable frame
  // rates, so a refusal can only come from the way a number is written. Leading zeros are allowed:
  // "0005" is 5.
  const struct {
    const char* text;
    bool accepted;
  } forms[] = {
      {"5", true},    {"0005", true}, {"60", true},  {" 5", false},       {"5 ", false},
      {"\t5", false}, {"\n5", false}, {"+5", false}, {"-0", false},       {"0x10", false},
      {"5e1", false}, {"5.0", false}, {"", false},   {"\xd9\xa5", false},
  };
  // Each place is a command line complete but for its number. --fps and --until get --trace in
  // front because they need a mode that takes them; without it a good number could be refused for
  // the wrong reason.
  const struct {
    const char* option;
    std::vector<std::string> before, after;  // the words around the option and its number
  } places[] = {
      {"--shot", {}, {"x.png"}},
      {"--from", {}, {}},
      {"--fps", {"--trace"}, {}},
      {"--until", {"--trace"}, {}},
  };
  for (const auto& place : places) {
    for (const auto& form : forms) {
      SCOPED_TRACE(std::string(place.option) + " '" + form.text + "'");
      std::vector<std::string> words = place.before;
      words.insert(words.end(), {place.option, form.text});
      words.insert(words.end(), place.after.begin(), place.after.end());
      Options options;
      std::string error;
      EXPECT_EQ(parse(words, options, error), form.accepted) << error;
      if (!form.accepted) EXPECT_NE(error.find(place.option), std::string::npos) << error;
    }
  }
}

// --from, --shot and --until also take minutes and seconds: M:SS and M:SS.mmm.
TEST(Options, TimesTakeMinutesAndSeconds) {
  // Seconds are exactly two digits below 60, and the fraction has one to three digits, read as a
  // decimal fraction and not as a count of milliseconds. So "1:22.08" is 60000 + 22000 + 80 =
  // 82080, "2:30.2" ends in 200 ms and "0:01.005" in 5 ms.
  const struct {
    const char* text;
    bool accepted;
    uint32_t ms;
  } forms[] = {
      {"1:05", true, 65000},      {"0:00", true, 0},        {"0:29.45", true, 29450},
      {"1:22.08", true, 82080},   {"2:30.2", true, 150200}, {"0:01.005", true, 1005},
      {"00:59.999", true, 59999}, {"2:38", true, 158000},   {"1:5", false, 0},
      {"1:60", false, 0},         {":05", false, 0},        {"1:", false, 0},
      {"1:05.", false, 0},        {"1:05.1234", false, 0},  {"1:05:00", false, 0},
      {"-1:05", false, 0},        {"1:05 ", false, 0},      {" 1:05", false, 0},
      {"1:0x", false, 0},         {"1:05.5x", false, 0},    {"1.5:00", false, 0},
      {"1:+5", false, 0},         {"1:05.-1", false, 0},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.text);
    // One Options for each option, since live play, a shot and a trace are different modes and
    // would conflict on a single command line.
    Options from, shot, until;
    std::string error;
    EXPECT_EQ(parse({"--from", form.text}, from, error), form.accepted) << error;
    EXPECT_EQ(parse({"--shot", form.text, "x.png"}, shot, error), form.accepted) << error;
    EXPECT_EQ(parse({"--trace", "--until", form.text}, until, error), form.accepted) << error;
    if (!form.accepted) continue;
    EXPECT_EQ(from.fromMs, form.ms);
    EXPECT_EQ(shot.offline.shotMs, form.ms);
    EXPECT_EQ(until.offline.untilMs, form.ms);
  }
  // 2:38.001 is 158001 ms, one past the last moment --from takes. The form is right and only the
  // value is too large, yet the message must still mention M:SS.
  Options options;
  std::string error;
  EXPECT_FALSE(parse({"--from", "2:38.001"}, options, error)) << "past the show's last moment";
  EXPECT_NE(error.find("M:SS"), std::string::npos) << error;
  EXPECT_FALSE(parse({"--fps", "1:00", "--trace"}, options, error)) << "--fps is a rate";
}

// The order of the words does not matter: --window is refused before --shot as well as after
// --record. With both options out of place the error names --window alone.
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
    // The whole message is compared here, not just the name in it, so a change of wording has to
    // be made here too.
    if (c.named != nullptr) EXPECT_EQ(error, std::string(c.named) + " goes with live play only");
  }
}

TEST(FromAndLoopOptions, Accepted) {
  struct Case {
    std::vector<std::string> args;
    // Tells "--from 0" from no --from at all, as fromMs is 0 in both cases.
    bool hasFrom;
    uint32_t fromMs;
    bool loop;
    int fps;
  };
  // --fps is accepted in live play here because --from stands beside it, even when --loop does
  // too; "--loop --fps 30" without --from is refused in the next test. The rate is kept in
  // offline.fps although the mode is Live.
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
    EXPECT_EQ(options.offline.fps, c.fps);
  }
}

// The rows cover a missing word, malformed numbers, values past the end and modes other than live
// play. 158001 is the first moment too late, and the twenty nines exceed even 64 bits, so they
// must be caught rather than wrap round to a moment inside the show.
TEST(FromAndLoopOptions, RefusedWithAnErrorNamingTheOption) {
  const Refusal cases[] = {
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
  for (const Refusal& c : cases) expectRefused(c);
}

TEST(SizeAndAaOptions, Accepted) {
  struct Case {
    std::vector<std::string> args;
    RunMode mode;
    bool hasSize;
    int width, height;
    // True for "--aa 1" as well, though 1 is also the default: it records that the option was
    // given, not that the value changed. hasSize works the same way for --size.
    bool hasAa;
    int aa;
  };
  const Case cases[] = {
      {{"--shot", "5", "x.png"}, RunMode::Shot, false, 800, 600, false, 1},  // the defaults
      {{"--shot", "5", "x.png", "--size", "1920x1080"}, RunMode::Shot, true, 1920, 1080, false, 1},
      {{"--record", "x.mp4", "--size", "3840x2160", "--aa", "2"},
       RunMode::Record,
       true,
       3840,
       2160,
       true,
       2},
      {{"--size", "320x240", "--record", "f/"}, RunMode::Record, true, 320, 240, false, 1},
      {{"--shot", "0", "x.png", "--size", "7680x4320"}, RunMode::Shot, true, 7680, 4320, false, 1},
      {{"--aa", "4"}, RunMode::Live, false, 800, 600, true, 4},
      {{"--aa", "1", "--window", "--size", "1024x768"}, RunMode::Live, true, 1024, 768, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Options options;
    std::string error;
    ASSERT_TRUE(parse(c.args, options, error)) << error;
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.hasSize, c.hasSize);
    EXPECT_EQ(options.offline.width, c.width);
    EXPECT_EQ(options.offline.height, c.height);
    EXPECT_EQ(options.hasAa, c.hasAa);
    EXPECT_EQ(options.offline.aa, c.aa);
  }
}

// Together with the accepted rows these fix the ranges: widths from 320 to 7680, heights from 240
// to 4320, both even, and 1, 2 or 4 for --aa. Each size just out of range breaks one rule only:
// 318x240 has a height that is allowed, so its width alone must cause the refusal.
TEST(SizeAndAaOptions, RefusedWithAnErrorNamingTheOption) {
  const Refusal cases[] = {
      {{"--size"}, "--size"},
      {{"--size", "1920"}, "--size"},
      {{"--size", "1920x"}, "--size"},
      {{"--size", "x1080"}, "--size"},
      {{"--size", "1921x1080"}, "--size"},  // odd width
      {{"--size", "1920x1081"}, "--size"},  // odd height
      {{"--size", "318x240"}, "--size"},    // too narrow
      {{"--size", "320x238"}, "--size"},    // too low
      {{"--size", "7682x4320"}, "--size"},  // too wide
      {{"--size", "7680x4322"}, "--size"},  // too high
      {{"--size", "+800x600"}, "--size"},   // signs and spaces are not digits
      {{"--size", "800x 600"}, "--size"},
      {{"--size", "800X600"}, "--size"},
      {{"--size", "800x600x2"}, "--size"},
      {{"--aa"}, "--aa"},
      {{"--aa", "3"}, "--aa"},
      {{"--aa", "0"}, "--aa"},
      {{"--aa", "8"}, "--aa"},
      {{"--aa", "2x"}, "--aa"},
      {{"--trace", "--size", "800x600"}, "--size"},
      {{"--soundtrack", "x.wav", "--size", "800x600"}, "--size"},
      {{"--aa", "2", "--trace"}, "--aa"},
      {{"--soundtrack", "x.wav", "--aa", "1"}, "--aa"},
  };
  for (const Refusal& c : cases) expectRefused(c);
}

// Every option is found by its name alone, once; one that takes words refuses to go without
// them, naming itself.
TEST(Options, EveryRowIsParsedByItsName) {
  for (const OptionRow& row : optionRows()) {
    if (row.parse == nullptr) continue;
    SCOPED_TRACE(row.name);
    int named = 0;
    // Wrapping the name in std::string compares the characters; two const char* would compare
    // addresses. Each match adds 1, and the row counts itself, so a name that is used once gives
    // exactly 1.
    for (const OptionRow& other : optionRows()) named += std::string(other.name) == row.name;
    EXPECT_EQ(named, 1);
    EXPECT_LE(row.words, kMostWords);
    // The option stands last with nothing after it, so the parser must notice the missing words
    // before it reads past the end of the arguments.
    if (row.words > 0) expectRefused({{row.name}, row.name});
  }
  Options options;
  std::string error;
  EXPECT_FALSE(parse({"(no option)"}, options, error));
  EXPECT_EQ(error, "unknown argument: (no option)");
}

// What each option sets, and that nothing else changes.
TEST(Options, EachOptionSetsItsField) {
  Options options;
  std::string error;
  ASSERT_TRUE(parse({"--trace", "--fps", "30", "--until", "5000"}, options, error)) << error;
  EXPECT_EQ(options.mode, RunMode::Trace);
  // The mode is held twice, once for the whole program and once for the offline work, and the two
  // have to agree.
  EXPECT_EQ(options.offline.mode, OfflineMode::Trace);
  EXPECT_TRUE(options.hasFps);
  EXPECT_EQ(options.offline.fps, 30);
  EXPECT_TRUE(options.offline.hasUntil);
  EXPECT_EQ(options.offline.untilMs, 5000u);
  const struct {
    std::vector<std::string> args;
    RunMode mode;
    OfflineMode offline;
    const char* path;
  } modes[] = {
      {{"--record", "v.mkv"}, RunMode::Record, OfflineMode::Record, "v.mkv"},
      {{"--shot", "7", "s.png"}, RunMode::Shot, OfflineMode::Shot, "s.png"},
      {{"--soundtrack", "m.wav"}, RunMode::Soundtrack, OfflineMode::Soundtrack, "m.wav"},
      {{"--help"}, RunMode::Help, OfflineMode::Trace, ""},
      {{"-h"}, RunMode::Help, OfflineMode::Trace, ""},
      {{"--version"}, RunMode::Version, OfflineMode::Trace, ""},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(testing::PrintToString(m.args));
    Options parsed;
    ASSERT_TRUE(parse(m.args, parsed, error)) << error;
    EXPECT_EQ(parsed.mode, m.mode);
    EXPECT_EQ(parsed.offline.mode, m.offline);
    // An empty path in the table means that the option must leave the stored path empty. Otherwise
    // the stored path need only contain the given one, not equal it.
    if (*m.path == '\0') EXPECT_TRUE(parsed.offline.path.empty()) << parsed.offline.path;
    else EXPECT_NE(parsed.offline.path.find(m.path), std::string::npos) << parsed.offline.path;
    EXPECT_FALSE(parsed.hasFps);
    EXPECT_EQ(parsed.offline.fps, 60);
  }
  // Two options that each choose a mode conflict, and the second is the one named. --help and -h
  // choose the same mode but still count as a conflict and not as a repeat, because repeats go by
  // the name as typed.
  expectRefused({{"--trace", "--shot", "1", "x.png"}, "conflicting option: --shot"});
  expectRefused({{"--help", "-h"}, "conflicting option: -h"});
}

// Every option given twice is refused alike, the second naming it, whatever the two say:
// none silently takes the place of the first.
TEST(Options, EveryOptionGivenTwiceIsRefused) {
  // Words each option takes well; a new option with words needs a row here.
  const std::map<std::string, std::vector<std::string>> good = {
      {"--from", {"5000"}},       {"--record", {"v/"}}, {"--shot", {"5", "a.png"}},
      {"--size", {"800x600"}},    {"--aa", {"2"}},      {"--volume", {"50"}},
      {"--fps", {"30"}},          {"--pace", {"60"}},   {"--until", {"5000"}},
      {"--soundtrack", {"s.wav"}}};
  for (const OptionRow& row : optionRows()) {
    if (row.parse == nullptr) continue;
    SCOPED_TRACE(row.name);
    const auto words = good.find(row.name);
    // Checks both directions: an option with words must be in the table, and one without must not
    // be. It has to stop the test, since words->second below would otherwise be read through the
    // end iterator.
    ASSERT_EQ(words != good.end(), row.words > 0) << "the table above lacks its words";
    std::vector<std::string> args;
    // Builds for example "--fps 30 --fps 30". That line has no mode that goes with --fps, yet the
    // expected error is the repeat, so repeats have to be found before the options are checked
    // against each other.
    for (int pass = 0; pass < 2; ++pass) {
      args.push_back(row.name);
      if (row.words > 0) args.insert(args.end(), words->second.begin(), words->second.end());
    }
    Options options;
    std::string error;
    EXPECT_FALSE(parse(args, options, error));
    EXPECT_EQ(error, std::string("repeated option: ") + row.name);
  }
  expectRefused(
      {{"--shot", "5", "a.png", "--fps", "30", "--fps", "60"}, "repeated option: --fps"});
  expectRefused({{"--size", "800x600", "--size", "1600x1200"}, "repeated option: --size"});
  expectRefused({{"--record", "v/", "--aa", "2", "--aa", "2"}, "repeated option: --aa"});
}

TEST(Options, VolumeIsAPercentageForLivePlay) {
  for (const char* percent : {"0", "45", "100"}) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({"--volume", percent, "--window"}, options, error)) << error;
    EXPECT_TRUE(options.hasVolume);
    EXPECT_EQ(options.volumePercent, std::stoi(percent));
  }
  Options defaults;
  std::string error;
  ASSERT_TRUE(parse({}, defaults, error));
  EXPECT_EQ(defaults.volumePercent, 100);
  // One past the top, a sign, a unit, a space, nothing at all, and a number too large for 32 bits:
  // all must give the same message with the range in it.
  for (const char* bad : {"101", "-1", "50%", " 5", "", "1000000000000"})
    expectRefused({{"--volume", bad}, "--volume needs a percentage from 0 to 100"});
  expectRefused({{"--volume"}, "--volume"});
  expectRefused({{"--record", "v.mkv", "--volume", "50"}, "--volume goes with live play only"});
  expectRefused({{"--soundtrack", "s.wav", "--volume", "50"}, "--volume"});
}

}  // namespace

namespace {

// --pace: 60 (the default) or frames, with live play, --record, --shot and --trace.
TEST(PaceOption, AcceptedWithEveryModeThatDraws) {
  // Unlike --window or --volume, --pace is not tied to live play. Leaving it out and giving 60
  // lead to the same Pace, and --fps 144 beside it does not change the pace chosen.
  const struct {
    std::vector<std::string> args;
    Pace pace;
  } cases[] = {
      {{}, Pace::Ticks},
      {{"--pace", "60"}, Pace::Ticks},
      {{"--pace", "frames"}, Pace::Frames},
      {{"--window", "--from", "5000", "--pace", "frames"}, Pace::Frames},
      {{"--record", "v.mkv", "--pace", "frames"}, Pace::Frames},
      {{"--pace", "frames", "--shot", "47000", "s.png", "--fps", "144"}, Pace::Frames},
      {{"--trace", "--pace", "60"}, Pace::Ticks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Options options;
    std::string error;
    ASSERT_TRUE(parse(c.args, options, error)) << error;
    EXPECT_EQ(options.pace, c.pace);
  }
}

TEST(PaceOption, RefusedWithAnErrorNamingTheOption) {
  // The value is matched as a word, not read as a number: "060" is refused although it equals 60,
  // and so is "Frames", since case counts here, unlike in file extensions. A repeat is refused
  // even when the two values differ.
  const Refusal cases[] = {
      {{"--pace"}, "--pace"},
      {{"--pace", ""}, "--pace"},
      {{"--pace", "30"}, "--pace"},
      {{"--pace", "060"}, "--pace"},
      {{"--pace", "Frames"}, "--pace"},
      {{"--pace", "frame"}, "--pace"},
      {{"--pace", "60 "}, "--pace"},
      {{"--soundtrack", "x.wav", "--pace", "60"}, "--pace"},
      {{"--pace", "frames", "--pace", "60"}, "repeated option: --pace"},
  };
  for (const Refusal& c : cases) expectRefused(c);
}

TEST(Options, ScreensaverIsLivePlayFullscreen) {
  // The first element spells out its type because the compiler cannot work out the list's element
  // type from nested braces alone.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--screensaver"},
        {"--screensaver", "--volume", "30"},
        {"--no-vsync", "--screensaver", "--size", "1280x720"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    Options options;
    std::string error;
    ASSERT_TRUE(parse(args, options, error)) << error;
    EXPECT_TRUE(options.screensaver);
    EXPECT_EQ(options.mode, RunMode::Live);
  }
  // --window contradicts the fullscreen play that --screensaver stands for, and the modes that
  // write files are refused whether they come before or after it.
  expectRefused({{"--screensaver", "--window"}, "--screensaver plays fullscreen"});
  expectRefused({{"--record", "v.mkv", "--screensaver"}, "--screensaver goes with live play"});
  expectRefused({{"--screensaver", "--shot", "1", "x.png"}, "--screensaver"});
}

// The arguments Windows gives a screen saver, in the forms it uses.
TEST(Options, WindowsScreenSaverArguments) {
  // These rows bring their own argv[0], so parse() cannot be used. The name decides what a bare
  // start does: ending in .scr, in any case and after any folder, it opens the settings, while
  // quartzmoth.exe plays the show. The letter after the slash also works in either case, but "/sx"
  // is refused, as extra text is taken only after a colon.
  const struct {
    std::vector<std::string> argv;  // argv[0] first
    bool accepted;
    RunMode mode;
    bool screensaver;
    // The number of the window that Windows hands over for the preview, wide enough for a pointer;
    // 0 means no preview. That is why "/p 0" is refused, while "/p 1234" and "/p:5678" give 1234
    // and 5678.
    uintptr_t preview;
  } cases[] = {
      {{"quartzmoth.scr", "/s"}, true, RunMode::Live, true, 0},
      {{"QUARTZMOTH.SCR", "/S"}, true, RunMode::Live, true, 0},
      {{"quartzmoth.scr", "/s", "--volume", "40"}, true, RunMode::Live, true, 0},
      {{"quartzmoth.scr", "/p", "1234"}, true, RunMode::Live, true, 1234},
      {{"quartzmoth.scr", "/p:5678"}, true, RunMode::Live, true, 5678},
      {{"quartzmoth.scr", "/P:99"}, true, RunMode::Live, true, 99},
      {{"quartzmoth.scr", "/c"}, true, RunMode::Settings, false, 0},
      {{"quartzmoth.scr", "/c:4321"}, true, RunMode::Settings, false, 0},
      {{"quartzmoth.scr", "/C"}, true, RunMode::Settings, false, 0},
      {{"quartzmoth.scr"}, true, RunMode::Settings, false, 0},
      {{"C:/Windows/System32/Quartzmoth.Scr"}, true, RunMode::Settings, false, 0},
      {{"quartzmoth.exe"}, true, RunMode::Live, false, 0},  // the show, as always
      {{"quartzmoth"}, true, RunMode::Live, false, 0},
      {{"quartzmoth.scr", "/p"}, false, RunMode::Live, false, 0},
      {{"quartzmoth.scr", "/p:x1"}, false, RunMode::Live, false, 0},
      {{"quartzmoth.scr", "/p", "0"}, false, RunMode::Live, false, 0},
      {{"quartzmoth.scr", "/x"}, false, RunMode::Live, false, 0},
      {{"quartzmoth.scr", "/sx"}, false, RunMode::Live, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.argv));
    // The table is const and argv needs writable characters, so the words are copied first. The
    // copy must not grow once the pointers are taken, or they would dangle.
    std::vector<std::string> words = c.argv;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    Options options;
    std::string error;
    EXPECT_EQ(parseOptions(int(argv.size()), argv.data(), options, error), c.accepted) << error;
    // A refused line only has to say something; its mode, screensaver and preview columns are
    // filler and are not compared.
    if (!c.accepted) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(options.mode, c.mode);
    // True for /p as well as /s: a preview is the screen saver shown in a given window, so
    // previewWindow is what tells the two apart.
    EXPECT_EQ(options.screensaver, c.screensaver);
    EXPECT_EQ(options.previewWindow, c.preview);
  }
}

}  // namespace
