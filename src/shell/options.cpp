/*
 * Turns the command line into one checked Options record, or into the first error met.
 * parseOptions lets parseScreenSaverArguments take the leading slash arguments, then matches each
 * remaining word against the table from optionRows and hands the words after it to that row's
 * parse function. Those functions check their own words and store the result; the mode options
 * share setMode, which reads Live as no mode chosen yet. checkCombinations runs last, once the
 * order of the options no longer matters. A failure returns at once and leaves options partly
 * filled, so the record means something only after true.
 */
#include "shell/options.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "director/frame_clock.h"
#include "director/timeline.h"
#include "platform/files.h"

namespace {

// A number in [low, high] written in plain decimal digits, nothing else: no sign, no spaces
// (strtoll would take both). Stops adding digits once past high, so no length overflows.
bool parseNumber(const char* text, long long low, long long high, long long& value) {
  // A missing word arrives as nullptr and an empty one as "", and both are refused here, so most
  // callers pass their words on unchecked.
  if (text == nullptr || *text == '\0') return false;
  value = 0;
  for (const char* digit = text; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return false;
    // With high 100, "1000" runs 1, 10, 100, 1000 and then stops growing, which is enough for the
    // last line to refuse it. Later characters are still checked to be digits. The value can pass
    // high by one digit at most, so high must leave room for that in a long long. Leading zeros
    // are accepted: "007" is 7.
    if (value <= high) value = value * 10 + (*digit - '0');
  }
  return value >= low && value <= high;
}

// A demo time within [0, high] ms: MS in plain decimal digits, or M:SS or M:SS.mmm
// (minutes in digits, two digits of seconds below 60, one to three digits of its fraction),
// nothing else.
bool parseTime(const char* text, long long high, long long& ms) {
  if (text == nullptr) return false;
  const std::string time = text;
  const size_t colon = time.find(':');
  // Without a colon the whole text is milliseconds, so "5.5" is refused: a fraction is read only
  // after M:SS.
  if (colon == std::string::npos) return parseNumber(text, 0, high, ms);
  // The search starts at the colon, so a dot before it stays in the minutes, where parseNumber
  // refuses it.
  const size_t dot = time.find('.', colon);
  const std::string seconds =
      time.substr(colon + 1, dot == std::string::npos ? dot : dot - colon - 1);
  const std::string fraction = dot == std::string::npos ? "" : time.substr(dot + 1);
  long long minutes = 0, whole = 0, part = 0;
  // Bounding the minutes by high / 60000 keeps the sum below small: a high of 158000 allows 2
  // minutes at most. The size test refuses "1:5", and an empty minutes part, as in ":30", fails in
  // parseNumber.
  if (!parseNumber(time.substr(0, colon).c_str(), 0, high / 60000, minutes) ||
      seconds.size() != 2 || !parseNumber(seconds.c_str(), 0, 59, whole))
    return false;
  // A dot must be followed by digits, so "1:05." is refused rather than read as 1:05.
  if (dot != std::string::npos &&
      (fraction.empty() || fraction.size() > 3 || !parseNumber(fraction.c_str(), 0, 999, part)))
    return false;
  // Scales a short fraction to milliseconds: ".5" is read as 5 and becomes 500, ".05" becomes 50.
  // "1:05.5" is then 60000 + 5000 + 500 = 65500.
  for (size_t digits = fraction.size(); digits < 3; ++digits) part *= 10;
  ms = minutes * 60000 + whole * 1000 + part;
  // The minutes bound alone still lets through times in the last minute that are too late: with
  // high 158000, "2:38" is 158000 and passes, "2:39" is 159000 and fails. By then ms has been
  // written, so callers must not use it after false.
  return ms <= high;
}

// "WxH" with W and H even and within kSmallestSize .. kLargestSize, nothing else.
bool parseSize(const char* text, int& width, int& height) {
  if (text == nullptr) return false;
  const std::string size = text;
  // Splits at the first lower-case x. In "800x600x2" the rest, "600x2", goes to the height and is
  // refused as no number.
  const size_t x = size.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos ||
      !parseNumber(size.substr(0, x).c_str(), kSmallestSize[0], kLargestSize[0], w) ||
      !parseNumber(size.substr(x + 1).c_str(), kSmallestSize[1], kLargestSize[1], h) ||
      w % 2 != 0 || h % 2 != 0)
    return false;
  // Written only after every check has passed, so a refused size leaves the caller's width and
  // height as they were.
  width = int(w);
  height = int(h);
  return true;
}

