// The command line: --record paths, --shot times and live-only options, live play from a
// moment (--from) and on a loop (--loop), the show size (--size) and anti-aliasing (--aa).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "director/timeline.h"
#include "shell/options.h"

namespace {

// Parses the words as a command line after the program's name.
bool parse(std::vector<std::string> words, Options& options, std::string& error) {
  // parseOptions takes writable char pointers, hence the const_cast for the literal and data() for
  // the words.
  std::vector<char*> argv = {const_cast<char*>("quartzmoth")};
  // The pointers lead into this function's own copy of the words, so the vector must not grow or
  // change a word until parseOptions has returned.
  for (std::string& word : words) argv.push_back(word.data());
  return parseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// A command line that must be refused with one line naming an option.
struct Refusal {
  // The words after the program's name, in the order typed.
  std::vector<std::string> args;
  const char* named;  // the error names this
};

// Shared by the tables of refusals below. Each call starts from fresh Options, so nothing set by
// one refused line carries into the next.
void expectRefused(const Refusal& refusal) {
  SCOPED_TRACE(testing::PrintToString(refusal.args));
  Options options;
  std::string error;
  EXPECT_FALSE(parse(refusal.args, options, error));
  // A substring search: the wording of the message is free as long as the option appears in it.
  EXPECT_NE(error.find(refusal.named), std::string::npos) << error;
  // Even a trailing line break fails here, so the message has to come without one.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Only the last extension of the last path component counts: "x.mkv.txt" and "dir.mkv/show" are
// refused although both contain .mkv. A trailing slash is what selects a folder, so "frames/"
// passes and "show" does not.
TEST(Options, RecordChoosesTheFormatByExtensionInAnyCase) {
  const struct {
    const char* path;
    bool accepted;
    // Compared only for accepted paths; in the refused rows it is a filler.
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
      // A refusal has to list the accepted forms and repeat the path it was given.
      EXPECT_NE(error.find(".mp4, .mkv or a folder"), std::string::npos) << error;
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
  }
}

// The latest accepted time is one frame past 158000 ms, rounded down to whole milliseconds. At 60
// fps a frame is 16.67 ms, giving 158016; at 20 fps it is 50 ms, giving 158050; at 1 fps it is
// 1000 ms, giving 159000. The last row is the largest 32-bit value, which must not wrap round into
// range.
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
    // --fps comes after --shot here, so the time can be judged only once the whole line is read:
    // 158050 is too late at the default 60 but fine at 20.
    if (c.fps != nullptr) words.insert(words.end(), {"--fps", c.fps});
    Options options;
    std::string error;
    EXPECT_EQ(parse(words, options, error), c.accepted)
        << c.ms << " at " << (c.fps ? c.fps : "60");
    if (!c.accepted)
      EXPECT_NE(error.find("past the show's last frame"), std::string::npos) << error;
  }
}

// A number on the command line is plain decimal digits: no sign, no space, no other base.
TEST(Options, NumbersArePlainDecimalDigits) {
  // Many of the refused forms are ones strtoul or atoi would take, since those skip leading white
  // space, accept a sign and stop quietly at the first character that is not a digit. The accepted
  // values, 5 and 60, suit all four options below, so a refusal comes from the form and not from
  // the range.
  const struct {
    const char* text;
    bool accepted;
  } forms[] = {
      {"5", true},    {"0005", true}, {"60", true},  {" 5", false},       {"5 ", false},
      {"\t5", false}, {"\n5", false}, {"+5", false}, {"-0", false},       {"0x10", false},
      {"5e1", false}, {"5.0", false}, {"", false},   {"\xd9\xa5", false},
  };
  const struct {
    const char* option;
    // Companions that make the line valid apart from the number: --shot also needs its file, and
    // --fps and --until are tried together with --trace.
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
      // The error must name the option whose number is bad, not merely report a bad number.
      if (!form.accepted) EXPECT_NE(error.find(place.option), std::string::npos) << error;
    }
  }
}

// The live-only word is tried both before and after the word that selects another mode, so the
// order must not matter. When --window and --no-vsync are both out of place the error names
// --window, and --version does not excuse them.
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
    // The whole message is compared here, unlike the substring checks elsewhere, so rewording it
    // means changing this line too.
    if (c.named != nullptr) EXPECT_EQ(error, std::string(c.named) + " goes with live play only");
  }
}

TEST(FromAndLoopOptions, Accepted) {
  struct Case {
    std::vector<std::string> args;
    // Tells "--from 0" from no --from at all, since fromMs is 0 in both cases.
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
    // The fields are worth comparing only after a successful parse. ASSERT leaves the whole test,
    // so the cases after a failing one are not tried.
    ASSERT_TRUE(parse(c.args, options, error)) << error;
    // Neither --from nor --loop selects a mode of its own; the run stays live.
    EXPECT_EQ(options.mode, RunMode::Live);
    EXPECT_EQ(options.hasFrom, c.hasFrom);
    EXPECT_EQ(options.fromMs, c.fromMs);
    EXPECT_EQ(options.loop, c.loop);
    EXPECT_EQ(options.fps, c.fps);
  }
}

