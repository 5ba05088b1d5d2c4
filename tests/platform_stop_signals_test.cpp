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
  const std::string path = testing::TempDir() + name;
  std::ofstream(path) << "partial";
  return path;
}

// A run stuck where it cannot look for a stop (a driver deadlocked at start-up).
[[noreturn]] void neverServe() {
  for (;;) pause();
}

TEST(StopSignalsDeathTest, AStopNeverServedEndsTheRunWithItsCodeAndTakesItsFiles) {
  const std::string owned = makeFile("quartzmoth-owned.tmp");
  const std::string disowned = makeFile("quartzmoth-disowned.tmp");
  EXPECT_EXIT(
      {
        catchStopSignals();
        ownTemporaryFile(owned);
        ownTemporaryFile(disowned);
        disownTemporaryFile(disowned);  // renamed into place: no longer the run's to remove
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
        catchStopSignals();
        ownTemporaryFile(owned);
        raise(SIGHUP);
        raise(SIGQUIT);
        neverServe();
      },
      testing::ExitedWithCode(129), "");
  EXPECT_FALSE(std::filesystem::exists(owned));
}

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
