// What an offline run is asked to do: the plain record the command line fills (shell/main.cpp)
// and runOffline (offline.h) and the modes (modes.h) read.
#pragma once
#include <cstdint>
#include <string>

#include "platform/show_size.h"

enum class OfflineMode { Record, Shot, Trace, Soundtrack };

// What --record writes, chosen by the path: a folder ending in '/', or the file's extension
// in any case.
enum class RecordFormat { Frames, Mp4, Mkv };

// What --soundtrack writes, chosen by the file's extension in any case: WAV itself, the rest
// through ffmpeg.
enum class SoundtrackFormat { Wav, Flac, Ogg, Opus, Mp3 };

// What an offline run is asked to do, as the command line gave it.
struct OfflineOptions {
  OfflineMode mode = OfflineMode::Trace;
  int fps = 60;      // frames a second of demo time, 1..1000
  std::string path;  // --record FILE, --shot MS FILE, --soundtrack FILE
  RecordFormat recordFormat = RecordFormat::Frames;           // --record
  SoundtrackFormat soundtrackFormat = SoundtrackFormat::Wav;  // --soundtrack
  uint32_t shotMs = 0;                                        // --shot MS
  bool hasUntil = false;                                      // --until MS given
  uint32_t untilMs = 0;    // --trace stops after the first frame past this
  int width = kShowWidth;  // --size: the show's output in pixels (--shot, --record)
  int height = kShowHeight;
  int aa = 1;  // --aa: N x N samples a pixel, 1, 2 or 4
};
