#include "shell/offline.h"

#include <GL/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "director/director.h"
#include "director/tint.h"
#include "platform/platform.h"
#include "shell/png_file.h"
#include "shell/show.h"
#include "sound/soundtrack.h"
#include "sound/wav_file.h"

extern char** environ;

namespace {

// The first frame whose demo time is past ms.
uint64_t firstFrameAfter(uint32_t ms, int fps) {
  uint64_t frame = uint64_t(ms) * uint64_t(fps) / 1000;
  while (offlineFrameTime(frame, fps) <= ms) ++frame;
  return frame;
}

uint64_t countShowFrames(int fps) { return firstFrameAfter(kShowEndAfterMs, fps) + 1; }

// The soundtrack as the show at this frame rate plays it: the song stops with the frame that
// stops it, silence follows to the end of the last frame.
bool writeShowSoundtrack(const std::string& path, int fps) {
  const uint32_t stopMs = offlineFrameTime(firstFrameAfter(kMusicStopAfterMs, fps), fps);
  const uint32_t endMs = offlineFrameTime(countShowFrames(fps), fps);
  std::vector<int16_t> samples;
  if (!renderSoundtrack(stopMs, endMs, samples)) {
    std::fprintf(stderr, "quartzmoth: the module could not be loaded\n");
    return false;
  }
  if (!writeWavFile(path.c_str(), samples)) {
    std::fprintf(stderr, "quartzmoth: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

struct Frame {
  uint64_t number;
  std::vector<unsigned char> pixels;  // 800 x 600 RGBA, bottom row first
};

// What --record writes: numbered PNG frames into a folder, or a video through ffmpeg. A
// writer thread takes frames from a short queue, so drawing the next frame overlaps
// compressing or encoding the last ones.
struct Recorder {
  std::string folder;      // "" when recording a video
  FILE* ffmpegInput = nullptr;
  pid_t ffmpeg = -1;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Frame> queue;  // at most kQueuedFrames, oldest first
  bool closed = false;      // no more frames will come
  bool failed = false;      // a write failed; later frames are dropped
};
constexpr size_t kQueuedFrames = 4;

void printProgress(uint64_t frame, uint64_t total) {
  const int width = 40;
  const int filled = int(frame * width / total);
  std::fprintf(stderr, "\r[%.*s%.*s] %3d%% frame %llu/%llu", filled,
               "########################################", width - filled,
               "........................................", int(frame * 100 / total),
               static_cast<unsigned long long>(frame), static_cast<unsigned long long>(total));
  if (frame == total) std::fputc('\n', stderr);
}

bool findOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string dirs = path;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Starts ffmpeg with the raw frames on its standard input. The output path is one argument
// of its own, never seen by a shell.
bool startFfmpeg(Recorder& recorder, const Options& options, const std::string& wavPath) {
  const bool lossless = options.path.size() >= 4 &&
                        options.path.compare(options.path.size() - 4, 4, ".mkv") == 0;
  const std::string rate = std::to_string(options.fps);
  std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y",
                                   "-f", "rawvideo", "-pix_fmt", "rgba",
                                   "-s", "800x600", "-r", rate, "-i", "pipe:0",
                                   "-i", wavPath, "-vf", "vflip"};
  if (lossless)
    args.insert(args.end(), {"-c:v", "ffv1", "-c:a", "flac"});
  else
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "18",
                             "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k"});
  // A path that starts with "-" is given as "./-..." so ffmpeg never reads it as an option.
  const std::string output = options.path[0] == '-' ? "./" + options.path : options.path;
  args.insert(args.end(), {"-f", lossless ? "matroska" : "mp4", output});

  // If ffmpeg stops early, writing to it must fail rather than end the program.
  std::signal(SIGPIPE, SIG_IGN);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&recorder.ffmpeg, "ffmpeg", &actions, nullptr, argv.data(),
                                   environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[0]);
  if (spawned != 0) {
    close(pipeEnds[1]);
    std::fprintf(stderr, "quartzmoth: cannot start ffmpeg\n");
    return false;
  }
  recorder.ffmpegInput = fdopen(pipeEnds[1], "wb");
  return recorder.ffmpegInput != nullptr;
}

