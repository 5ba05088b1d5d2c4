// Deadlines end a process stuck in a call, and only then; the start-up watch runs beside the
// call deadline and tells an idle start-up from a slow one; a hold stops both until resumed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/deadline.h"

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(DeadlineDeathTest, AStartUpThatOutlastsItsWatchEndsWithCode1AndItsMessage) {
  EXPECT_EXIT(
      {
        startStartupWatch(100, "quartzmoth: the show did not start in time");
        sleepMs(5000);
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), "^quartzmoth: the show did not start in time\n$");
}

// A start-up whose threads all wait ends long before its limit, with the words for that.
TEST(DeadlineDeathTest, AnIdleStartUpIsToldApartAndEndsEarly) {
  EXPECT_EXIT(
      {
        startStartupWatch(60000, "slow", 400, "stuck");
        sleepMs(60000);
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), "^stuck\n$");
}

// One that keeps a processor busy is slow, not stuck: it has its whole time.
TEST(DeadlineDeathTest, ABusyStartUpIsNotIdle) {
  EXPECT_EXIT(
      {
        startStartupWatch(60000, "slow", 400, "stuck");
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        volatile uint64_t work = 0;
        while (std::chrono::steady_clock::now() < end) work = work + 1;
        stopStartupWatch();
        std::_Exit(7);
      },
      testing::ExitedWithCode(7), "^$");
}

// Held for a message box's click, an idle start-up is the user's wait.
TEST(DeadlineDeathTest, AHeldStartUpIsNotIdle) {
  EXPECT_EXIT(
      {
        startStartupWatch(60000, "slow", 400, "stuck");
        holdDeadlines();
        sleepMs(1500);
        std::_Exit(7);
      },
      testing::ExitedWithCode(7), "^$");
}

TEST(DeadlineDeathTest, TheStartUpWatchOutlivesACallDeadlineThatWasMet) {
  EXPECT_EXIT(
      {
        startStartupWatch(300, "start-up");
        startDeadline(5000, 3, "call");
        stopDeadline();
        sleepMs(5000);
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), "^start-up\n$");
}

TEST(DeadlineDeathTest, AStoppedWatchLetsTheProgramRunAndExitWithoutATerminate) {
  EXPECT_EXIT(
      {
        startStartupWatch(100, "start-up");
        startDeadline(200, 3, "call");
        stopStartupWatch();
        sleepMs(50);
        stopDeadline();
        sleepMs(300);
        startDeadline(5000, 3, "call");  // still running when the program exits
        std::exit(7);
      },
      testing::ExitedWithCode(7), "^$");
}

// A message box waiting for its click holds every deadline: held past its end, the start-up
// watch lets the program go on.
TEST(DeadlineDeathTest, AHeldWatchStandsStill) {
  EXPECT_EXIT(
      {
        startStartupWatch(2000, "start-up");
        startDeadline(2000, 3, "call");
        holdDeadlines();
        sleepMs(3000);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^$");
}

// Resumed, it goes on and ends the process when the rest of its time has run out.
TEST(DeadlineDeathTest, AResumedWatchGoesOnToItsEnd) {
  EXPECT_EXIT(
      {
        startStartupWatch(200, "start-up");
        holdDeadlines();
        sleepMs(500);
        resumeDeadlines();
        sleepMs(5000);
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), "^start-up\n$");
}

}  // namespace
