// The offline driver: the show rendered on the virtual clock at a fixed frame rate, with no
// display on screen and no sound card, so every run is the same.
//
//   runOffline(options)   --trace, --shot, --record or --soundtrack; returns the exit code:
//                         0, 1 on failure (nothing of a failed write is left behind), or
//                         128 + the signal's number after Ctrl-C or SIGTERM (partial output
//                         removed, ffmpeg ended). Before any work it catches the stop
//                         signals, refuses a target the run could never write and, for a
//                         video, ignores broken pipes (ffmpeg stopping early fails a write
//                         instead of ending the program); then it opens the offline show
//                         (hidden window, no sound device, virtual clock at 0) and runs the
//                         mode (modes.h).
#pragma once
#include <cstdint>
#include <string>

enum class OfflineMode { Record, Shot, Trace, Soundtrack };

// What --record writes, chosen by the path: a folder ending in '/', or the file's extension
// in any case.
enum class RecordFormat { Frames, Mp4, Mkv };

// What an offline run is asked to do, as the command line gave it.
struct OfflineOptions {
  OfflineMode mode = OfflineMode::Trace;
  int fps = 60;      // frames a second of demo time, 1..1000
  std::string path;  // --record FILE, --shot MS FILE, --soundtrack FILE
  RecordFormat recordFormat = RecordFormat::Frames;  // --record
  uint32_t shotMs = 0;                               // --shot MS
  bool hasUntil = false;                             // --until MS given
  uint32_t untilMs = 0;  // --trace stops after the first frame past this
};

int runOffline(const OfflineOptions& options);
