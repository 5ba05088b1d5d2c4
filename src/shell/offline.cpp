#include "shell/offline.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "director/director.h"
#include "director/tint.h"
#include "offline/frame_clock.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "offline/output_file.h"
#include "offline/png_file.h"
#include "shell/show.h"
#include "platform/stop_signals.h"
#include "sound/soundtrack.h"
#include "sound/wav_file.h"

extern char** environ;

namespace {

// How often waits for ffmpeg or the frame writer look for a stop signal.
constexpr int kStopCheckMs = 50;

struct OfflineRun {
  bool progressLineOpen;  // the progress bar is on stderr without its line ended
};
OfflineRun run;

// Writes "quartzmoth: message" on a line of its own, ending the progress bar's line first.
void reportError(const std::string& message) {
  if (run.progressLineOpen) std::fputc('\n', stderr);
  run.progressLineOpen = false;
  std::fprintf(stderr, "quartzmoth: %s\n", message.c_str());
}

// The exit code of a run a stop signal ended.
int stoppedExitCode() {
  reportError("interrupted");
  return 128 + stopSignal();
}

// The soundtrack as the show at this frame rate plays it, as WAV file bytes: the song stops
// with the frame that stops it, silence follows to the end of the last frame.
bool renderShowSoundtrack(int fps, std::vector<unsigned char>& wav) {
  const uint32_t stopMs = offlineFrameTime(firstFrameAfter(kMusicStopAfterMs, fps), fps);
  const uint32_t endMs = offlineFrameTime(countShowFrames(fps), fps);
  std::vector<int16_t> samples;
  if (!renderSoundtrack(stopMs, endMs, samples)) {
    reportError("the module could not be loaded");
    return false;
  }
  wav = encodeWav(samples);
  return true;
}

struct Frame {
  uint64_t number;
  std::vector<unsigned char> pixels;  // 800 x 600 RGBA, bottom row first
};

// What --record writes: numbered PNG frames into a folder, or a video through ffmpeg. A
// writer thread takes frames from a short queue, so drawing the next frame overlaps
// compressing or encoding the last ones. Everything the run creates is listed, so that a
// failed or stopped run can take it all away again.
struct Recorder {
  RecordFormat format = RecordFormat::Frames;
  std::string folder;                    // frames: the folder, ending in '/'
  std::vector<std::string> madeFolders;  // frames: folders this run created, outermost first
  std::vector<std::string> madeFiles;    // frames: files this run wrote into the folder
  OutputFile video;                      // video: the temporary file ffmpeg writes
  TemporaryFile soundtrack;               // video: the temporary WAV ffmpeg reads
  int ffmpegInput = -1;                  // video: non-blocking write end of ffmpeg's stdin
  pid_t ffmpeg = -1;                     // video: ffmpeg while it runs
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Frame> queue;  // at most kQueuedFrames, oldest first
  bool closed = false;      // no more frames will come
  bool abandoned = false;   // the run is stopping: queued frames are dropped
  bool failed = false;      // a write failed; later frames are dropped
  std::string error;        // why the first failed write failed
};
constexpr size_t kQueuedFrames = 4;

void printProgress(uint64_t frame, uint64_t total) {
  const int width = 40;
  const int filled = int(frame * width / total);
  std::fprintf(stderr, "\r[%.*s%.*s] %3d%% frame %llu/%llu", filled,
               "########################################", width - filled,
               "........................................", int(frame * 100 / total),
               static_cast<unsigned long long>(frame), static_cast<unsigned long long>(total));
  run.progressLineOpen = frame != total;
  if (frame == total) std::fputc('\n', stderr);
}

// Whether --record may write frames into path: a folder that does not exist yet, or an
// empty one. Frames are never mixed with files already there.
bool checkFrameFolder(const std::string& path, std::string& error) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot record into " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = "cannot record into " + path + ": not a folder";
    return false;
  }
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) {
    error = "cannot record into " + path + ": " + std::strerror(errno);
    return false;
  }
  bool empty = true;
  while (const dirent* entry = readdir(folder))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      empty = false;
  closedir(folder);
  if (!empty)
    error = "cannot record into " + path +
            ": the folder is not empty; give a new or empty folder";
  return empty;
}