// "320x240 to 7680x4320": the sizes --size takes.
std::string sizeRange() {
  // Built from the constants the parser checks against, and used by both the error and the help
  // text, so the three can't disagree.
  return std::to_string(kSmallestSize[0]) + "x" + std::to_string(kSmallestSize[1]) + " to " +
         std::to_string(kLargestSize[0]) + "x" + std::to_string(kLargestSize[1]);
}

// Whether path's file name ends in extension (".png"), in any case.
bool hasExtension(const std::string& path, const char* extension) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "out.d/show" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  // Compares from the last dot to the end, so extension must include its dot, and "show.png.mp4"
  // counts as .mp4 only.
  return strcasecmp(path.c_str() + dot, extension) == 0;
}

// The format a --record path asks for; false for an extension nothing here writes.
bool recordFormatOf(const std::string& path, RecordFormat& format) {
  // back() needs a non-empty path. The slash is tested before the extensions, so "show.mp4/" is a
  // folder of frames.
  if (path.back() == '/') {
    format = RecordFormat::Frames;
    return true;
  }
  if (hasExtension(path, ".mp4")) {
    format = RecordFormat::Mp4;
    return true;
  }
  if (hasExtension(path, ".mkv")) {
    format = RecordFormat::Mkv;
    return true;
  }
  return false;
}

// The format a --soundtrack path asks for; false for an extension nothing here writes.
bool soundtrackFormatOf(const std::string& path, SoundtrackFormat& format) {
  static const struct {
    const char* extension;
    SoundtrackFormat format;
  } formats[] = {
      {".wav", SoundtrackFormat::Wav}, {".flac", SoundtrackFormat::Flac},
      {".ogg", SoundtrackFormat::Ogg}, {".opus", SoundtrackFormat::Opus},
      {".mp3", SoundtrackFormat::Mp3},
  };
  for (const auto& entry : formats) {
    if (!hasExtension(path, entry.extension)) continue;
    format = entry.format;
    return true;
  }
  return false;
}

// The run's mode, once: a second mode option conflicts with the first. The offline modes
// name the offline run's mode too.
bool setMode(Options& options, RunMode mode, const char* name, std::string& error) {
  // Live doubles as the mark for no mode yet. Two names for one mode conflict as well: "--help -h"
  // passes the repeat check in parseOptions, since they are two rows, and is refused here.
  if (options.mode != RunMode::Live) {
    error = std::string("conflicting option: ") + name;
    return false;
  }
  options.mode = mode;
  switch (mode) {
    case RunMode::Record: options.offline.mode = OfflineMode::Record; break;
    case RunMode::Shot: options.offline.mode = OfflineMode::Shot; break;
    case RunMode::Soundtrack: options.offline.mode = OfflineMode::Soundtrack; break;
    // Help and Version land here along with Trace; for them options.mode is what tells the run
    // apart.
    default: options.offline.mode = OfflineMode::Trace; break;
  }
  return true;
}

// The parse functions of the rows, in the table's order (OptionRow::parse).

bool parseWindow(const char*, const char* const*, Options& options, std::string&) {
  options.windowed = true;
  return true;
}

// Needs no has flag of its own: vsync starts true, so false is what checkCombinations takes as the
// option having been given.
bool parseNoVsync(const char*, const char* const*, Options& options, std::string&) {
  options.vsync = false;
  return true;
}

