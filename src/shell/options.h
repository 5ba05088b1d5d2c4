// The command line.
//
//   parseOptions(argc, argv, options, error)  fills options from the arguments; false with a
//                                             one-line error naming the bad argument:
//                                             also a --record path that is neither a
//                                             folder nor .mp4 / .mkv, a --shot time past
//                                             the show's last frame at the frame rate, and
//                                             --window, --no-vsync, --from or --loop with
//                                             anything but live play.
//   usageText()                               the --help text, made from the two tables
//                                             below: each option row with its text
//                                             wrapped to 80 columns, then the keys.
//   optionRows(), keyRows()                   the tables of options and of keys: the one
//                                             text of each that --help prints and that
//                                             README.md, the manual page and the Windows
//                                             README.txt must each contain (a test holds
//                                             them to it). A new option is one more row.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "offline/offline.h"

enum class RunMode { Live, Record, Shot, Trace, Soundtrack, Help, Version };

struct Options {
  RunMode mode = RunMode::Live;
  bool windowed = false;  // --window
  bool vsync = true;      // --no-vsync clears it
  bool loop = false;      // --loop: the show again and again until Escape
  bool hasFrom = false;   // --from MS given
  uint32_t fromMs = 0;    // --from: live play starts at this demo time, 0..kShowEndAfterMs
  int fps = 60;           // --fps N, offline frame rate (also --from's fast-forward)
  std::string path;       // --record FILE, --shot MS FILE, --soundtrack FILE
  RecordFormat recordFormat = RecordFormat::Frames;  // --record
  uint32_t shotMs = 0;                               // --shot MS
  bool hasUntil = false;                             // --until MS given
  uint32_t untilMs = 0;  // --trace stops after the first frame past this
};

// One entry of --help.
struct OptionRow {
  const char* usage;  // as typed, the option first: "--from MS [--fps N]"; "(no option)"
  const char* text;   // what it does, one sentence without a final stop; "" for nothing more
};

// Keys while the show plays.
struct KeyRow {
  const char* keys;  // one key, or several alike separated by ", ": "Left, Right"
  const char* text;  // what they do, one sentence without a final stop
};

bool parseOptions(int argc, char** argv, Options& options, std::string& error);
const char* usageText();
std::span<const OptionRow> optionRows();
std::span<const KeyRow> keyRows();
