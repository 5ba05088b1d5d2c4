// What a run owns until it hands it over (files, folders, the program it started), and the
// one "interrupted" of a stopped run: the same on every OS. Catching the signals and ending
// the program are each OS's (stop_signals_os.h).
#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/standard_streams.h"
#include "platform/stop_signals.h"
#include "platform/stop_signals_os.h"

namespace {

constexpr intptr_t kNoProgram = -1;
constexpr int kCrashWaitMs = 1000;   // how long a crash waits for the list's holder
constexpr int kReportWaitMs = 1000;  // how long a watchdog waits for the run's line
// Said once when a stop ends the run; the line end before it is for a terminal, where the
// progress bar or the echoed ^C holds the line.
constexpr const char* kInterruptedAfterLineEnd = "\nquartzmoth: interrupted";

// Whether "interrupted" has been said.
enum StopReport { kNotSaid, kBeingSaid, kSaid };

struct OwnedByRun {
  std::recursive_mutex lock;       // held by the clean-up and by whoever makes a file
  std::vector<std::string> paths;  // oldest first; a folder's ends in '/'
  intptr_t program = kNoProgram;
  std::atomic<int> report{kNotSaid};
};
// Never destroyed: a watchdog or a crash may still use it while the program exits.
OwnedByRun& owned = *new OwnedByRun();

// Ends the owned program, then removes the owned paths, newest first: a folder after the
// files in it. The program goes first, so that it cannot make a removed file anew.
void removeOwned() {
  if (owned.program != kNoProgram) endOwnedProgram(owned.program);
  for (auto path = owned.paths.rbegin(); path != owned.paths.rend(); ++path)
    removeOwnedPath(*path);
}

}  // namespace

bool ownRunFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(owned.lock);
  try {
    owned.paths.push_back(path);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void disownRunFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> hold(owned.lock);
  // Newest first: a path is mostly disowned soon after it was owned.
  for (auto made = owned.paths.rbegin(); made != owned.paths.rend(); ++made) {
    if (*made == path) {
      owned.paths.erase(std::next(made).base());
      return;
    }
  }
}

void holdStopCleanup() { owned.lock.lock(); }

void releaseStopCleanup() { owned.lock.unlock(); }

void removeRunFiles() {
  std::lock_guard<std::recursive_mutex> hold(owned.lock);
  removeOwned();
  owned.paths.clear();
}

void ownChildProgram(intptr_t process) {
  std::lock_guard<std::recursive_mutex> hold(owned.lock);
  owned.program = process;
}

void disownChildProgram() {
  std::lock_guard<std::recursive_mutex> hold(owned.lock);
  owned.program = kNoProgram;
}

bool beginStopReport() {
  int expected = kNotSaid;
  return owned.report.compare_exchange_strong(expected, kBeingSaid);
}

void endStopReport() { owned.report.store(kSaid); }

void removeOwnedForEnd() {
  owned.lock.lock();
  removeOwned();
}

bool removeOwnedInCrash() {
  bool held = owned.lock.try_lock();
  for (int waited = 0; !held && waited < kCrashWaitMs; waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    held = owned.lock.try_lock();
  }
  const bool any = !owned.paths.empty() || owned.program != kNoProgram;
  removeOwned();
  return any;
}

void sayInterruptedForEnd() {
  if (beginStopReport()) {
    restoreErrorOutput();
    writeErrorLineNow(kInterruptedAfterLineEnd + (errorOutputIsTerminal() ? 0 : 1));
    endStopReport();
    return;
  }
  for (int waited = 0; owned.report.load() == kBeingSaid && waited < kReportWaitMs; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