bool parseFrom(const char*, const char* const* words, Options& options, std::string& error) {
  long long value = 0;
  if (!parseTime(words[0], kShowEndAfterMs, value)) {  // up to the show's last moment
    error = "--from needs a demo time, MS or M:SS[.mmm], from 0 to " +
            std::to_string(kShowEndAfterMs);
    return false;
  }
  // Kept apart from the time because 0 is a valid one: "--from 0" still counts as given, for the
  // live-only check and for allowing --fps.
  options.hasFrom = true;
  options.fromMs = uint32_t(value);
  return true;
}

bool parseScreensaver(const char*, const char* const*, Options& options, std::string&) {
  options.screensaver = true;
  return true;
}

bool parseLoop(const char*, const char* const*, Options& options, std::string&) {
  options.loop = true;
  return true;
}

// --record FILE and --soundtrack FILE: the mode and its output path.
bool parseOutput(const char* name, const char* const* words, Options& options,
                 std::string& error) {
  // Two rows of the table share this function, and the name they pass is what tells them apart.
  const bool record = std::strcmp(name, "--record") == 0;
  // The mode comes first, so a second mode option is reported as a conflict even when its path is
  // missing or wrong too.
  if (!setMode(options, record ? RunMode::Record : RunMode::Soundtrack, name, error))
    return false;
  if (words[0] == nullptr || words[0][0] == '\0') {
    error = std::string(name) + " needs an output path";
    return false;
  }
  options.offline.path = programPath(words[0]);
  // The format is read from the path programPath returned, so a folder is recognised only if its
  // final slash is still there.
  if (record && !recordFormatOf(options.offline.path, options.offline.recordFormat)) {
    error = "--record writes .mp4, .mkv or a folder ending in /, not " + options.offline.path;
    return false;
  }
  if (!record && !soundtrackFormatOf(options.offline.path, options.offline.soundtrackFormat)) {
    error = "--soundtrack writes .wav, .flac, .ogg, .opus or .mp3, not " + options.offline.path;
    return false;
  }
  return true;
}

bool parseShot(const char* name, const char* const* words, Options& options, std::string& error) {
  if (!setMode(options, RunMode::Shot, name, error)) return false;
  long long value = 0;
  // The limit is only what the uint32_t shotMs can hold. The real one, the show's last frame,
  // depends on a frame rate that may come later on the command line, so checkCombinations tests
  // it.
  if (!parseTime(words[0], 0xFFFFFFFFll, value)) {
    error = "--shot needs a demo time, MS or M:SS[.mmm], then FILE.png";
    return false;
  }
  options.offline.shotMs = uint32_t(value);
  if (words[1] == nullptr || words[1][0] == '\0') {
    error = "--shot needs an output FILE.png after the time";
    return false;
  }
  options.offline.path = programPath(words[1]);
  if (!hasExtension(options.offline.path, ".png")) {
    error = "--shot writes a .png file, not " + options.offline.path;
    return false;
  }
  return true;
}

bool parseSizeOption(const char*, const char* const* words, Options& options, std::string& error) {
  // parseSize writes straight into the offline record, which is fine because it changes nothing
  // when it fails.
  if (!parseSize(words[0], options.offline.width, options.offline.height)) {
    error = "--size needs WxH, W and H even, from " + sizeRange();
    return false;
  }
  options.hasSize = true;
  return true;
}

bool parseAa(const char*, const char* const* words, Options& options, std::string& error) {
  long long value = 0;
  // The range lets 3 through, so it is excluded by name.
  if (!parseNumber(words[0], 1, 4, value) || value == 3) {
    error = "--aa needs 1, 2 or 4";
    return false;
  }
  options.offline.aa = int(value);
  options.hasAa = true;
  return true;
}

bool parseVolume(const char*, const char* const* words, Options& options, std::string& error) {
  long long value = 0;
  if (!parseNumber(words[0], 0, 100, value)) {
    error = "--volume needs a percentage from 0 to 100";
    return false;
  }
  options.volumePercent = int(value);
  options.hasVolume = true;
  return true;
}

