/*
 * Turns the command line into an Options value and builds the --help text from two tables.
 * parseOptions walks the arguments once, and each branch checks its own values through
 * parseNumber, setMode or recordFormatOf. Rules that join several options wait until the walk is
 * over, since options may come in any order. On false, fields set by earlier arguments keep their
 * values, so the caller should use only the error. usageText lays out the rows of optionRows and
 * keyRows through appendHelpRow.
 */
#include "shell/options.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "director/frame_clock.h"
#include "director/timeline.h"
#include "platform/files.h"

namespace {

// A whole decimal number in [low, high], nothing else.
bool parseNumber(const char* text, long long low, long long high, long long& value) {
  // Empty text has to be refused here: strtoll would give 0 with end on the final '\0', which
  // looks like a good number.
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  // strtoll reports overflow only through errno and never clears it, so an old error would
  // otherwise reject a good number. "12x" fails because end stops at the x, "abc" because end
  // never moves.
  errno = 0;
  value = std::strtoll(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// Live doubles as "no mode chosen yet", so a second mode option is refused even when it repeats
// the first, as in "--trace --trace".
bool setMode(Options& options, RunMode mode, const char* arg, std::string& error) {
  if (options.mode != RunMode::Live) {
    error = std::string("conflicting option: ") + arg;
    return false;
  }
  options.mode = mode;
  return true;
}

// The format a --record path asks for; false for an extension nothing here writes.
bool recordFormatOf(const std::string& path, RecordFormat& format) {
  // Needs a path that isn't empty; parseOptions refuses an empty argument before it gets here. The
  // slash is tested first, so "out.mp4/" is a folder of frames.
  if (path.back() == '/') {
    format = RecordFormat::Frames;
    return true;
  }
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "takes.v2/show" has no extension and is
  // refused.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const char* extension = path.c_str() + dot;
  if (strcasecmp(extension, ".mp4") == 0) {
    format = RecordFormat::Mp4;
    return true;
  }
  if (strcasecmp(extension, ".mkv") == 0) {
    format = RecordFormat::Mkv;
    return true;
  }
  return false;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
  bool hasFps = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Null after the last argument. parseNumber refuses null, so the branches for numbers need no
    // test of their own.
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    long long value = 0;
    if (std::strcmp(arg, "--window") == 0) {
      options.windowed = true;
    } else if (std::strcmp(arg, "--no-vsync") == 0) {
      options.vsync = false;
    } else if (std::strcmp(arg, "--loop") == 0) {
      options.loop = true;
    } else if (std::strcmp(arg, "--from") == 0) {
      if (!parseNumber(next, 0, kShowEndAfterMs, value)) {  // up to the show's last moment
        error = "--from needs a demo time in milliseconds from 0 to " +
                std::to_string(kShowEndAfterMs);
        return false;
      }
      options.hasFrom = true;
      options.fromMs = uint32_t(value);
      // Steps over the value just read, or the next round would report it as an unknown argument.
      ++i;
    } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      if (!setMode(options, RunMode::Help, arg, error)) return false;
    } else if (std::strcmp(arg, "--version") == 0) {
      if (!setMode(options, RunMode::Version, arg, error)) return false;
    } else if (std::strcmp(arg, "--fps") == 0) {
      if (!parseNumber(next, 1, 1000, value)) {
        error = "--fps needs a frame rate from 1 to 1000";
        return false;
      }
      options.fps = int(value);
      hasFps = true;
      ++i;
    } else if (std::strcmp(arg, "--until") == 0) {
      // The upper bound is the largest uint32_t, so the cast below loses nothing.
      if (!parseNumber(next, 0, 0xFFFFFFFFll, value)) {
        error = "--until needs a demo time in milliseconds";
        return false;
      }
      options.hasUntil = true;
      options.untilMs = uint32_t(value);
      ++i;
    } else if (std::strcmp(arg, "--trace") == 0) {
      if (!setMode(options, RunMode::Trace, arg, error)) return false;
    } else if (std::strcmp(arg, "--record") == 0 || std::strcmp(arg, "--soundtrack") == 0) {
      const bool record = std::strcmp(arg, "--record") == 0;
      if (!setMode(options, record ? RunMode::Record : RunMode::Soundtrack, arg, error))
        return false;
      if (next == nullptr || next[0] == '\0') {
        error = std::string(arg) + " needs an output path";
        return false;
      }
      options.path = programPath(next);
      // The format is judged on the path programPath returned, the same one that is stored for
      // writing.
      if (record && !recordFormatOf(options.path, options.recordFormat)) {
        error = "--record writes .mp4, .mkv or a folder ending in /, not " + options.path;
        return false;
      }
      ++i;
    } else if (std::strcmp(arg, "--shot") == 0) {
      if (!setMode(options, RunMode::Shot, arg, error)) return false;
      if (!parseNumber(next, 0, 0xFFFFFFFFll, value)) {
        error = "--shot needs a demo time in milliseconds, then FILE.png";
        return false;
      }
      options.shotMs = uint32_t(value);
      // --shot takes two values: the time at i + 1, already checked, and the file at i + 2. Both
      // are skipped together at the end of the branch.
      const char* file = i + 2 < argc ? argv[i + 2] : nullptr;
      if (file == nullptr || file[0] == '\0') {
        error = "--shot needs an output FILE.png after the time";
        return false;
      }
      options.path = programPath(file);
      i += 2;
    } else {
      error = std::string("unknown argument: ") + arg;
      return false;
    }
  }
  // With --from, live play first runs up to the moment at a fixed frame rate, so --fps has a
  // meaning there too.
  const bool fastForward = options.mode == RunMode::Live && options.hasFrom;
  // hasFps is tested rather than the value, so an explicit "--fps 60" is refused with plain live
  // play although it equals the default.
  if (hasFps && options.mode != RunMode::Record && options.mode != RunMode::Shot &&
      options.mode != RunMode::Trace && !fastForward) {
    error = "--fps goes with --record, --shot, --trace or --from";
    return false;
  }
  // Picks the first live option that differs from its default, in this order, to name in the
  // error. "--loop --window --trace" therefore complains about --loop.
  const char* liveOnly = options.hasFrom    ? "--from"
                         : options.loop     ? "--loop"
                         : options.windowed ? "--window"
                         : !options.vsync   ? "--no-vsync"
                                            : nullptr;
  if (liveOnly != nullptr && options.mode != RunMode::Live) {
    error = std::string(liveOnly) + " goes with live play only";
    return false;
  }
  if (options.hasUntil && options.mode != RunMode::Trace) {
    error = "--until goes with --trace";
    return false;
  }
  // Has to follow the loop: the last frame's time depends on the frame rate, and --fps may come
  // after --shot.
  if (options.mode == RunMode::Shot && options.shotMs > lastOfflineFrameTime(options.fps)) {
    error = "--shot " + std::to_string(options.shotMs) + " is past the show's last frame, at " +
            std::to_string(lastOfflineFrameTime(options.fps)) + " ms at " +
            std::to_string(options.fps) + " frames a second";
    return false;
  }
  return true;
}

// The table is static, so the returned span stays valid after the call. The same holds for
// keyRows.
std::span<const OptionRow> optionRows() {
  // In --help order. The --from row's range ends at kShowEndAfterMs (a test checks it).
  static const OptionRow rows[] = {
      {"(no option)", "play the show fullscreen; Escape ends it"},
      {"--window", "play it in a resizable window"},
      {"--no-vsync", "swap without waiting for the display"},
      {"--from MS [--fps N]",
       "start live play at demo time MS (0 to 158000): the show is brought to MS as a run at "
       "N frames a second leaves it, the window hidden, then goes on live"},
      {"--loop",
       "play the show again and again until Escape, each time afresh; with --from, the first "
       "time from MS"},
      {"--record FILE [--fps N]",
       "render the whole show offline: .mp4 (H.264 + AAC), .mkv (FFV1 + FLAC), or a folder "
       "ending in / for numbered PNG frames and soundtrack.wav"},
      {"--shot MS FILE.png [--fps N]", "the frame on screen at demo time MS"},
      {"--trace [--fps N] [--until MS]", "one line per frame of the director's state"},
      {"--soundtrack FILE.wav", "the soundtrack as the show plays it"},
      {"--help, --version", ""},
  };
  return rows;
}

// Printed by usageText in this order, below the options.
std::span<const KeyRow> keyRows() {
  static const KeyRow rows[] = {
      {"Escape", "ends the show"},
      {"Alt+Enter, F11", "switches between fullscreen and a window"},
      {"Left, Right", "seek 5 seconds back or on"},
      {"Page Down, Page Up", "seek 30 seconds back or on"},
      {"Home", "goes back to the start"},
      {"Space", "pauses and resumes picture and music"},
  };
  return rows;
}

namespace {

constexpr size_t kHelpTextColumn = 30;  // where the text of a row starts, characters
constexpr size_t kHelpWidth = 80;       // longest line of --help, characters

// "  usage" then text from kHelpTextColumn (or two spaces after a longer usage), wrapped
// between words so that no line passes kHelpWidth.
void appendHelpRow(std::string& out, const std::string& usage, const std::string& text) {
  // Two spaces at least part usage and text. "--loop" makes a line of 8 characters and gets 22
  // spaces, up to column 30; "--shot MS FILE.png [--fps N]" makes 30, so its text starts at column
  // 32.
  std::string line = "  " + usage;
  line += line.size() + 2 <= kHelpTextColumn ? std::string(kHelpTextColumn - line.size(), ' ')
                                             : std::string(2, ' ');
  // A line no longer than this holds no word yet, which keeps the first word beside its usage
  // however long it is.
  const size_t textStart = line.size();
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The extra 1 is the space before the word. On a line of 74 characters a word of 5 still fits,
    // giving 80, while one of 6 starts a new line.
    if (line.size() > textStart && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n";
      line = std::string(kHelpTextColumn, ' ');
    }
    // Adds a space between words only: a fresh continuation line is exactly kHelpTextColumn long,
    // and a first line without words already ends in a space.
    if (line.size() > kHelpTextColumn && line.back() != ' ') line += ' ';
    line += word;
    // Skips the space after the word. After the last word this is text.size() + 1, which ends the
    // loop.
    at = end + 1;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  // The trim above matters for a row with empty text, such as "--help, --version", whose line
  // would otherwise end in padding.
  out += line + "\n";
}

}  // namespace

const char* usageText() {
  // Built on the first call and kept for the rest of the run, so the pointer returned below stays
  // valid.
  static const std::string text = [] {
    std::string out = "usage: quartzmoth [option]\n";
    for (const OptionRow& row : optionRows()) appendHelpRow(out, row.usage, row.text);
    out += "Offline modes (--record, --shot, --trace, --soundtrack) use no display and no\n"
           "sound card; N defaults to 60 frames a second.\n"
           "Keys while the show plays:\n";
    for (const KeyRow& row : keyRows()) appendHelpRow(out, row.keys, row.text);
    out += "Every other key is ignored.\n";
    return out;
  }();
  return text.c_str();
}
