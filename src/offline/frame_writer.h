// The frame writer: a thread that takes frames from a short queue and hands them to a sink,
// so that drawing the next frame overlaps compressing or encoding the last ones.
//
//   startFrameWriter(writer, sink)  starts the thread; frames go to sink in queued order.
//   queueFrame(writer, frame)       queues a frame, waiting while the queue is full; false
//                                   (the frame dropped) once a write has failed or a stop
//                                   signal has come.
//   finishFrameWriter(writer, abandon)  lets the thread write what is queued, or drops it
//                                   when abandon, and joins it; false if any write failed,
//                                   with the first failure's one-line reason in writer.error.
// After a failed write the thread drops every later frame; a write that ran out of memory
// fails with "out of memory". A writer dropped unfinished (an error thrown past it) drops
// what is queued and joins its thread.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "offline/frame_sink.h"

struct FrameWriter {
  FrameSink* sink = nullptr;
  std::thread thread;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Frame> queue;  // at most a few frames, oldest first
  bool closed = false;      // no more frames will come
  bool abandoned = false;   // the run is stopping: queued frames are dropped
  bool failed = false;      // a write failed; later frames are dropped
  std::string error;        // why the first failed write failed

  FrameWriter() = default;
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;
  ~FrameWriter();
};

void startFrameWriter(FrameWriter& writer, FrameSink& sink);
bool queueFrame(FrameWriter& writer, Frame frame);
bool finishFrameWriter(FrameWriter& writer, bool abandon);