// Makes the frame folder and any missing folder above it, noting each one made.
bool makeFrameFolder(Recorder& recorder, std::string& error) {
  const std::string& path = recorder.folder;
  for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end + 1);
    if (mkdir(folder.c_str(), 0777) == 0) {
      recorder.madeFolders.push_back(folder);
    } else if (errno != EEXIST) {
      error = "cannot create " + folder + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Starts ffmpeg with the raw frames on its standard input, writing the temporary video
// file. Paths go to ffmpeg with the "file:" protocol, so none reads as an option or a URL,
// and the container is named, not guessed from a name.
bool startFfmpeg(Recorder& recorder, const Options& options, std::string& error) {
  const bool lossless = recorder.format == RecordFormat::Mkv;
  const std::string rate = std::to_string(options.fps);
  std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-nostdin", "-y",
                                   "-f", "rawvideo", "-pix_fmt", "rgba",
                                   "-s", "800x600", "-r", rate, "-i", "pipe:0",
                                   "-f", "wav", "-i", "file:" + recorder.soundtrack.path,
                                   "-vf", "vflip"};
  if (lossless)
    args.insert(args.end(), {"-c:v", "ffv1", "-c:a", "flac"});
  else
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "18",
                             "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k"});
  args.insert(args.end(),
              {"-f", lossless ? "matroska" : "mp4", "file:" + recorder.video.temporary});

  // If ffmpeg stops early, writing to it must fail rather than end the program.
  std::signal(SIGPIPE, SIG_IGN);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
  // ffmpeg starts with the signals this program catches or ignores back at their defaults.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGPIPE);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&recorder.ffmpeg, "ffmpeg", &actions, &attributes,
                                   argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeEnds[0]);
  if (spawned != 0) {
    recorder.ffmpeg = -1;
    close(pipeEnds[1]);
    error = std::string("cannot start ffmpeg: ") + std::strerror(spawned);
    return false;
  }
  recorder.ffmpegInput = pipeEnds[1];
  fcntl(recorder.ffmpegInput, F_SETFL, fcntl(recorder.ffmpegInput, F_GETFL) | O_NONBLOCK);
  return true;
}

// Waits for ffmpeg to exit; false when a stop signal comes first (ffmpeg still runs).
bool waitForFfmpeg(Recorder& recorder, int& status) {
  for (;;) {
    const pid_t done = waitpid(recorder.ffmpeg, &status, WNOHANG);
    if (done == recorder.ffmpeg || (done < 0 && errno != EINTR)) {
      recorder.ffmpeg = -1;
      return true;
    }
    if (stopSignal() != 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStopCheckMs));
  }
}

void closeFfmpegInput(Recorder& recorder) {
  if (recorder.ffmpegInput >= 0) close(recorder.ffmpegInput);
  recorder.ffmpegInput = -1;
}

// Ends ffmpeg at once and reaps it; its output is about to be thrown away.
void killFfmpeg(Recorder& recorder) {
  closeFfmpegInput(recorder);
  if (recorder.ffmpeg < 0) return;
  kill(recorder.ffmpeg, SIGKILL);
  while (waitpid(recorder.ffmpeg, nullptr, 0) < 0 && errno == EINTR) {
  }
  recorder.ffmpeg = -1;
}

// Lets ffmpeg finish the video and renames it into place; false with error otherwise.
bool finishFfmpeg(Recorder& recorder, const std::string& path, std::string& error) {
  closeFfmpegInput(recorder);
  int status = 0;
  if (!waitForFfmpeg(recorder, status)) return false;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "cannot write " + path + ": ffmpeg failed" +
            (WIFEXITED(status) ? " with exit code " + std::to_string(WEXITSTATUS(status))
                               : " by signal " + std::to_string(WTERMSIG(status)));
    return false;
  }
  return commitOutputFile(recorder.video, error);
}

