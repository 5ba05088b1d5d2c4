/*
 * Hands frames from the drawing thread to a sink on a second thread through a bounded queue. One
 * mutex guards the queue and flags, and one condition variable serves both directions: a frame
 * queued or the writer closed, and room made. The sink is called with the mutex released, so
 * drawing goes on during a slow write.
 */
#include "offline/frame_writer.h"

#include <chrono>
#include <new>
#include <utility>

#include "platform/stop_signals.h"

namespace {

constexpr size_t kQueuedFrames = 4;  // frames drawn ahead of the writer, at most
constexpr int kStopCheckMs = 50;     // how often a wait for room looks for a stop signal

void runFrameWriter(FrameWriter& writer) {
  std::unique_lock<std::mutex> hold(writer.lock);
  for (;;) {
    writer.changed.wait(hold, [&] { return !writer.queue.empty() || writer.closed; });
    if (writer.queue.empty() || writer.abandoned) return;
    Frame frame = std::move(writer.queue.front());
    writer.queue.pop_front();
    writer.changed.notify_all();
    hold.unlock();
    std::string error;
    // Starts true after an earlier failure, which skips the sink; frames are still popped, so the
    // queue keeps emptying. Only this thread sets failed, so it may read it unlocked.
    bool written = writer.failed;
    try {
      written = written || writer.sink->write(frame, error);
    } catch (const std::bad_alloc&) {
      error = "out of memory";
    }
    hold.lock();
    if (!written && !writer.failed) {
      writer.failed = true;
      writer.error = error;
    }
  }
}

}  // namespace

void startFrameWriter(FrameWriter& writer, FrameSink& sink) {
  writer.sink = &sink;
  writer.thread = std::thread(runFrameWriter, std::ref(writer));
}

bool queueFrame(FrameWriter& writer, Frame frame) {
  std::unique_lock<std::mutex> hold(writer.lock);
  while (writer.queue.size() >= kQueuedFrames) {
    if (stopSignal() != 0 || writer.failed) return false;
    // The timeout brings the loop back to stopSignal even while a slow write frees no room.
    writer.changed.wait_for(hold, std::chrono::milliseconds(kStopCheckMs));
  }
  writer.queue.push_back(std::move(frame));
  writer.changed.notify_all();
  return !writer.failed;
}

FrameWriter::~FrameWriter() {
  if (thread.joinable()) finishFrameWriter(*this, true);
}

bool finishFrameWriter(FrameWriter& writer, bool abandon) {
  {
    std::lock_guard<std::mutex> hold(writer.lock);
    writer.closed = true;
    writer.abandoned = abandon;
  }
  writer.changed.notify_all();
  writer.thread.join();
  // The join ended the only thread that sets failed, so no lock is needed.
  return !writer.failed;
}