// The bounds are tried one step outside: 158001 follows the last accepted 158000, and the twenty
// nines exceed even 64 bits. "--loop --fps 30" is refused over --fps, while the accepted table has
// --fps beside --from, so --loop alone does not admit a frame rate.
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

// 320x240 and 7680x4320 are themselves accepted, so both limits are inclusive. Some rows put
// --size or --aa ahead of the word that selects the mode, which must give the same result.
TEST(SizeAndAaOptions, Accepted) {
  struct Case {
    std::vector<std::string> args;
    RunMode mode;
    // Records that --size was given, apart from the width and height, which hold 800 and 600
    // without it.
    bool hasSize;
    int width, height;
    // True for "--aa 1" as well, although 1 is also the default value.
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
    EXPECT_EQ(options.width, c.width);
    EXPECT_EQ(options.height, c.height);
    EXPECT_EQ(options.hasAa, c.hasAa);
    EXPECT_EQ(options.aa, c.aa);
  }
}

// The rows just outside the limits use even numbers, such as 318 and 7682, so they fail on range
// and not on oddness. The rows with --trace or --soundtrack carry valid values and fail because of
// the mode; "--aa 1" is refused there even though it equals the default.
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

TEST(FromAndLoopOptions, HelpListsBoth) {
  const std::string help = usageText();
  // The placeholder MS is part of the search, so the help must show that --from takes a value.
  EXPECT_NE(help.find("--from MS"), std::string::npos);
  EXPECT_NE(help.find("--loop"), std::string::npos);
}

TEST(Options, HelpListsTheKeysWhileTheShowPlays) {
  const std::string help = usageText();
  for (const char* key :
       {"Escape", "F11", "Left", "Right", "Page Down", "Page Up", "Home", "Space"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
}

// --help is the two tables: every row's usage and text, no line past 80 columns.
TEST(Options, HelpIsMadeFromTheTables) {
  const std::string help = usageText();
  std::string joined;  // the help with every run of spaces and line breaks one space
  // A space or line break is skipped when nothing precedes it or a space already does, so a line
  // end followed by indentation becomes a single space.
  for (char c : help)
    if (!(c == ' ' || c == '\n') || (!joined.empty() && joined.back() != ' '))
      joined += c == '\n' ? ' ' : c;
  // A usage must start a line indented by exactly two spaces, so it is sought in the raw help. The
  // text may be wrapped over several lines, so it is sought in the joined copy; a row's text must
  // therefore have single spaces and no line breaks of its own.
  for (const OptionRow& row : optionRows()) {
    EXPECT_NE(help.find("\n  " + std::string(row.usage)), std::string::npos) << row.usage;
    EXPECT_NE(joined.find(row.text), std::string::npos) << row.text;
  }
  for (const KeyRow& row : keyRows()) {
    EXPECT_NE(help.find("\n  " + std::string(row.keys)), std::string::npos) << row.keys;
    EXPECT_NE(joined.find(row.text), std::string::npos) << row.text;
  }
  std::istringstream lines(help);
  // Length is counted in bytes, and exactly 80 still passes.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// The --from row's range ends where the show does.
TEST(Options, FromRowNamesTheShowsEnd) {
  int found = 0;
  for (const OptionRow& row : optionRows()) {
    // rfind from position 0 tests for a prefix only. The space after --from keeps out a longer
    // option that begins the same way.
    if (std::string(row.usage).rfind("--from ", 0) != 0) continue;
    ++found;
    // The closing bracket is part of the search, so a longer number starting with the same digits
    // does not match.
    EXPECT_NE(std::string(row.text).find("0 to " + std::to_string(kShowEndAfterMs) + ")"),
              std::string::npos)
        << row.text;
  }
  // Without this count the test would pass when no --from row exists, since the loop would check
  // nothing.
  EXPECT_EQ(found, 1);
}

// The arguments of a manual page request line: words, or "quoted words".
std::vector<std::string> requestArguments(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    // A quote counts only at the start of a word. The argument then runs to the next quote, or to
    // the line's end if none follows, and keeps its spaces: a " b c" gives "a" and " b c".
    const bool quoted = line[at] == '"';
    const size_t start = quoted ? at + 1 : at;
    size_t end = line.find(quoted ? '"' : ' ', start);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    // Steps over the closing quote or space. After the last word this can land one past the line's
    // size, which ends the loop.
    at = end + 1;
  }
  return words;
}

// A manual page's text as it reads: comments dropped; the font requests' arguments joined
// (with spaces for .B and .I, without for the alternating ones such as .BR); other requests
// a break; the escapes for minus, times, fonts and zero width replaced.
std::string manualPageText(const std::string& source) {
  std::istringstream lines(source);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".\\\"", 0) == 0) continue;
    // The added space stands for the line break, so words on neighbouring source lines do not run
    // together.
    if (line.empty() || line[0] != '.') {
      out += line + ' ';
      continue;
    }
    const size_t space = line.find(' ');
    // Drops the leading dot. A request without arguments has no space, and npos then takes the
    // rest of the line.
    const std::string request = line.substr(1, space == std::string::npos ? space : space - 1);
    const std::vector<std::string> words = space == std::string::npos
                                               ? std::vector<std::string>{}
                                               : requestArguments(line.substr(space + 1));
    // Any two-character request not listed here counts as alternating fonts. A layout request
    // newly used in the page must be added, or its arguments would be read as prose. The arguments
    // of the listed ones, section headings included, are left out.
    const bool alternating = request.size() == 2 && request != "TP" && request != "PP" &&
                             request != "IP" && request != "RS" && request != "RE" &&
                             request != "SH" && request != "TH" && request != "nf" &&
                             request != "fi" && request != "br";
    const bool font = request == "B" || request == "I";
    // Arguments "a" and "b" come out as "a b" after .B but as "ab" after .BR.
    for (size_t n = 0; n < words.size() && (font || alternating); ++n)
      out += words[n] + (font && n + 1 < words.size() ? " " : "");
    out += ' ';
  }
  const std::pair<const char*, const char*> escapes[] = {{"\\-", "-"}, {"\\(mu", "x"},
                                                         {"\\fI", ""}, {"\\fB", ""},
                                                         {"\\fP", ""}, {"\\fR", ""},
                                                         {"\\&", ""}};
  // The search resumes where the replacement was made. It ends because each replacement removes a
  // backslash and puts none back.
  for (const auto& [escape, text] : escapes)
    for (size_t at = out.find(escape); at != std::string::npos; at = out.find(escape, at))
      out.replace(at, std::string(escape).size(), text);
  return out;
}

