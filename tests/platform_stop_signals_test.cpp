// Stop signals that the run never serves still end the program, taking its temporary files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/stop_signals.h"

namespace {

// A file that stands for a temporary file of a run.
std::string makeFile(const char* name) {
  // The name may carry a subfolder, as in "quartzmoth-made/frames/frame000000.png". That folder
  // must exist first: the stream creates no folders, and a failed open goes unreported here.
  const std::string path = testing::TempDir() + name;
  std::ofstream(path) << "partial";
  return path;
}

// A run stuck where it cannot look for a stop (a driver deadlocked at start-up).
[[noreturn]] void neverServe() {
  // pause() returns after every caught signal, so the loop keeps the process alive until the stop
  // handling itself ends it.
  for (;;) pause();
}

// EXPECT_EXIT runs its block in a child process, so files owned there never join this process's
// list, while the files on disk are shared and can be checked afterwards. The code is 128 plus the
// signal number: SIGTERM is 15, giving 143.
TEST(StopSignalsDeathTest, AStopNeverServedEndsTheRunWithItsCodeAndTakesItsFiles) {
  const std::string owned = makeFile("quartzmoth-owned.tmp");
  const std::string disowned = makeFile("quartzmoth-disowned.tmp");
  EXPECT_EXIT(
      {
        catchStopSignals();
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

// SIGHUP is 1, so the first stop gives 128 + 1 = 129; had the later SIGQUIT (3) won, the code
// would be 131.
TEST(StopSignalsDeathTest, ASecondStopEndsTheRunWithTheFirstStopsCode) {
  const std::string owned = makeFile("quartzmoth-second-stop.tmp");
  EXPECT_EXIT(
      {
        catchStopSignals();
        ownRunFile(owned);
        raise(SIGHUP);
        raise(SIGQUIT);
        neverServe();
      },
      testing::ExitedWithCode(129), "");
  EXPECT_FALSE(std::filesystem::exists(owned));
}

TEST(StopSignalsDeathTest, AStopNeverServedTakesTheFoldersTheRunMadeWithTheFilesInThem) {
  const std::string folder = testing::TempDir() + "quartzmoth-made/";
  const std::string inner = folder + "frames/";
  std::filesystem::create_directories(inner);
  const std::string soundtrack = makeFile("quartzmoth-made/soundtrack.wav");
  const std::string frame = makeFile("quartzmoth-made/frames/frame000000.png");
  // Each folder is owned before what lies in it, the order in which a run would make them. A plain
  // remove fails on a folder that still has entries, so the contents have to go first.
  EXPECT_EXIT(
      {
        catchStopSignals();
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

// This one runs in the test process itself, so whatever it left owned would carry over into later
// tests.
TEST(StopSignalsTest, RemovingTheRunsFilesTakesWhatIsOwnedAndDisownsIt) {
  const std::string folder = testing::TempDir() + "quartzmoth-removed/";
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

// Code 7 differs from the 130 an unserved SIGINT gives, so it proves that the run's own check
// ended the process.
TEST(StopSignalsDeathTest, AServedStopEndsTheRunAsTheRunChooses) {
  EXPECT_EXIT(
      {
        catchStopSignals();
        raise(SIGINT);
        if (stopSignal() == SIGINT) std::_Exit(7);
        neverServe();
      },
      testing::ExitedWithCode(7), "");
}

}  // namespace
