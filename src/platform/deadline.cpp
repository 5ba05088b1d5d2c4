// The deadlines: each a watchdog thread that waits for its end or for it to be stopped.
#include "platform/deadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/standard_streams.h"

namespace {

using Clock = std::chrono::steady_clock;

// An idle start-up: kIdleChecks checks in a row, each finding that the program used less than
// 1 / kIdleShare of one processor since the one before. A slow start-up on a busy machine
// still uses its share; one whose threads all wait for each other uses none. A single idle
// check (the program stopped by SIGSTOP, say) is not enough.
constexpr int kIdleChecks = 4;
constexpr uint64_t kIdleShare = 100;

struct Watch {
  std::mutex lock;
  std::condition_variable changed;  // stopped, held or resumed
  bool running = false;             // the stop has not come yet
  bool held = false;                // standing still since heldSince
  Clock::time_point end;            // when the process ends, unless held or stopped first
  Clock::time_point heldSince;
  uint32_t idleMs = 0;                // 0, or how long an idle start-up may last
  const char* idleMessage = nullptr;  // what is said when it lasts longer
  std::thread watchdog;
};

struct Deadlines {
  Watch call;     // startDeadline's
  Watch startup;  // startStartupWatch's

  // A watch still running when the program exits (a library calling exit) is stopped, so
  // that its thread is never destroyed joinable.
  ~Deadlines() {
    stopDeadline();
    stopStartupWatch();
  }
};
Deadlines deadlines;

// Waits for the end, which a hold puts off by as long as it lasts; with idleMs, checks the
// processor time used kIdleChecks times in each idleMs and ends an idle start-up early.
void watchUntil(Watch& watch, int exitCode, const char* message) {
  std::unique_lock<std::mutex> hold(watch.lock);
  const Clock::duration checkEvery =
      std::chrono::milliseconds(watch.idleMs / kIdleChecks > 0 ? watch.idleMs / kIdleChecks : 1);
  int idleChecks = 0;
  Clock::time_point lastCheck = Clock::now();
  uint64_t usedAtLastCheck = processorTimeUs();
  for (;;) {
    if (watch.held) {
      watch.changed.wait(hold, [&watch] { return !watch.running || !watch.held; });
      idleChecks = 0;  // the wait was the user's
      lastCheck = Clock::now();
      usedAtLastCheck = processorTimeUs();
    }
    if (!watch.running) return;
    const Clock::time_point now = Clock::now();
    if (now >= watch.end) break;
    if (watch.idleMs > 0 && now >= lastCheck + checkEvery) {
      const uint64_t used = processorTimeUs();
      const auto sinceUs = uint64_t(
          std::chrono::duration_cast<std::chrono::microseconds>(now - lastCheck).count());
      idleChecks = (used - usedAtLastCheck) * kIdleShare < sinceUs ? idleChecks + 1 : 0;
      if (idleChecks >= kIdleChecks) {
        message = watch.idleMessage;
        break;
      }
      lastCheck = now;
      usedAtLastCheck = used;
    }
    // Every stop, hold and resume wakes it.
    const Clock::time_point check = lastCheck + checkEvery;
    watch.changed.wait_until(hold, watch.idleMs > 0 && check < watch.end ? check : watch.end);
  }
  // The main thread is stuck: whatever it was doing, the process ends here. Its own muting of
  // standard error must not swallow the last word.
  restoreErrorOutput();
  if (message != nullptr) writeErrorLineNow(message);
  std::_Exit(exitCode);
}

void stopWatch(Watch& watch) {
  {
    std::lock_guard<std::mutex> hold(watch.lock);
    watch.running = false;
  }
  watch.changed.notify_all();
  if (watch.watchdog.joinable()) watch.watchdog.join();
}

void startWatch(Watch& watch, uint32_t ms, int exitCode, const char* message, uint32_t idleMs,
                const char* idleMessage) {
  stopWatch(watch);
  std::lock_guard<std::mutex> hold(watch.lock);
  watch.end = Clock::now() + std::chrono::milliseconds(ms);
  watch.held = false;
  watch.idleMs = idleMs;
  watch.idleMessage = idleMessage;
  watch.watchdog = std::thread(watchUntil, std::ref(watch), exitCode, message);
  watch.running = true;
}

void holdWatch(Watch& watch) {
  std::lock_guard<std::mutex> hold(watch.lock);
  if (!watch.running || watch.held) return;
  watch.held = true;
  watch.heldSince = Clock::now();
  watch.changed.notify_all();
}

void resumeWatch(Watch& watch) {
  {
    std::lock_guard<std::mutex> hold(watch.lock);
    if (!watch.held) return;
    watch.held = false;
    watch.end += Clock::now() - watch.heldSince;
  }
  watch.changed.notify_all();
}

// An offline start-up waits on nothing outside the program: one whose threads all wait this
// long, as when the GL driver could not start its own (under a memory limit), is stuck.
constexpr uint32_t kIdleOfflineStartupMs = 5000;

// The show's start-up limit and the line said when it passes.
struct StartupLimit {
  uint32_t ms;
  std::string tooLong;  // the line said when it passes
};

StartupLimit showStartupLimit() {
  uint32_t seconds = kShowStartupSeconds;
  const char* asked = std::getenv("QUARTZMOTH_STARTUP_SECONDS");
  if (asked != nullptr && *asked != '\0' && std::string(asked).size() <= 4 &&
      std::string(asked).find_first_not_of("0123456789") == std::string::npos) {
    const int value = std::atoi(asked);
    if (value >= 1 && value <= 3600) seconds = uint32_t(value);
  }
  return {seconds * 1000,
          "quartzmoth: the show did not start within " + std::to_string(seconds) + " s"};
}

}  // namespace

void startDeadline(uint32_t ms, int exitCode, const char* message) {
  startWatch(deadlines.call, ms, exitCode, message, 0, nullptr);
}

void stopDeadline() { stopWatch(deadlines.call); }

void startStartupWatch(uint32_t ms, const char* message, uint32_t idleMs,
                       const char* idleMessage) {
  startWatch(deadlines.startup, ms, 1, message, idleMs, idleMessage);
}

// Read once: the watchdog keeps reading the line.
void startShowStartupWatch(bool offline) {
  static const StartupLimit limit = showStartupLimit();
  if (offline)
    startStartupWatch(limit.ms, limit.tooLong.c_str(), kIdleOfflineStartupMs,
                      "quartzmoth: the show's start-up is stuck: all its threads wait (one the "
                      "GL driver needs may not have started)");
  else startStartupWatch(limit.ms, limit.tooLong.c_str());
}

void stopStartupWatch() { stopWatch(deadlines.startup); }

void holdDeadlines() {
  holdWatch(deadlines.call);
  holdWatch(deadlines.startup);
}

void resumeDeadlines() {
  resumeWatch(deadlines.call);
  resumeWatch(deadlines.startup);
}
