// Stop signals that the run never serves still end the program, taking its temporary files;
// signals ignored from the start stay ignored; a crash takes the run's files and ends the
// program by its own signal.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/stop_signals.h"

namespace {

pid_t scratchOwner = 0;
const std::string* scratchPath = nullptr;

// Removes the folder when the process that made it ends; a death test's child, which exits
// through the same handlers, leaves it to its parent.
void removeScratch() {
  if (getpid() != scratchOwner) return;
  std::error_code ignored;
  std::filesystem::remove_all(*scratchPath, ignored);
}

// This test process's own folder for the files it makes: other test processes, of this run
// or of another checkout's run on the same machine, use the same names at the same time.
const std::string& scratchDir() {
  if (scratchPath == nullptr) {
    scratchPath = new std::string(testing::TempDir() + "quartzmoth-stop-signals-" +
                                  std::to_string(getpid()) + "/");
    std::filesystem::create_directories(*scratchPath);
    scratchOwner = getpid();
    std::atexit(removeScratch);
  }
  return *scratchPath;
}

// A file that stands for a temporary file of a run.
std::string makeFile(const char* name) {
  const std::string path = scratchDir() + name;
  std::ofstream(path) << "partial";
  return path;
}

// Catches the stop signals as a program started from a terminal does: the test itself may
// have been started with some ignored (a background job), and those would stay ignored.
void catchStopSignalsFromDefaults() {
  for (int signo : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) signal(signo, SIG_DFL);
  catchStopSignals();
}

// A run stuck where it cannot look for a stop (a driver deadlocked at start-up).
[[noreturn]] void neverServe() {
  // pause() returns after every caught signal, so the loop keeps the process alive until the stop
  // handling itself ends it.
  for (;;) pause();
}

TEST(StopSignalsDeathTest, AStopNeverServedEndsTheRunWithItsCodeAndTakesItsFiles) {
  const std::string owned = makeFile("quartzmoth-owned.tmp");
  const std::string disowned = makeFile("quartzmoth-disowned.tmp");
  EXPECT_EXIT(
      {
        catchStopSignalsFromDefaults();
        ownRunFile(owned);
        ownRunFile(disowned);
        disownRunFile(disowned);  // renamed into place: no longer the run's to remove
        raise(SIGTERM);
        neverServe();
      },
      testing::ExitedWithCode(143), "");
  EXPECT_FALSE(std::filesystem::exists(owned));
  EXPECT_TRUE(std::filesystem::exists(disowned));
  std::filesystem::remove(disowned);
}

TEST(StopSignalsDeathTest, ASecondStopEndsTheRunWithTheFirstStopsCode) {
  const std::string owned = makeFile("quartzmoth-second-stop.tmp");
  EXPECT_EXIT(
      {
        catchStopSignalsFromDefaults();
        ownRunFile(owned);
        raise(SIGHUP);
        raise(SIGQUIT);
        neverServe();
      },
      testing::ExitedWithCode(129), "");
  EXPECT_FALSE(std::filesystem::exists(owned));
}

TEST(StopSignalsDeathTest, AStopNeverServedTakesTheFoldersTheRunMadeWithTheFilesInThem) {
  const std::string folder = scratchDir() + "quartzmoth-made/";
  const std::string inner = folder + "frames/";
  std::filesystem::create_directories(inner);
  const std::string soundtrack = makeFile("quartzmoth-made/soundtrack.wav");
  const std::string frame = makeFile("quartzmoth-made/frames/frame000000.png");
  EXPECT_EXIT(
      {
        catchStopSignalsFromDefaults();
        ownRunFile(folder);
        ownRunFile(soundtrack);
        ownRunFile(inner);
        ownRunFile(frame);
        raise(SIGINT);
        raise(SIGINT);
        neverServe();
      },
      testing::ExitedWithCode(130), "");
  EXPECT_FALSE(std::filesystem::exists(folder));
  std::filesystem::remove_all(folder);
}

TEST(StopSignalsTest, RemovingTheRunsFilesTakesWhatIsOwnedAndDisownsIt) {
  const std::string folder = scratchDir() + "quartzmoth-removed/";
  std::filesystem::create_directories(folder);
  const std::string owned = makeFile("quartzmoth-removed/frame000000.png");
  const std::string kept = makeFile("quartzmoth-kept.png");
  ownRunFile(folder);
  ownRunFile(owned);
  ownRunFile(kept);
  disownRunFile(kept);
  removeRunFiles();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::exists(kept));
  std::filesystem::create_directories(folder);
  removeRunFiles();  // nothing is owned any more: the new folder stays
  EXPECT_TRUE(std::filesystem::exists(folder));
  std::filesystem::remove_all(folder);
  std::filesystem::remove(kept);
}