bool finishFfmpeg(Recorder& recorder) {
  std::fclose(recorder.ffmpegInput);
  int status = 0;
  waitpid(recorder.ffmpeg, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool writeFrame(Recorder& recorder, const Frame& frame) {
  if (recorder.ffmpegInput != nullptr)
    return std::fwrite(frame.pixels.data(), frame.pixels.size(), 1, recorder.ffmpegInput) == 1;
  char name[32];
  std::snprintf(name, sizeof name, "frame%06llu.png",
                static_cast<unsigned long long>(frame.number));
  return writePngFile(recorder.folder + name, kShowWidth, kShowHeight, frame.pixels.data());
}

void runFrameWriter(Recorder& recorder) {
  std::unique_lock<std::mutex> hold(recorder.lock);
  for (;;) {
    recorder.changed.wait(hold, [&] { return !recorder.queue.empty() || recorder.closed; });
    if (recorder.queue.empty()) return;
    Frame frame = std::move(recorder.queue.front());
    recorder.queue.pop_front();
    recorder.changed.notify_all();
    hold.unlock();
    const bool written = writeFrame(recorder, frame);
    hold.lock();
    if (!written) recorder.failed = true;
  }
}

// Reads the frame just drawn and queues it; false once any write has failed.
bool recordFrame(Recorder& recorder, uint64_t number) {
  Frame frame{number, std::vector<unsigned char>(kShowWidth * kShowHeight * 4)};
  readShowFramebuffer(frame.pixels.data());
  std::unique_lock<std::mutex> hold(recorder.lock);
  recorder.changed.wait(hold, [&] { return recorder.queue.size() < kQueuedFrames; });
  recorder.queue.push_back(std::move(frame));
  recorder.changed.notify_all();
  return !recorder.failed;
}

// Lets the writer finish the queue; false if any write failed.
bool finishFrameWriter(Recorder& recorder, std::thread& writer) {
  {
    std::lock_guard<std::mutex> hold(recorder.lock);
    recorder.closed = true;
  }
  recorder.changed.notify_all();
  writer.join();
  return !recorder.failed;
}

void printTraceLine(uint64_t frame) {
  const DirectorState state = directorState();
  const MusicStatus music = musicStatus();
  std::printf("frame=%llu t=%u scene=%d local=", static_cast<unsigned long long>(frame),
              state.demoMs, state.sceneId);
  if (state.sceneId == 0)
    std::printf("-");
  else
    std::printf("%u", state.localMs);
  std::printf(" tint=%.3f overlay=%d released=%d music=%s\n", tintAlpha(), state.overlayId,
              state.releaseCount,
              music == MusicPlaying ? "playing" : music == MusicStopped ? "stopped" : "none");
}

bool openOfflineShow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  DisplayOptions display;
  display.offline = true;
  display.messageBoxes = false;
  if (!openShowDisplay(display)) {
    showErrorMessage("Error opening OpenGL!");
    return false;
  }
  useOfflineSoundOutput(true);
  useVirtualClock(0);
  initShow();
  return true;
}

int runTrace(const Options& options) {
  for (uint64_t frame = 0; !showFinished(); ++frame) {
    setVirtualClock(offlineFrameTime(frame, options.fps));
    directorFrame();
    glFinish();
    printTraceLine(frame);
    if (options.hasUntil && directorState().demoMs > options.untilMs) break;
  }
  return 0;
}

int runShot(const Options& options) {
  for (uint64_t frame = 0; !showFinished(); ++frame) {
    setVirtualClock(offlineFrameTime(frame, options.fps));
    directorFrame();
    glFinish();
    if (offlineFrameTime(frame + 1, options.fps) > options.shotMs) break;
  }
  std::vector<unsigned char> pixels(kShowWidth * kShowHeight * 4);
  readShowFramebuffer(pixels.data());
  if (!writePngFile(options.path, kShowWidth, kShowHeight, pixels.data())) {
    std::fprintf(stderr, "quartzmoth: cannot write %s\n", options.path.c_str());
    return 1;
  }
  return 0;
}

int runRecord(const Options& options) {
  Recorder recorder;
  std::string wavPath;
  if (options.path.back() == '/') {
    recorder.folder = options.path;
    std::error_code error;
    std::filesystem::create_directories(recorder.folder, error);
    if (error) {
      std::fprintf(stderr, "quartzmoth: cannot create %s\n", recorder.folder.c_str());
      return 1;
    }
    wavPath = recorder.folder + "soundtrack.wav";
    if (!writeShowSoundtrack(wavPath, options.fps)) return 1;
  } else {
    char temporary[] = "/tmp/quartzmoth-soundtrack-XXXXXX";
    const int fd = mkstemp(temporary);
    if (fd < 0) {
      std::fprintf(stderr, "quartzmoth: cannot make a temporary file\n");
      return 1;
    }
    close(fd);
    wavPath = temporary;
    const bool started = writeShowSoundtrack(wavPath, options.fps) &&
                         startFfmpeg(recorder, options, wavPath);
    if (!started) {
      std::remove(wavPath.c_str());
      return 1;
    }
  }
  const uint64_t total = countShowFrames(options.fps);
  std::thread writer(runFrameWriter, std::ref(recorder));
  bool written = true;
  for (uint64_t frame = 0; !showFinished() && written; ++frame) {
    setVirtualClock(offlineFrameTime(frame, options.fps));
    directorFrame();
    glFinish();
    written = recordFrame(recorder, frame);
    if (frame % 16 == 0 || showFinished()) printProgress(frame + 1, total);
  }
  if (!finishFrameWriter(recorder, writer)) written = false;
  if (recorder.ffmpegInput != nullptr) {
    if (!finishFfmpeg(recorder)) written = false;
    std::remove(wavPath.c_str());
  }
  if (!written) {
    std::fprintf(stderr, "\nquartzmoth: writing %s failed\n", options.path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

uint32_t offlineFrameTime(uint64_t frame, int fps) {
  return static_cast<uint32_t>(frame * 1000 / static_cast<uint64_t>(fps));
}

int runOffline(const Options& options) {
  if (options.mode == RunMode::Record && options.path.back() != '/' && !findOnPath("ffmpeg")) {
    std::fprintf(stderr,
                 "quartzmoth: ffmpeg is not installed; install it, or record PNG frames and "
                 "soundtrack.wav into a folder: --record %s/\n",
                 "frames");
    return 1;
  }
  if (options.mode == RunMode::Soundtrack) {
    useOfflineSoundOutput(true);
    return writeShowSoundtrack(options.path, options.fps) ? 0 : 1;
  }
  if (!openOfflineShow()) return 1;
  int code = 0;
  switch (options.mode) {
    case RunMode::Trace: code = runTrace(options); break;
    case RunMode::Shot: code = runShot(options); break;
    case RunMode::Record: code = runRecord(options); break;
    default: break;
  }
  shutdownShow();
  closeShowDisplay();
  return code;
}
