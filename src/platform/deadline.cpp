// The deadline: a watchdog thread that waits for the deadline or for it to be stopped.
#include "platform/deadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/standard_streams.h"

namespace {

struct Deadline {
  std::mutex lock;
  std::condition_variable stopped;
  bool running = false;  // stopDeadline() has not come yet
  std::thread watchdog;
};
Deadline deadline;

void watch(std::chrono::steady_clock::time_point end, int exitCode, const char* message) {
  std::unique_lock<std::mutex> hold(deadline.lock);
  if (deadline.stopped.wait_until(hold, end, [] { return !deadline.running; })) return;
  // The main thread is stuck: whatever it was doing, the process ends here. Its own muting of
  // standard error must not swallow the last word.
  restoreErrorOutput();
  if (message != nullptr) writeErrorLineNow(message);
  std::_Exit(exitCode);
}

}  // namespace

void startDeadline(uint32_t ms, int exitCode, const char* message) {
  stopDeadline();
  std::lock_guard<std::mutex> hold(deadline.lock);
  deadline.running = true;
  deadline.watchdog = std::thread(
      watch, std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), exitCode, message);
}

void stopDeadline() {
  {
    std::lock_guard<std::mutex> hold(deadline.lock);
    deadline.running = false;
  }
  deadline.stopped.notify_all();
  if (deadline.watchdog.joinable()) deadline.watchdog.join();
}
