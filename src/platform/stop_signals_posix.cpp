#include "platform/stop_signals.h"

#include <pthread.h>

#include <csignal>

namespace {

struct StopSignals {
  volatile sig_atomic_t received;  // 0, or the first stop signal's number
  pthread_t runner;                // the thread that runs the frames
};
StopSignals stops;

void noteStopSignal(int signo) {
  if (stops.received == 0) stops.received = signo;
  if (!pthread_equal(pthread_self(), stops.runner)) pthread_kill(stops.runner, signo);
}

}  // namespace

void catchStopSignals() {
  stops.runner = pthread_self();
  struct sigaction action = {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  // No SA_RESTART: a write blocked on a full pipe or terminal returns instead of waiting on.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return stops.received; }
