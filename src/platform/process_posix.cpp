#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/stop_signals.h"

extern char** environ;

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

// The folders a program is looked up in: PATH, or where PATH is unset the system's default,
// as the shell and posix_spawnp look.
std::string programFolders() {
  if (const char* path = std::getenv("PATH")) return path;
  // With no buffer, confstr returns the size it needs, null byte included, or 0 when the system
  // defines no default.
  std::string folders(confstr(_CS_PATH, nullptr, 0), '\0');
  if (folders.empty()) return "/bin:/usr/bin";
  confstr(_CS_PATH, folders.data(), folders.size());
  folders.pop_back();  // the terminating null byte
  return folders;
}

bool findOnPath(const char* name) {
  const std::string dirs = programFolders();
  size_t start = 0;
  // In "/bin:/usr/bin" (13 characters) the parts start at 0 and 5; start then becomes 14 and the
  // loop ends.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int currentProcessId() { return static_cast<int>(getpid()); }

uint64_t processorTimeUs() {
  timespec used = {};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return uint64_t(used.tv_sec) * 1000000 + uint64_t(used.tv_nsec) / 1000;
}

void setEnvironment(const char* name, const char* value) { setenv(name, value, 1); }

bool startProgram(std::vector<std::string> args, ChildProgram& child, std::string& reason) {
  // With SIGCHLD ignored (as a parent may leave it) the system reaps the program unseen and
  // how it ended is lost: this program waits for its own.
  std::signal(SIGCHLD, SIG_DFL);
  int pipeEnds[2], messageEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    reason = "cannot make a pipe to " + args[0] + ": " + std::strerror(errno);
    return false;
  }
  if (pipe2(messageEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    reason = "cannot make a pipe from " + args[0] + ": " + std::strerror(errno);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
  posix_spawn_file_actions_adddup2(&actions, messageEnds[1], 2);
  // The program starts with no signal blocked, the ones this program catches back at their
  // defaults (as every exec does), and the two it ignores for itself too. A stop signal this
  // program was started with ignored (nohup) stays ignored in it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  for (int signo : {SIGPIPE, SIGXFSZ}) sigaddset(&signals, signo);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  // A process group of its own: a terminal's Ctrl-C, Ctrl-\, Ctrl-Z and hang-up go to its
  // foreground group, and only this program, which may ignore them, decides when the
  // program's input ends. Its end is tied to this program's by the pipe: once this program
  // is gone, however it ended, the program reads the end of its input.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeEnds[0]);
  close(messageEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[1]);
    close(messageEnds[0]);
    reason = "cannot start " + args[0] + ": " + std::strerror(spawned);
    return false;
  }
  ownChildProgram(pid);
  child.process = pid;
  child.messages = messageEnds[0];
  child.input = pipeEnds[1];
  const int input = pipeEnds[1];
  fcntl(input, F_SETFL, fcntl(input, F_GETFL) | O_NONBLOCK);
  return true;
}

PipeWrite writeToProgram(ChildProgram& child, const unsigned char* bytes, size_t size, int waitMs,
                         size_t& written, std::string& reason) {
  const int input = static_cast<int>(child.input);
  const ssize_t count = write(input, bytes, size);
  written = count > 0 ? static_cast<size_t>(count) : 0;
  // An interrupted write counts as Written with 0 bytes, so the caller simply offers the same
  // bytes again.
  if (count >= 0 || errno == EINTR) return PipeWrite::Written;
  if (errno == EAGAIN) {
    pollfd ready = {input, POLLOUT, 0};
    // The result is not needed: if the reader has gone, the next write reports it.
    poll(&ready, 1, waitMs);
    return PipeWrite::Written;
  }
  if (errno == EPIPE) return PipeWrite::Closed;
  reason = std::strerror(errno);
  return PipeWrite::Failed;
}

void closeProgramInput(ChildProgram& child) {
  if (child.input >= 0) close(static_cast<int>(child.input));
  child.input = -1;
}

void readProgramMessages(ChildProgram& child, std::string& text) {
  if (child.messages < 0) return;
  char buffer[4096];
  ssize_t count;
  while ((count = read(static_cast<int>(child.messages), buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(count));
  // A negative count, as when the pipe is empty for now, leaves it open for the next call.
  if (count == 0) {  // the program and every copy of its standard error are gone
    close(static_cast<int>(child.messages));
    child.messages = -1;
  }
}

bool programExited(ChildProgram& child, ProgramExit& exit) {
  int status = 0;
  const pid_t pid = static_cast<pid_t>(child.process);
  const pid_t done = waitpid(pid, &status, WNOHANG);
  const int waitError = done < 0 ? errno : 0;
  if (done == 0 || waitError == EINTR) return false;
  disownChildProgram();
  child.process = -1;
  exit = ProgramExit{};
  if (done < 0) {  // gone without a word of how it ended: never taken for an exit with code 0
    exit.waitError = waitError;
    return true;
  }
  exit.bySignal = !WIFEXITED(status);
  exit.code = exit.bySignal ? WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

std::string describeExit(const ProgramExit& exit) {
  if (exit.waitError != 0)
    return std::string("could not be waited for: ") + std::strerror(exit.waitError);
  if (!exit.bySignal) return "exited with code " + std::to_string(exit.code);
  const char* name = strsignal(exit.code);
  return "was killed by signal " + std::to_string(exit.code) +
         (name != nullptr ? std::string(" (") + name + ")" : "");
}

void killProgram(ChildProgram& child) {
  closeProgramInput(child);
  if (child.messages >= 0) close(static_cast<int>(child.messages));
  child.messages = -1;
  if (child.process < 0) return;
  const pid_t pid = static_cast<pid_t>(child.process);
  kill(pid, SIGKILL);
  // Waiting again after an interruption keeps the killed program from staying behind as a zombie.
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  disownChildProgram();
  child.process = -1;
}
