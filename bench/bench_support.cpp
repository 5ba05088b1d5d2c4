/*
 * Runs the benchmarked program as a child process and drives the show inside this process. Both
 * child entry points share one spawn routine, steered by the frame number: negative opens no pipe,
 * zero reads marks to the end, positive also sends SIGINT at the first mark that reaches it. Marks
 * and total wall time count from the same instant, taken just before the spawn. The in-process
 * half expects the display opened first, then a start and an end call around each run.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "director/director.h"
#include "director/show_lifecycle.h"
#include "platform/display.h"
#include "platform/events.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The frame number in a progress line's "frame N/TOTAL", or -1 where it has none.
int progressFrame(const std::string& line) {
  const size_t at = line.find("frame ");
  if (at == std::string::npos) return -1;
  char* end = nullptr;
  const long frame = std::strtol(line.c_str() + at + 6, &end, 10);
  // Digits must follow and a slash must end them: "frame 17/81" gives 17, while "frame /81" and
  // "frame 17" give -1.
  return end != line.c_str() + at + 6 && *end == '/' ? int(frame) : -1;
}

// Spawns args, standard output to /dev/null; with `untilFrame` >= 0 standard error comes
// back through a pipe and is read for progress marks (see the header).
ProgramRun spawnAndWait(std::vector<std::string> args, int untilFrame) {
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must stay unchanged until the spawn has
  // returned.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ProgramRun run{false, 0, 0, 0, 0, {}};
  int errPipe[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of the child; the copy made on descriptor 2 lacks the
  // flag and survives.
  if (untilFrame >= 0 && pipe2(errPipe, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (untilFrame >= 0) posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  // SIGINT at its default in the program, which keeps a stop signal it was started with
  // ignored (as a background job of a script starts) ignored.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &interrupt);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const Clock::time_point start = Clock::now();
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  bool stopped = false;
  if (untilFrame >= 0) {
    // While the parent held this write end, read could never report end of file and the loop would
    // hang.
    close(errPipe[1]);
    std::string line;
    char buffer[4096];
    ssize_t got = 0;
    // Reading goes on after the SIGINT, so a child still writing cannot block on a full pipe
    // before it exits.
    while (spawned == 0 && (got = read(errPipe[0], buffer, sizeof buffer)) != 0) {
      if (got < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (ssize_t i = 0; i < got; ++i) {
        // A carriage return also ends a line, so marks redrawn in place count; an unfinished line
        // carries over to the next read.
        if (buffer[i] != '\r' && buffer[i] != '\n') {
          line += buffer[i];
          continue;
        }
        const int frame = progressFrame(line);
        line.clear();
        // A repeated frame number keeps the time of its first appearance.
        if (frame < 0 || (!run.progress.empty() && run.progress.back().frame == frame)) continue;
        run.progress.push_back({frame, msSince(start)});
        if (untilFrame > 0 && frame >= untilFrame && !stopped) {
          kill(child, SIGINT);
          stopped = true;
        }
      }
    }
    close(errPipe[0]);
  }
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.wallMs = msSince(start);
  run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run.pageFaults = usage.ru_minflt;
  run.peakRssKb = usage.ru_maxrss;
  // 130 is 128 plus SIGINT's number 2; once the signal is sent, even exit 0 counts as failure.
  const int expected = stopped ? 130 : 0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == expected;
  return run;
}

}  // namespace

bool openBenchDisplay() {
  static int state = 0;  // 0 not tried, 1 open, 2 failed
  // A failed opening is remembered too, and never retried.
  if (state != 0) return state == 1;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  DisplayOptions options;
  options.offline = true;
  options.messageBoxes = false;
  state = openShowDisplay(options) ? 1 : 2;
  return state == 1;
}

void startBenchRun() {
  renewShowContext();
  resetShowState();
  setLastKeyCode(0);
  initOfflineShow();
}

void endBenchRun() {
  performRemainingReleases();
  shutdownShow();
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

ProgramRun runProgram(std::vector<std::string> args) { return spawnAndWait(args, -1); }

ProgramRun runProgramUntilFrame(std::vector<std::string> args, int frame) {
  return spawnAndWait(args, frame);
}