bool parseTrace(const char* name, const char* const*, Options& options, std::string& error) {
  return setMode(options, RunMode::Trace, name, error);
}

bool parseHelp(const char* name, const char* const*, Options& options, std::string& error) {
  return setMode(options, RunMode::Help, name, error);
}

bool parseVersion(const char* name, const char* const*, Options& options, std::string& error) {
  return setMode(options, RunMode::Version, name, error);
}

bool parseFps(const char*, const char* const* words, Options& options, std::string& error) {
  long long value = 0;
  if (!parseNumber(words[0], 1, 1000, value)) {
    error = "--fps needs a frame rate from 1 to 1000";
    return false;
  }
  options.offline.fps = int(value);
  options.hasFps = true;
  return true;
}

bool parsePace(const char*, const char* const* words, Options& options, std::string& error) {
  // A std::string can't be built from nullptr, so a missing word becomes "" and fails the test
  // below like any other wrong one. The words are compared as text: "060" is refused.
  const std::string pace = words[0] != nullptr ? words[0] : "";
  if (pace != "60" && pace != "frames") {
    error = "--pace needs 60 or frames";
    return false;
  }
  options.pace = pace == "60" ? Pace::Ticks : Pace::Frames;
  options.hasPace = true;
  return true;
}

bool parseUntil(const char*, const char* const* words, Options& options, std::string& error) {
  long long value = 0;
  // Limited only by what untilMs can hold, not by the length of the show.
  if (!parseTime(words[0], 0xFFFFFFFFll, value)) {
    error = "--until needs a demo time, MS or M:SS[.mmm]";
    return false;
  }
  options.offline.hasUntil = true;
  options.offline.untilMs = uint32_t(value);
  return true;
}

// The checks between options, once every option is read.
bool checkCombinations(const Options& options, std::string& error) {
  // Live play has a use for --fps only while it is brought forward to the --from time; without
  // --from, the option is refused in live play.
  const bool fastForward = options.mode == RunMode::Live && options.hasFrom;
  if (options.hasFps && options.mode != RunMode::Record && options.mode != RunMode::Shot &&
      options.mode != RunMode::Trace && !fastForward) {
    error = "--fps goes with --record, --shot, --trace or --from";
    return false;
  }
  // Picks the first of these that was given, so the error names one option even when several are
  // wrong. A leading /s or /p sets screensaver too, so "/s --trace" is refused under the name
  // --screensaver.
  const char* liveOnly = options.hasFrom       ? "--from"
                         : options.loop        ? "--loop"
                         : options.windowed    ? "--window"
                         : !options.vsync      ? "--no-vsync"
                         : options.hasVolume   ? "--volume"
                         : options.screensaver ? "--screensaver"
                                               : nullptr;
  if (liveOnly != nullptr && options.mode != RunMode::Live) {
    error = std::string(liveOnly) + " goes with live play only";
    return false;
  }
  // Both are known to be in live play by now, since the check above has returned for every other
  // mode.
  if (options.screensaver && options.windowed) {
    error = "--screensaver plays fullscreen, not with --window";
    return false;
  }
  // Tests the has flags rather than the values, because width, height and aa hold defaults that
  // must not count as given.
  const char* sized = options.hasSize ? "--size" : options.hasAa ? "--aa" : nullptr;
  if (sized != nullptr && options.mode != RunMode::Live && options.mode != RunMode::Shot &&
      options.mode != RunMode::Record) {
    error = std::string(sized) + " goes with live play, --shot or --record";
    return false;
  }
  if (options.hasPace && options.mode == RunMode::Soundtrack) {
    error = "--pace goes with live play, --record, --shot or --trace";
    return false;
  }
  if (options.offline.hasUntil && options.mode != RunMode::Trace) {
    error = "--until goes with --trace";
    return false;
  }
  // Holds the default rate when --fps was not given, so the shot's limit is checked either way.
  const int fps = options.offline.fps;
  if (options.mode == RunMode::Shot && options.offline.shotMs > lastOfflineFrameTime(fps)) {
    error = "--shot " + std::to_string(options.offline.shotMs) +
            " is past the show's last frame, at " + std::to_string(lastOfflineFrameTime(fps)) +
            " ms at " + std::to_string(fps) + " frames a second";
    return false;
  }
  return true;
}

}  // namespace

