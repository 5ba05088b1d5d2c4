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

extern char** environ;

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

bool findOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string dirs = path;
  size_t start = 0;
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

void setEnvironment(const char* name, const char* value) { setenv(name, value, 1); }

bool startProgram(std::vector<std::string> args, ChildProgram& child, std::string& reason) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    reason = "cannot make a pipe to " + args[0] + ": " + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
  // The program starts with no signal blocked and with the ones this program catches or
  // ignores back at their defaults.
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
  pid_t pid = -1;
  const int spawned =
      posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeEnds[0]);
  if (spawned != 0) {
    close(pipeEnds[1]);
    reason = "cannot start " + args[0] + ": " + std::strerror(spawned);
    return false;
  }
  child.process = pid;
  child.input = pipeEnds[1];
  const int input = pipeEnds[1];
  fcntl(input, F_SETFL, fcntl(input, F_GETFL) | O_NONBLOCK);
  return true;
}

PipeWrite writeToProgram(ChildProgram& child, const unsigned char* bytes, size_t size,
                         int waitMs, size_t& written, std::string& reason) {
  const int input = static_cast<int>(child.input);
  const ssize_t count = write(input, bytes, size);
  written = count > 0 ? static_cast<size_t>(count) : 0;
  if (count >= 0 || errno == EINTR) return PipeWrite::Written;
  if (errno == EAGAIN) {
    pollfd ready = {input, POLLOUT, 0};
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

bool programExited(ChildProgram& child, ProgramExit& exit) {
  int status = 0;
  const pid_t pid = static_cast<pid_t>(child.process);
  const pid_t done = waitpid(pid, &status, WNOHANG);
  if (done != pid && !(done < 0 && errno != EINTR)) return false;
  child.process = -1;
  exit.bySignal = !WIFEXITED(status);
  exit.code = exit.bySignal ? WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

void killProgram(ChildProgram& child) {
  closeProgramInput(child);
  if (child.process < 0) return;
  const pid_t pid = static_cast<pid_t>(child.process);
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  child.process = -1;
}
