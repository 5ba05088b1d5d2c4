// The command line: one table of options, each row its name, the words it takes, its --help
// text and the function that reads those words into the Options record.
//
//   parseOptions(argc, argv, options, error)  fills options from the arguments, each looked
//                                             up in the table and handed its words; then the
//                                             checks between options. False with a one-line
//                                             error naming the bad argument: also any option
//                                             given twice ("repeated option: --fps"), a --record
//                                             path that is neither a folder nor .mp4 / .mkv,
//                                             a --soundtrack path not .wav, .flac, .ogg,
//                                             .opus or .mp3, a --shot path not .png,
//                                             a --shot time past the show's last frame at the
//                                             frame rate, --window, --no-vsync, --from,
//                                             --loop or --volume with anything but live
//                                             play, a --volume outside 0 .. 100,
//                                             --screensaver with --window or any but live
//                                             play, a --size
//                                             that is not even W x H from kSmallestSize to
//                                             kLargestSize, an --aa other than 1, 2 or 4,
//                                             --size or --aa with --trace or --soundtrack, a
//                                             --pace other than 60 or frames, and --pace with
//                                             --soundtrack.
//                                             First, the arguments Windows gives a screen
//                                             saver, in any case: /s plays it (as
//                                             --screensaver), /p N and /p:N play it in the
//                                             preview window N, /c and /c:N ask for its
//                                             settings (RunMode::Settings), and so does no
//                                             argument at all when the program's name ends
//                                             in .scr; options may follow /s and /p.
//   optionRows()                              the table, in --help order: every option the
//                                             parser takes and the one text of each that
//                                             --help prints (help.h) and that README.md, the
//                                             manual page and the Windows README.txt must
//                                             each contain (a test holds them to it). A new
//                                             option is one more row and, if it takes words,
//                                             one more parse function beside the others.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "offline/offline_options.h"
#include "platform/show_size.h"
#include "platform/tick_clock.h"

enum class RunMode { Live, Record, Shot, Trace, Soundtrack, Help, Version, Settings };

struct Options {
  RunMode mode = RunMode::Live;
  bool windowed = false;        // --window
  bool vsync = true;            // --no-vsync clears it
  bool loop = false;            // --loop: the show again and again until Escape
  bool hasFrom = false;         // --from MS given
  uint32_t fromMs = 0;          // --from: live play starts at this demo time, 0..kShowEndAfterMs
  bool hasFps = false;          // --fps N given
  bool hasSize = false;         // --size WxH given; else offline 800 x 600, live the window's
  bool hasAa = false;           // --aa N given; else offline 1, live by the renderer
  bool screensaver = false;     // --screensaver: fullscreen, looped, silent unless --volume
  uintptr_t previewWindow = 0;  // /p N: the screen saver in Windows' preview window N
  bool hasVolume = false;       // --volume PERCENT given
  int volumePercent = 100;      // --volume: the music's volume at start, 0..100
  bool hasPace = false;         // --pace given
  Pace pace = Pace::Ticks;      // --pace 60 (the default) or frames
  // The offline run's record, its mode set for the offline modes. Live play reads its frame
  // rate (--from's fast-forward, the seeks), size and samples too.
  OfflineOptions offline;
};

// The most arguments an option takes.
constexpr int kMostWords = 2;

// One option of the command line.
struct OptionRow {
  const char* name;   // as typed: "--from"; the row of no option: "(no option)", parse nullptr
  int words;          // how many arguments follow the name, 0..kMostWords
  const char* after;  // what --help shows after the name: " MS [--fps N]", ", --version"
  const char* text;   // --help's text, one sentence without a final stop; "" for nothing
                      // more; nullptr: no line of its own (an alias, or named in another's)
  // Reads the arguments into options: words[0 .. words-1], each nullptr where the command
  // line ended before it; false with a one-line error naming the option.
  bool (*parse)(const char* name, const char* const* words, Options& options, std::string& error);
};

bool parseOptions(int argc, char** argv, Options& options, std::string& error);
std::span<const OptionRow> optionRows();
