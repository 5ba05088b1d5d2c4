// Where --record's frames go: a frame sink. One sink per output kind (png_folder_sink.h,
// ffmpeg_sink.h). A sink is used from two threads, never at once: begin, finish and abandon
// on the thread that draws the frames, write on the frame writer's thread (frame_writer.h)
// between begin and finish.
//
//   begin(path, fps, error)  makes everything the recording needs before the first frame,
//                            the soundtrack of the show at fps included; false with a
//                            one-line error (empty when already reported) otherwise.
//   write(frame, error)      writes one frame; false with a one-line error.
//   finish(error)            after the last frame: completes the output at path.
//   abandon()                takes away everything the sink made, ends any program it
//                            started; the target is left as it was before the run.
// A sink dropped without finish leaves nothing that would outlive the run in a temporary
// folder or as a running program; call abandon to take away the rest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Frame {
  uint64_t number;                    // from 0 at demo time 0
  int width, height;                  // pixels, the show's output size
  std::vector<unsigned char> pixels;  // width x height RGBA, bottom row first
};

struct FrameSink {
  virtual ~FrameSink() = default;
  virtual bool begin(const std::string& path, int fps, std::string& error) = 0;
  virtual bool write(const Frame& frame, std::string& error) = 0;
  virtual bool finish(std::string& error) = 0;
  virtual void abandon() = 0;
};
