// How a started program ended is told as it was, or not at all: an end that could not be
// seen is never taken for an exit with code 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/process.h"

namespace {

// Waits for the program to end, as the ffmpeg sink does; the test's own time limit stands
// for a program that never does.
ProgramExit awaitExit(ChildProgram& child) {
  ProgramExit exit;
  while (!programExited(child, exit)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return exit;
}

// SIGCHLD as the test started with it, back in place whatever the test did with it.
struct KeepChildSignal {
  struct sigaction before = {};
  KeepChildSignal() { sigaction(SIGCHLD, nullptr, &before); }
  ~KeepChildSignal() { sigaction(SIGCHLD, &before, nullptr); }
};

struct ExitCase {
  const char* name;
  const char* script;   // what sh -c runs
  bool ignoreChildren;  // started with SIGCHLD ignored, as a parent may leave it
  bool bySignal;
  int code;
  const char* said;
};
const ExitCase exitCases[] = {
    {"exits well", "exit 0", false, false, 0, "exited with code 0"},
    {"fails", "exit 3", false, false, 3, "exited with code 3"},
    {"is killed", "kill -9 $$", false, true, 9, "was killed by signal 9 (Killed)"},
    {"fails, SIGCHLD ignored", "exit 3", true, false, 3, "exited with code 3"},
    {"is killed, SIGCHLD ignored", "kill -9 $$", true, true, 9, "was killed by signal 9 (Killed)"},
};

TEST(ProgramExited, TellsHowTheProgramEnded) {
  for (const ExitCase& each : exitCases) {
    SCOPED_TRACE(each.name);
    KeepChildSignal keep;
    if (each.ignoreChildren) std::signal(SIGCHLD, SIG_IGN);
    ChildProgram child;
    std::string reason;
    ASSERT_TRUE(startProgram({"sh", "-c", each.script}, child, reason)) << reason;
    const ProgramExit exit = awaitExit(child);
    EXPECT_EQ(exit.waitError, 0);
    EXPECT_EQ(exit.bySignal, each.bySignal);
    EXPECT_EQ(exit.code, each.code);
    EXPECT_EQ(describeExit(exit), each.said);
    EXPECT_EQ(endedWell(exit), !each.bySignal && each.code == 0);
    EXPECT_EQ(child.process, -1);
    killProgram(child);
  }
}

TEST(ProgramExited, AProgramReapedElsewhereHasNoKnownEnd) {
  ChildProgram child;
  std::string reason;
  ASSERT_TRUE(startProgram({"sh", "-c", "exit 0"}, child, reason)) << reason;
  int status = 0;
  ASSERT_EQ(waitpid(pid_t(child.process), &status, 0), pid_t(child.process));
  ProgramExit exit;
  ASSERT_TRUE(programExited(child, exit));
  EXPECT_EQ(exit.waitError, ECHILD);
  EXPECT_FALSE(endedWell(exit));
  EXPECT_EQ(describeExit(exit), "could not be waited for: No child processes");
  EXPECT_EQ(child.process, -1);
  killProgram(child);
}

}  // namespace
