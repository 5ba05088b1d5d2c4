// The command line.
//
//   parseOptions(argc, argv, options, error)  fills options from the arguments; false with a
//                                             one-line error naming the bad argument:
//                                             also a --record path that is neither a
//                                             folder nor .mp4 / .mkv, a --shot time past
//                                             the show's last frame at the frame rate, and
//                                             --window, --no-vsync, --from or --loop with
//                                             anything but live play.
//   usageText()                               the --help text.
#pragma once
#include <cstdint>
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

bool parseOptions(int argc, char** argv, Options& options, std::string& error);
const char* usageText();