// A document's words, to look a row up in: code marks (`) dropped, every run of white
// space one space, lower case.
std::string searchable(std::string text) {
  std::string out;
  for (char c : text) {
    // Dropped before the space test and without leaving a gap, so `--loop`, with its marks, reads
    // as --loop next to its punctuation.
    if (c == '`') continue;
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    // White space at the start is dropped, while a single space may remain at the end. The cast to
    // unsigned char is needed because isspace is undefined for negative values, which bytes of
    // UTF-8 text can be.
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Changes case only; unlike searchable it leaves spaces as they are, so a row's text must already
// be single-spaced to be found.
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The names in a row's usage or keys: the options (words starting with -) or the keys
// (the parts between ", ").
std::vector<std::string> optionNames(const std::string& usage) {
  std::vector<std::string> names;
  std::istringstream words(usage);
  for (std::string word; words >> word;) {
    while (!word.empty() && (word.front() == '[')) word.erase(0, 1);
    while (!word.empty() && (word.back() == ']' || word.back() == ',')) word.pop_back();
    // Placeholders lack the leading dash and a lone "-" is too short, so a usage such as "[--fps
    // N]" gives just "--fps".
    if (word.size() > 1 && word[0] == '-') names.push_back(word);
  }
  return names;
}

std::vector<std::string> keyNames(const std::string& keys) {
  std::vector<std::string> names;
  for (size_t at = 0; at <= keys.size();) {
    // With no further ", " find returns npos and min turns it into the string's end. For "Page Up,
    // Page Down" the ends are 7 and 18, and the next start, 20, is past the size and stops the
    // loop.
    const size_t end = std::min(keys.find(", ", at), keys.size());
    names.push_back(keys.substr(at, end - at));
    at = end + 2;
  }
  return names;
}

// README.md, the manual page and the Windows README.txt each name every option and key of
// the tables and carry each row's text, word for word (case and line breaks aside).
TEST(Options, EveryDocumentCarriesEveryRow) {
  const struct {
    const char* path;  // in the source tree
    bool manualPage;
  } documents[] = {{"README.md", false},
                   {"docs/quartzmoth.6.in", true},
                   {"packaging/windows/README.txt", false}};
  for (const auto& document : documents) {
    SCOPED_TRACE(document.path);
    // The documents are read from the source tree when the test runs, so that tree must still be
    // in place then.
    std::ifstream file(std::string(QUARTZMOTH_SOURCE_DIR) + "/" + document.path);
    ASSERT_TRUE(file) << document.path;
    const std::string source{std::istreambuf_iterator<char>(file), {}};
    // The manual page goes through manualPageText first, because its requests are recognised at
    // the start of a line and searchable removes the line breaks.
    const std::string text = searchable(document.manualPage ? manualPageText(source) : source);
    for (const OptionRow& row : optionRows()) {
      // Option names are looked up without lowering their case, unlike texts and keys. The
      // document's text is all lower case by now, so an option with a capital letter would not be
      // found.
      for (const std::string& name : optionNames(row.usage))
        EXPECT_NE(text.find(name), std::string::npos) << "lacks the option " << name;
      EXPECT_NE(text.find(lowerCase(row.text)), std::string::npos)
          << "lacks the text of " << row.usage << ": " << row.text;
    }
    for (const KeyRow& row : keyRows()) {
      for (const std::string& name : keyNames(row.keys))
        EXPECT_NE(text.find(lowerCase(name)), std::string::npos) << "lacks the key " << name;
      EXPECT_NE(text.find(lowerCase(row.text)), std::string::npos)
          << "lacks the text of " << row.keys << ": " << row.text;
    }
  }
}

}  // namespace