// The rows hold bare pointers and the returned span points at them, so the table and sizeText are
// static: both are built on the first call and stay valid to the end of the program. sizeText must
// come before rows, which takes its c_str().
std::span<const OptionRow> optionRows() {
  // The --size row's range is kSmallestSize .. kLargestSize.
  static const std::string sizeText =
      "draw the show at W x H pixels (W and H even, " + sizeRange() +
      "), its 4:3 picture as large as fits, black around it: live instead of the window's "
      "own pixels, offline instead of 800x600; a 4K video to upload: quartzmoth --record "
      "show.mp4 --size 3840x2160";
  // In --help order. The --from row's range ends at kShowEndAfterMs (a test checks it).
  static const OptionRow rows[] = {
      // name, words, after the name in --help, --help's text, parse
      {"(no option)", 0, "", "play the show fullscreen; Escape ends it", nullptr},
      {"--window", 0, "", "play it in a resizable window", parseWindow},
      {"--no-vsync", 0, "", "swap without waiting for the display", parseNoVsync},
      {"--from", 1, " MS [--fps N]",
       "start live play at demo time MS (0 to 158000): the show is brought to MS as a run at "
       "N frames a second leaves it, the window hidden, then goes on live",
       parseFrom},
      {"--loop", 0, "",
       "play the show again and again until Escape, each time afresh; with --from, the first "
       "time from MS",
       parseLoop},
      {"--record", 1, " FILE [--fps N]",
       "render the whole show offline: .mp4 (H.264 + AAC), .mkv (FFV1 + FLAC), or a folder "
       "ending in / for numbered PNG frames and soundtrack.wav",
       parseOutput},
      {"--shot", 2, " MS FILE.png [--fps N]", "the frame on screen at demo time MS", parseShot},
      {"--size", 1, " WxH", sizeText.c_str(), parseSizeOption},
      {"--aa", 1, " N",
       "anti-aliasing: each pixel drawn from N x N samples (1, 2 or 4), for smooth edges; live "
       "2 by default (1 on a software renderer), offline 1; a sharp fullscreen show: "
       "quartzmoth --aa 4",
       parseAa},
      {"--screensaver", 0, "",
       "play the show as a screen saver: fullscreen, again and again, silent unless --volume "
       "is given; any key, click or move of the pointer by more than a few pixels ends it",
       parseScreensaver},
      {"--volume", 1, " PERCENT",
       "the music's volume at start, 0 to 100 (default 100), as the volume keys change it; "
       "recordings and --soundtrack are never changed by it",
       parseVolume},
      {"--trace", 0, " [--fps N] [--until MS]", "one line per frame of the director's state",
       parseTrace},
      {"--pace", 1, " 60|frames",
       "how flashes, caption slides and the ghost echo move: 60 (the default), 60 steps a "
       "second of the show whatever the frame rate, drawn in between on faster displays, so "
       "--fps and the display change only how often the show is drawn; frames, a step a "
       "frame at most, as the show first ran, their speed the frame rate",
       parsePace},
      {"--soundtrack", 1, " FILE",
       "the soundtrack as the show plays it: .wav, or through ffmpeg .flac, .ogg, .opus or .mp3",
       parseOutput},
      {"--help", 0, ", --version", "", parseHelp},
      {"--version", 0, "", nullptr, parseVersion},  // on --help's line
      {"-h", 0, "", nullptr, parseHelp},            // --help
      {"--fps", 1, " N", nullptr, parseFps},        // on the lines of the modes it goes with
      {"--until", 1, " MS", nullptr, parseUntil},   // on --trace's line
  };
  return rows;
}

