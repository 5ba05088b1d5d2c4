#include "offline/ffmpeg_sink.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "offline/chapters.h"
#include "offline/modes.h"
#include "offline/output_file.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/show_size.h"
#include "platform/stop_signals.h"

namespace {

constexpr int kStopCheckMs = 50;  // how often waits for ffmpeg look for a stop signal
constexpr int kEndWaitMs = 1000;  // how long ffmpeg that stopped reading has to end
// The frames upright, converted to video levels with the BT.709 matrix their tags name.
constexpr int kKeyframeSeconds = 2;  // the .mp4's longest run between keyframes, seconds
constexpr const char* kUploadFilter = "vflip,scale=out_color_matrix=bt709:out_range=tv";

// H.264's levels, lowest first: the most macroblocks (16 x 16 pixels) a frame and a second
// may hold at each.
struct H264Level {
  const char* name;          // as ffmpeg's -level takes it
  uint64_t maxBlocksPerSec;  // macroblocks decoded a second
  uint64_t maxFrameBlocks;   // macroblocks in one frame
};
const H264Level h264Levels[] = {
    {"3", 40500, 1620},       {"3.1", 108000, 3600},     {"3.2", 216000, 5120},
    {"4", 245760, 8192},      {"4.2", 522240, 8704},     {"5", 589824, 22080},
    {"5.1", 983040, 36864},   {"5.2", 2073600, 36864},   {"6", 4177920, 139264},
    {"6.1", 8355840, 139264}, {"6.2", 16711680, 139264},
};

std::vector<unsigned char> textBytes(const std::string& text) {
  return std::vector<unsigned char>(text.begin(), text.end());
}

struct FfmpegSink : FrameSink {
  bool lossless = false;   // .mkv: FFV1 + FLAC in Matroska; else H.264 + AAC in MP4
  int fps = 60;            // frames a second of the video
  int width = kShowWidth;  // pixels of each frame
  int height = kShowHeight;
  std::string path;          // the video file as given, for messages
  TemporaryFile soundtrack;  // the WAV ffmpeg reads
  TemporaryFile metadata;    // the title, artist and chapters ffmpeg reads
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
                                     std::to_string(width) + "x" + std::to_string(height),
                                     "-r",
                                     std::to_string(fps),
                                     "-i",
                                     "pipe:0",
                                     "-f",
                                     "wav",
                                     "-i",
                                     "file:" + soundtrack.path,
                                     "-f",
                                     "ffmetadata",
                                     "-i",
                                     "file:" + metadata.path,
                                     "-map",
                                     "0:v",
                                     "-map",
                                     "1:a",
                                     "-map_metadata",
                                     "2",
                                     "-map_chapters",
                                     "2",
                                     "-vf",
                                     lossless ? "vflip" : kUploadFilter};
    if (lossless) {
      // The frames' alpha is never used: bgr0 keeps the colours exactly and drops it.
      args.insert(args.end(), {"-c:v", "ffv1", "-pix_fmt", "bgr0", "-c:a", "flac"});
    } else {
      // For upload: x264's slow preset at CRF 18 (visually lossless, files a site re-encodes
      // well), 4:2:0 converted and tagged as BT.709 (what players assume for HD), the level
      // the size and rate need, a keyframe at least every 2 s so that players seek quickly,
      // AAC at 320 kbit/s, and the index first (+faststart) so a player or a site can start
      // before the whole file has arrived.
      const std::string level = h264Level(width, height, fps);
      args.insert(args.end(), {"-c:v",
                               "libx264",
                               "-preset",
                               "slow",
                               "-crf",
                               "18",
                               "-profile:v",
                               "high",
                               "-pix_fmt",
                               "yuv420p",
                               "-colorspace",
                               "bt709",
                               "-color_primaries",
                               "bt709",
                               "-color_trc",
                               "bt709",
                               "-color_range",
                               "tv",
                               "-g",
                               std::to_string(kKeyframeSeconds * fps)});
      if (!level.empty()) args.insert(args.end(), {"-level:v", level});
      args.insert(args.end(), {"-c:a", "aac", "-b:a", "320k", "-movflags", "+faststart"});
    }
    args.insert(args.end(), {"-f", lossless ? "matroska" : "mp4", "file:" + video.temporary});
    return args;
  }

  bool begin(const std::string& path, int framesPerSecond, std::string& error) override {
    fps = framesPerSecond;
    this->path = path;
    return createTemporaryFile(
               ".wav",
               [this](const WriteBytes& write, std::string& fillError) {
                 return renderShowSoundtrack(fps, write, fillError);
               },
               soundtrack, error) &&
           createTemporaryFile(".txt", textBytes(videoMetadata(fps)), metadata, error) &&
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
    if (!endedWell(exit)) {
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
    metadata = TemporaryFile{};
  }
};

}  // namespace

std::string h264Level(int width, int height, int fps) {
  const uint64_t frameBlocks = uint64_t((width + 15) / 16) * uint64_t((height + 15) / 16);
  const uint64_t blocksPerSec = frameBlocks * uint64_t(fps);
  for (const H264Level& level : h264Levels) {
    // A side may be at most sqrt(8 * frame blocks) macroblocks long.
    const uint64_t longest = uint64_t((std::max(width, height) + 15) / 16);
    if (blocksPerSec <= level.maxBlocksPerSec && frameBlocks <= level.maxFrameBlocks &&
        longest * longest <= 8 * level.maxFrameBlocks)
      return level.name;
  }
  return "";
}

bool checkVideoTarget(const std::string& path, std::string& error) {
  if (!findOnPath("ffmpeg")) {
    error = "ffmpeg is not installed; install it, or record PNG frames and "
            "soundtrack.wav into a folder: --record frames/";
    return false;
  }
  return checkOutputTarget(path, error);
}

std::unique_ptr<FrameSink> makeFfmpegSink(bool lossless, int width, int height) {
  auto sink = std::make_unique<FfmpegSink>();
  sink->lossless = lossless;
  sink->width = width;
  sink->height = height;
  return sink;
}
