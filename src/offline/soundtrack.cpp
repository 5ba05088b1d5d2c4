#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "director/director.h"
#include "director/frame_clock.h"
#include "offline/chapters.h"
#include "offline/modes.h"
#include "offline/output_file.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "sound/soundtrack.h"
#include "sound/wav_file.h"

namespace {

constexpr int kStopCheckMs = 50;  // how often waits for ffmpeg look for a stop signal

// How ffmpeg encodes each compressed format, by SoundtrackFormat (Wav has no row of use).
struct Encoding {
  const char* muxer;    // ffmpeg's -f
  const char* codec;    // ffmpeg's -c:a
  const char* quality;  // the option that sets it, "" for none: lossless
  const char* value;    // and its value
};
const Encoding kEncodings[] = {
    {"wav", "pcm_s16le", "", ""},           // Wav: written here, not by ffmpeg
    {"flac", "flac", "", ""},               // Flac: lossless
    {"ogg", "libvorbis", "-q:a", "8"},      // Ogg: Vorbis at about 256 kbit/s
    {"opus", "libopus", "-b:a", "192k"},    // Opus, resampled to its 48 kHz
    {"mp3", "libmp3lame", "-b:a", "320k"},  // MP3 at its highest rate
};

// ffmpeg's command line: the WAV on standard input, the file tagged with title and artist.
std::vector<std::string> encoderArguments(SoundtrackFormat format, const std::string& target) {
  const Encoding& encoding = kEncodings[int(format)];
  std::vector<std::string> args = {"ffmpeg",    "-loglevel",
                                   "error",     "-nostdin",
                                   "-y",        "-f",
                                   "wav",       "-i",
                                   "pipe:0",    "-vn",
                                   "-metadata", std::string("title=") + kVideoTitle,
                                   "-metadata", std::string("artist=") + kVideoTitle,
                                   "-c:a",      encoding.codec};
  if (*encoding.quality != '\0') args.insert(args.end(), {encoding.quality, encoding.value});
  args.insert(args.end(), {"-f", encoding.muxer, "file:" + target});
  return args;
}

// Says what ffmpeg wrote, a line of ours per line of its own.
void reportMessages(ChildProgram& ffmpeg) {
  std::string messages;
  readProgramMessages(ffmpeg, messages);
  size_t start = 0;
  while (start < messages.size()) {
    size_t end = messages.find('\n', start);
    if (end == std::string::npos) end = messages.size();
    if (end > start) reportError("ffmpeg: " + messages.substr(start, end - start));
    start = end + 1;
  }
}

// Hands ffmpeg bytes, waiting while its pipe is full; gives up on a stop signal or once
// ffmpeg stops reading.
bool writeToEncoder(ChildProgram& ffmpeg, const std::string& path, const unsigned char* bytes,
                    size_t size, std::string& error) {
  std::string reason = "interrupted";
  while (size > 0 && stopSignal() == 0) {
    size_t written = 0;
    const PipeWrite result = writeToProgram(ffmpeg, bytes, size, kStopCheckMs, written, reason);
    if (result == PipeWrite::Closed) reason = "ffmpeg stopped reading the soundtrack";
    if (result != PipeWrite::Written) break;
    bytes += written;
    size -= written;
  }
  if (size == 0) return true;
  error = "cannot write " + path + ": " + reason;
  return false;
}

// The soundtrack through ffmpeg into file's temporary file; false with a one-line error (or
// on a stop signal), ffmpeg ended either way.
bool encodeSoundtrack(const OfflineOptions& options, OutputFile& file, std::string& error) {
  ChildProgram ffmpeg;
  if (!startProgram(encoderArguments(options.soundtrackFormat, file.temporary), ffmpeg, error))
    return false;
  const bool sent = renderShowSoundtrack(
      options.fps,
      [&](const unsigned char* bytes, size_t size, std::string& writeError) {
        return writeToEncoder(ffmpeg, options.path, bytes, size, writeError);
      },
      error);
  if (!sent) {
    if (stopSignal() == 0) reportMessages(ffmpeg);
    killProgram(ffmpeg);
    return false;
  }
  closeProgramInput(ffmpeg);
  ProgramExit exit;
  while (!programExited(ffmpeg, exit)) {
    if (stopSignal() != 0) {
      killProgram(ffmpeg);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopCheckMs));
  }
  reportMessages(ffmpeg);
  if (!endedWell(exit)) {
    error = "cannot write " + options.path + ": ffmpeg " + describeExit(exit);
    return false;
  }
  return true;
}

// The soundtrack as WAV straight into file.
bool writeWavSoundtrack(const OfflineOptions& options, OutputFile& file, std::string& error) {
  return renderShowSoundtrack(
      options.fps,
      [&](const unsigned char* bytes, size_t size, std::string& writeError) {
        return writeOutputBytes(file, bytes, size, writeError);
      },
      error);
}

}  // namespace

bool renderShowSoundtrack(int fps, const WriteBytes& write, std::string& error) {
  const uint32_t stopMs = offlineFrameTime(firstFrameAfter(kMusicStopAfterMs, fps), fps);
  const uint32_t endMs = offlineFrameTime(countShowFrames(fps), fps);
  const std::vector<unsigned char> header = wavHeader(soundtrackSamples(endMs));
  if (!write(header.data(), header.size(), error)) return false;
  std::vector<unsigned char> bytes;
  bool written = true;
  const bool rendered = renderSoundtrack(stopMs, endMs, [&](const int16_t* samples, size_t count) {
    bytes.clear();
    appendWavSamples(samples, count, bytes);
    written = write(bytes.data(), bytes.size(), error);
    return written;
  });
  if (rendered || !written) return rendered;
  error = "the module could not be loaded";
  return false;
}

int runSoundtrack(const OfflineOptions& options) {
  OutputFile file;
  std::string error;
  const bool wav = options.soundtrackFormat == SoundtrackFormat::Wav;
  const bool written =
      beginOutputFile(options.path, file, error) &&
      (wav ? writeWavSoundtrack(options, file, error) : encodeSoundtrack(options, file, error)) &&
      commitOutputFile(file, error);
  if (written) return 0;
  discardOutputFile(file);
  if (stopSignal() != 0) return stoppedExitCode();
  reportError(error);
  return 1;
}