// The arguments Windows gives a screen saver, when argv holds them: how many it took (0 for
// none of them); -1 with error for a preview window that is no number.
int parseScreenSaverArguments(int argc, char** argv, Options& options, std::string& error) {
  const std::string program = argc > 0 ? argv[0] : "";
  // The length test keeps size() - 4 from wrapping around on a short name, and asks for at least
  // one character before the extension.
  if (argc == 1 && program.size() > 4 &&
      strcasecmp(program.c_str() + program.size() - 4, ".scr") == 0) {
    options.mode = RunMode::Settings;
    return 0;
  }
  // Returning 0 doesn't accept the argument: parseOptions then reads it as an ordinary option, and
  // a form not known here ends as "unknown argument".
  if (argc < 2 || argv[1][0] != '/' || argv[1][1] == '\0') return 0;
  // Setting this bit turns an ASCII capital into its small letter: 'S' is 0x53 and becomes 0x73,
  // 's'.
  const char form = char(argv[1][1] | 0x20);  // in any case
  const char* rest = argv[1] + 2;
  if (form == 's' && *rest == '\0') {
    options.screensaver = true;
    return 1;
  }
  if (form == 'c' && (*rest == '\0' || *rest == ':')) {
    options.mode = RunMode::Settings;
    return argc - 1;  // the window Windows names is of no use: there are no settings
  }
  if (form != 'p' || (*rest != '\0' && *rest != ':')) return 0;
  // "/p:N" carries the number in the same argument, "/p N" in the next one. With neither, window
  // is nullptr or empty and parseNumber refuses it.
  const char* window = *rest == ':' ? rest + 1 : argc > 2 ? argv[2] : nullptr;
  long long value = 0;
  // Starts at 1 because previewWindow 0 stands for no preview.
  if (!parseNumber(window, 1, 0x7FFFFFFFFFFFll, value)) {
    error = std::string(argv[1]) + " needs the number of the preview window";
    return -1;
  }
  options.screensaver = true;
  options.previewWindow = uintptr_t(value);
  // The count must match the form read above, or the loop in parseOptions would take the window's
  // number for an option or skip a real one.
  return *rest == ':' ? 1 : 2;
}

// Every option is taken once: a second one, whatever it says, is refused rather than left
// to override the first unseen.
bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
  const std::span<const OptionRow> rows = optionRows();
  std::vector<bool> given(rows.size(), false);
  const int taken = parseScreenSaverArguments(argc, argv, options, error);
  if (taken < 0) return false;
  for (int i = 1 + taken; i < argc; ++i) {
    const OptionRow* row = nullptr;
    // Names must match whole and in case, so "--fps=30" is unknown. Skipping rows without a parse
    // function keeps "(no option)" from being taken if someone types it.
    for (const OptionRow& candidate : rows)
      if (candidate.parse != nullptr && std::strcmp(argv[i], candidate.name) == 0)
        row = &candidate;
    if (row == nullptr) {
      error = std::string("unknown argument: ") + argv[i];
      return false;
    }
    // The row's distance from the start of the table is its index in given, which has one entry
    // per row.
    if (given[size_t(row - rows.data())]) {
      error = std::string("repeated option: ") + row->name;
      return false;
    }
    given[size_t(row - rows.data())] = true;
    const char* words[kMostWords] = {};
    // Words past the end of argv become nullptr, and the parse function reports them: "--shot
    // 5000" alone gives it "5000" and nullptr. Words are taken as they stand, even if they look
    // like options, so "--from --loop" fails as a bad time. A row's words must not exceed
    // kMostWords, the size of this array.
    for (int n = 0; n < row->words; ++n) words[n] = i + 1 + n < argc ? argv[i + 1 + n] : nullptr;
    if (!row->parse(row->name, words, options, error)) return false;
    // Skips the words just read; the loop's own step passes the name. For "--shot 5000 a.png --fps
    // 30", i goes from 1 to 3 here and then to 4, at --fps.
    i += row->words;
  }
  return checkCombinations(options, error);
}
