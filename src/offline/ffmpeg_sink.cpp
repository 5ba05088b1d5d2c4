#include "offline/ffmpeg_sink.h"

#include <chrono>
#include <thread>
#include <vector>

#include "offline/modes.h"
#include "offline/output_file.h"
#include "platform/process.h"
#include "platform/stop_signals.h"

namespace {

constexpr int kStopCheckMs = 50;  // how often waits for ffmpeg look for a stop signal

struct FfmpegSink : FrameSink {
  bool lossless = false;    // .mkv: FFV1 + FLAC in Matroska; else H.264 + AAC in MP4
  int fps = 60;             // frames a second of the video
  std::string path;         // the video file as given, for messages
  TemporaryFile soundtrack; // the WAV ffmpeg reads
  OutputFile video;         // the temporary file ffmpeg writes
  ChildProgram ffmpeg;      // ffmpeg while it runs, and the pipe to its standard input

  ~FfmpegSink() override { killProgram(ffmpeg); }

  // ffmpeg's command line. Paths go to ffmpeg with the "file:" protocol, so none reads as an
  // option or a URL, and the container is named, not guessed from a name.
  std::vector<std::string> arguments() const {
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgba",
                                     "-s", "800x600", "-r", std::to_string(fps),
                                     "-i", "pipe:0",
                                     "-f", "wav", "-i", "file:" + soundtrack.path,
                                     "-vf", "vflip"};
    if (lossless)
      args.insert(args.end(), {"-c:v", "ffv1", "-c:a", "flac"});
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

  // Hands ffmpeg a frame; gives up on a stop signal or once ffmpeg stops reading.
  bool write(const Frame& frame, std::string& error) override {
    const unsigned char* bytes = frame.pixels.data();
    size_t size = frame.pixels.size();
    std::string reason = "interrupted";
    while (size > 0 && stopSignal() == 0) {
      size_t written = 0;
      const PipeWrite result = writeToProgram(ffmpeg, bytes, size, kStopCheckMs, written,
                                              reason);
      if (result != PipeWrite::Written) {
        if (result == PipeWrite::Closed) reason = "ffmpeg stopped reading the frames";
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

  // Lets ffmpeg finish the video and renames it into place.
  bool finish(std::string& error) override {
    closeProgramInput(ffmpeg);
    ProgramExit exit;
    while (!programExited(ffmpeg, exit)) {
      if (stopSignal() != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(kStopCheckMs));
    }
    if (exit.bySignal || exit.code != 0) {
      error = "cannot write " + path + ": ffmpeg failed" +
              (exit.bySignal ? " by signal " : " with exit code ") + std::to_string(exit.code);
      return false;
    }
    return commitOutputFile(video, error);
  }

  void abandon() override {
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