// Hands ffmpeg a frame; gives up on a stop signal or once ffmpeg stops reading.
bool writeToFfmpeg(Recorder& recorder, const unsigned char* bytes, size_t size,
                   std::string& error) {
  while (size > 0) {
    if (stopSignal() != 0) {
      error = "interrupted";
      return false;
    }
    const ssize_t written = write(recorder.ffmpegInput, bytes, size);
    if (written >= 0) {
      bytes += written;
      size -= static_cast<size_t>(written);
    } else if (errno == EAGAIN) {
      pollfd ready = {recorder.ffmpegInput, POLLOUT, 0};
      poll(&ready, 1, kStopCheckMs);
    } else if (errno != EINTR) {
      error = errno == EPIPE ? "ffmpeg stopped reading the frames"
                             : std::string("cannot send frames to ffmpeg: ") +
                                   std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool writeFrame(Recorder& recorder, const Frame& frame, std::string& error) {
  if (recorder.format != RecordFormat::Frames)
    return writeToFfmpeg(recorder, frame.pixels.data(), frame.pixels.size(), error);
  char name[32];
  std::snprintf(name, sizeof name, "frame%06llu.png",
                static_cast<unsigned long long>(frame.number));
  std::vector<unsigned char> png;
  if (!encodePng(kShowWidth, kShowHeight, frame.pixels.data(), png)) {
    error = "cannot encode frame " + std::to_string(frame.number);
    return false;
  }
  if (!createNewFile(recorder.folder + name, png, error)) return false;
  std::lock_guard<std::mutex> hold(recorder.lock);
  recorder.madeFiles.push_back(recorder.folder + name);
  return true;
}

void runFrameWriter(Recorder& recorder) {
  std::unique_lock<std::mutex> hold(recorder.lock);
  for (;;) {
    recorder.changed.wait(hold, [&] { return !recorder.queue.empty() || recorder.closed; });
    if (recorder.queue.empty() || recorder.abandoned) return;
    Frame frame = std::move(recorder.queue.front());
    recorder.queue.pop_front();
    recorder.changed.notify_all();
    hold.unlock();
    std::string error;
    const bool written = recorder.failed || writeFrame(recorder, frame, error);
    hold.lock();
    if (!written && !recorder.failed) {
      recorder.failed = true;
      recorder.error = error;
    }
  }
}

// Reads the frame just drawn and queues it; false once any write has failed or a stop
// signal has come.
bool recordFrame(Recorder& recorder, uint64_t number) {
  Frame frame{number, std::vector<unsigned char>(kShowWidth * kShowHeight * 4)};
  readShowFramebuffer(frame.pixels.data());
  std::unique_lock<std::mutex> hold(recorder.lock);
  while (recorder.queue.size() >= kQueuedFrames) {
    if (stopSignal() != 0 || recorder.failed) return false;
    recorder.changed.wait_for(hold, std::chrono::milliseconds(kStopCheckMs));
  }
  recorder.queue.push_back(std::move(frame));
  recorder.changed.notify_all();
  return !recorder.failed;
}

// Lets the writer finish the queue, or drop it when the run is stopping; false if any
// write failed.
bool finishFrameWriter(Recorder& recorder, std::thread& writer, bool abandon) {
  {
    std::lock_guard<std::mutex> hold(recorder.lock);
    recorder.closed = true;
    recorder.abandoned = abandon;
  }
  recorder.changed.notify_all();
  writer.join();
  return !recorder.failed;
}

// Takes away everything a failed or stopped recording made: ffmpeg, the temporary files,
// the frames, soundtrack.wav and the folders it created.
void abandonRecording(Recorder& recorder) {
  killFfmpeg(recorder);
  discardOutputFile(recorder.video);
  if (!recorder.soundtrack.path.empty()) unlink(recorder.soundtrack.path.c_str());
  recorder.soundtrack.path.clear();
  for (const std::string& file : recorder.madeFiles) unlink(file.c_str());
  recorder.madeFiles.clear();
  for (auto folder = recorder.madeFolders.rbegin(); folder != recorder.madeFolders.rend();
       ++folder)
    rmdir(folder->c_str());
  recorder.madeFolders.clear();
}

// Everything --record needs before the first frame: the folder and soundtrack.wav, or the
// temporary soundtrack, the temporary video file and ffmpeg.
bool prepareRecording(Recorder& recorder, const Options& options, std::string& error) {
  std::vector<unsigned char> wav;
  if (recorder.format == RecordFormat::Frames) {
    recorder.folder = options.path;
    if (!checkFrameFolder(recorder.folder, error) || !makeFrameFolder(recorder, error))
      return false;
    if (!renderShowSoundtrack(options.fps, wav)) return false;
    if (!createNewFile(recorder.folder + "soundtrack.wav", wav, error)) return false;
    recorder.madeFiles.push_back(recorder.folder + "soundtrack.wav");
    return true;
  }
  return renderShowSoundtrack(options.fps, wav) &&
         createTemporaryFile(".wav", wav, recorder.soundtrack, error) &&
         beginOutputFile(options.path, recorder.video, error) &&
         startFfmpeg(recorder, options, error);
}

bool printTraceLine(uint64_t frame) {
  const DirectorState state = directorState();
  const MusicStatus music = musicStatus();
  const char* musicText =
      music == MusicPlaying ? "playing" : music == MusicStopped ? "stopped" : "none";
  const std::string local = state.sceneId == 0 ? "-" : std::to_string(state.localMs);
  return std::printf("frame=%llu t=%u scene=%d local=%s tint=%.3f overlay=%d released=%d "
                     "music=%s\n",
                     static_cast<unsigned long long>(frame), state.demoMs, state.sceneId,
                     local.c_str(), tintAlpha(), state.overlayId, state.releaseCount,
                     musicText) >= 0;
}

bool openOfflineShow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // SDL leaves Ctrl-C and SIGTERM to this program's own handlers.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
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
  bool written = true;
  for (uint64_t frame = 0; !showFinished() && written && stopSignal() == 0; ++frame) {
    renderOfflineFrame(frame, options.fps);
    written = printTraceLine(frame);
    if (options.hasUntil && directorState().demoMs > options.untilMs) break;
  }
  if (written) written = std::fflush(stdout) == 0;
  if (stopSignal() != 0) return stoppedExitCode();
  if (!written) {
    reportError(std::string("cannot write the trace to standard output: ") +
                std::strerror(errno));
    return 1;
  }
  return 0;
}

int runShot(const Options& options) {
  for (uint64_t frame = 0; !showFinished() && stopSignal() == 0; ++frame) {
    renderOfflineFrame(frame, options.fps);
    if (offlineFrameTime(frame + 1, options.fps) > options.shotMs) break;
  }
  if (stopSignal() != 0) return stoppedExitCode();
  std::vector<unsigned char> pixels(kShowWidth * kShowHeight * 4);
  readShowFramebuffer(pixels.data());
  std::vector<unsigned char> png;
  std::string error = "cannot encode the picture";
  if (!encodePng(kShowWidth, kShowHeight, pixels.data(), png) ||
      !replaceFile(options.path, png, error)) {
    if (stopSignal() != 0) return stoppedExitCode();
    reportError(error);
    return 1;
  }
  return 0;
}

int runRecord(const Options& options) {
  Recorder recorder;
  recorder.format = options.recordFormat;
  std::string error;
  if (!prepareRecording(recorder, options, error) || stopSignal() != 0) {
    abandonRecording(recorder);
    if (stopSignal() != 0) return stoppedExitCode();
    if (!error.empty()) reportError(error);
    return 1;
  }
  const uint64_t total = countShowFrames(options.fps);
  std::thread writer(runFrameWriter, std::ref(recorder));
  bool written = true;
  for (uint64_t frame = 0; !showFinished() && written && stopSignal() == 0; ++frame) {
    renderOfflineFrame(frame, options.fps);
    written = recordFrame(recorder, frame);
    if (frame % 16 == 0 || showFinished()) printProgress(frame + 1, total);
  }
  written = finishFrameWriter(recorder, writer, !written || stopSignal() != 0) && written;
  error = recorder.format == RecordFormat::Frames
              ? recorder.error
              : "cannot write " + options.path + ": " + recorder.error;
  if (written && stopSignal() == 0 && recorder.format != RecordFormat::Frames)
    written = finishFfmpeg(recorder, options.path, error);
  if (written && stopSignal() == 0) {
    if (!recorder.soundtrack.path.empty()) unlink(recorder.soundtrack.path.c_str());
    return 0;
  }
  abandonRecording(recorder);
  if (stopSignal() != 0) return stoppedExitCode();
  reportError(error);
  return 1;
}

int runSoundtrack(const Options& options) {
  std::vector<unsigned char> wav;
  if (!renderShowSoundtrack(options.fps, wav)) return 1;
  if (stopSignal() != 0) return stoppedExitCode();
  std::string error;
  if (!replaceFile(options.path, wav, error)) {
    if (stopSignal() != 0) return stoppedExitCode();
    reportError(error);
    return 1;
  }
  return 0;
}

// Refuses, before any work, a target the run could never write.
bool checkTarget(const Options& options, std::string& error) {
  switch (options.mode) {
    case RunMode::Trace:
      if (fcntl(STDOUT_FILENO, F_GETFL) < 0) {
        error = std::string("cannot write the trace to standard output: ") +
                std::strerror(errno);
        return false;
      }
      return true;
    case RunMode::Record:
      if (options.recordFormat == RecordFormat::Frames)
        return checkFrameFolder(options.path, error);
      if (!findOnPath("ffmpeg")) {
        error = "ffmpeg is not installed; install it, or record PNG frames and "
                "soundtrack.wav into a folder: --record frames/";
        return false;
      }
      return checkOutputTarget(options.path, error);
    default:
      return checkOutputTarget(options.path, error);
  }
}

}  // namespace

int runOffline(const Options& options) {
  catchStopSignals();
  std::string error;
  if (!checkTarget(options, error)) {
    reportError(error);
    return 1;
  }
  if (options.mode == RunMode::Soundtrack) {
    useOfflineSoundOutput(true);
    return runSoundtrack(options);
  }
  if (!openOfflineShow()) return 1;
  int code = 0;
  if (stopSignal() != 0) {
    code = stoppedExitCode();
  } else {
    switch (options.mode) {
      case RunMode::Trace: code = runTrace(options); break;
      case RunMode::Shot: code = runShot(options); break;
      case RunMode::Record: code = runRecord(options); break;
      default: break;
    }
  }
  shutdownShow();
  closeShowDisplay();
  return code;
}
