#include "offline/ffmpeg_sink.h"

#include <chrono>
#include <thread>
#include <vector>

#include "offline/modes.h"
#include "offline/output_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/stop_signals.h"

namespace {

constexpr int kStopCheckMs = 50;  // how often waits for ffmpeg look for a stop signal
constexpr int kEndWaitMs = 1000;  // how long ffmpeg that stopped reading has to end

struct FfmpegSink : FrameSink {
  bool lossless = false;     // .mkv: FFV1 + FLAC in Matroska; else H.264 + AAC in MP4
  int fps = 60;              // frames a second of the video
  std::string path;          // the video file as given, for messages
  TemporaryFile soundtrack;  // the WAV ffmpeg reads
  OutputFile video;          // the temporary file ffmpeg writes
  ChildProgram ffmpeg;       // ffmpeg while it runs, and the pipes to and from it
  std::string messages;      // what ffmpeg wrote to its standard error, not yet reported

  ~FfmpegSink() override { killProgram(ffmpeg); }

  // ffmpeg's command line. Paths go to ffmpeg with the "file:" protocol, so none reads as an
  // option or a URL, and the container is named, not guessed from a name.
  std::vector<std::string> arguments() const {
    std::vector<std::string> args = {"ffmpeg",
                                     "-loglevel",
                                     "error",
                                     "-nostdin",
                                     "-y",
                                     "-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     "rgba",
                                     "-s",
                                     "800x600",
                                     "-r",
                                     std::to_string(fps),
                                     "-i",
                                     "pipe:0",
                                     "-f",
                                     "wav",
                                     "-i",
                                     "file:" + soundtrack.path,
                                     "-vf",
                                     "vflip"};
    if (lossless) args.insert(args.end(), {"-c:v", "ffv1", "-c:a", "flac"});
    else
      args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "18",
                               "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k"});
    args.insert(args.end(), {"-f", lossless ? "matroska" : "mp4", "file:" + video.temporary});
    return args;
  }

  bool begin(const std::string& path, int framesPerSecond, std::string& error) override {
    fps = framesPerSecond;
    this->path = path;
    std::vector<unsigned char> wav;
    return renderShowSoundtrack(fps, wav, error) &&
           createTemporaryFile(".wav", wav, soundtrack, error) &&
           beginOutputFile(path, video, error) && startProgram(arguments(), ffmpeg, error);
  }

  // Says what ffmpeg wrote, a line of ours per line of its own, after the progress line.
  void reportMessages() {
    readProgramMessages(ffmpeg, messages);
    size_t start = 0;
    while (start < messages.size()) {
      size_t end = messages.find('\n', start);
      if (end == std::string::npos) end = messages.size();
      if (end > start) reportError("ffmpeg: " + messages.substr(start, end - start));
      start = end + 1;
    }
    messages.clear();
  }

  // Why ffmpeg no longer reads the frames: how it ended, once it has (it gets a moment).
  std::string howFfmpegStopped() {
    ProgramExit exit;
    for (int waited = 0; stopSignal() == 0 && waited < kEndWaitMs; waited += kStopCheckMs) {
      if (programExited(ffmpeg, exit)) return "ffmpeg " + describeExit(exit);
      std::this_thread::sleep_for(std::chrono::milliseconds(kStopCheckMs));
    }
    return "ffmpeg stopped reading the frames";
  }

  // Hands ffmpeg a frame; gives up on a stop signal or once ffmpeg stops reading.
  bool write(const Frame& frame, std::string& error) override {
    readProgramMessages(ffmpeg, messages);  // so that ffmpeg never waits to say something
    const unsigned char* bytes = frame.pixels.data();
    size_t size = frame.pixels.size();
    std::string reason = "interrupted";
    while (size > 0 && stopSignal() == 0) {
      size_t written = 0;
      const PipeWrite result = writeToProgram(ffmpeg, bytes, size, kStopCheckMs, written, reason);
      if (result != PipeWrite::Written) {
        if (result == PipeWrite::Closed) reason = howFfmpegStopped();
        else reason = "cannot send frames to ffmpeg: " + reason;
        break;
      }
      bytes += written;
      size -= written;
    }
    if (size == 0) return true;
    error = "cannot write " + path + ": " + reason;
    return false;
  }

  // Lets ffmpeg finish the video and, once it has ended well and left a video, renames the
  // video into place.
  bool finish(std::string& error) override {
    closeProgramInput(ffmpeg);
    ProgramExit exit;
    while (!programExited(ffmpeg, exit)) {
      if (stopSignal() != 0) return false;
      readProgramMessages(ffmpeg, messages);
      std::this_thread::sleep_for(std::chrono::milliseconds(kStopCheckMs));
    }
    reportMessages();
    if (exit.bySignal || exit.code != 0) {
      error = "cannot write " + path + ": ffmpeg " + describeExit(exit);
      return false;
    }
    uint64_t size = 0;
    std::string reason;
    if (!fileSize(video.temporary, size, reason) || size == 0) {
      error = "cannot write " + path + ": ffmpeg ended well but wrote no video";
      return false;
    }
    return commitOutputFile(video, error);
  }

  void abandon() override {
    if (stopSignal() == 0) reportMessages();
    killProgram(ffmpeg);
    discardOutputFile(video);
    soundtrack = TemporaryFile{};
  }
};

}  // namespace

bool checkVideoTarget(const std::string& path, std::string& error) {
  if (!findOnPath("ffmpeg")) {
    error = "ffmpeg is not installed; install it, or record PNG frames and "
            "soundtrack.wav into a folder: --record frames/";
    return false;
  }
  return checkOutputTarget(path, error);
}

std::unique_ptr<FrameSink> makeFfmpegSink(bool lossless) {
  auto sink = std::make_unique<FfmpegSink>();
  sink->lossless = lossless;
  return sink;
}