TEST(StopSignalsDeathTest, AServedStopEndsTheRunAsTheRunChooses) {
  EXPECT_EXIT(
      {
        catchStopSignalsFromDefaults();
        raise(SIGINT);
        if (stopSignal() == SIGINT) std::_Exit(7);
        neverServe();
      },
      testing::ExitedWithCode(7), "");
}

TEST(StopSignalsDeathTest, AStopIgnoredFromTheStartStaysIgnoredAndTheOthersAreCaught) {
  // As nohup and a shell's background job start a program.
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        signal(SIGINT, SIG_IGN);
        signal(SIGQUIT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        catchStopSignals();
        raise(SIGHUP);
        raise(SIGINT);
        if (stopSignal() != 0) std::_Exit(3);
        raise(SIGTERM);
        if (stopSignal() == SIGTERM) std::_Exit(7);
        neverServe();
      },
      testing::ExitedWithCode(7), "");
}

TEST(StopSignalsDeathTest, TheWatchdogSaysInterruptedWhenItEndsTheRun) {
  EXPECT_EXIT(
      {
        catchStopSignalsFromDefaults();
        raise(SIGINT);
        raise(SIGINT);
        neverServe();
      },
      testing::ExitedWithCode(130), "^quartzmoth: interrupted\n$");
}

TEST(StopSignalsDeathTest, InterruptedIsSaidOnceWhenTheRunHasSaidIt) {
  EXPECT_EXIT(
      {
        catchStopSignalsFromDefaults();
        raise(SIGQUIT);
        if (beginStopReport()) {
          std::fputs("quartzmoth: interrupted\n", stderr);
          endStopReport();
        }
        raise(SIGQUIT);
        neverServe();
      },
      testing::ExitedWithCode(131), "^quartzmoth: interrupted\n$");
}

// A crash in the run, as a library's abort or bad access would be.
[[noreturn]] void crashBy(int signo) {
  if (signo == SIGABRT) std::abort();
  if (signo == SIGSEGV) {
    // A real bad access (the handler returns into it again), on a page that may not be
    // touched rather than through a null pointer, which the sanitizers stop first.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  }
  raise(signo);
  neverServe();
}

TEST(StopSignalsDeathTest, ACrashTakesTheRunsFilesSaysSoAndEndsByItsOwnSignal) {
  struct Case {
    int signo;
    const char* line;  // what stderr says
  };
  const Case cases[] = {
      {SIGABRT, "^quartzmoth: aborted; what the run was writing is removed\n$"},
      {SIGSEGV, "^quartzmoth: crashed \\(a bad memory access\\); what the run was writing "
                "is removed\n$"},
      {SIGBUS, "crashed \\(a bad memory access\\)"},
      {SIGFPE, "crashed \\(an arithmetic fault\\)"},
      {SIGILL, "crashed \\(an illegal instruction\\)"},
  };
  for (const Case& crash : cases) {
    SCOPED_TRACE(crash.signo);
    const std::string owned = makeFile("quartzmoth-crash.tmp");
    const std::string folder = scratchDir() + "quartzmoth-crash/";
    std::filesystem::create_directories(folder);
    const std::string frame = makeFile("quartzmoth-crash/frame000000.png");
    EXPECT_EXIT(
        {
          catchStopSignalsFromDefaults();
          ownRunFile(owned);
          ownRunFile(folder);
          ownRunFile(frame);
          crashBy(crash.signo);
        },
        testing::KilledBySignal(crash.signo), crash.line);
    EXPECT_FALSE(std::filesystem::exists(owned));
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::filesystem::remove_all(folder);
    std::filesystem::remove(owned);
  }
}

TEST(StopSignalsDeathTest, ACrashWithNothingOwnedSaysOnlyWhatHappened) {
  EXPECT_EXIT(
      {
        catchStopSignalsFromDefaults();
        std::abort();
      },
      testing::KilledBySignal(SIGABRT), "^quartzmoth: aborted\n$");
}

}  // namespace
