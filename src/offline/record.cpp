#include <memory>
#include <string>
#include <utility>

#include "director/director.h"
#include "director/frame_clock.h"
#include "offline/ffmpeg_sink.h"
#include "offline/frame_writer.h"
#include "offline/modes.h"
#include "offline/png_folder_sink.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/framebuffer.h"
#include "platform/show_size.h"
#include "platform/stop_signals.h"

namespace {

// The sink for the format; a folder of frames says, as it begins, how much it will hold.
std::unique_ptr<FrameSink> makeSink(const OfflineOptions& options) {
  if (options.recordFormat != RecordFormat::Frames)
    return makeFfmpegSink(options.recordFormat == RecordFormat::Mkv, showOutputWidth(),
                          showOutputHeight());
  const uint64_t total = countShowFrames(options.fps);
  const uint64_t bytes = estimateFrameFolderBytes(total, showOutputWidth(), showOutputHeight(),
                                                  lastOfflineFrameTime(options.fps));
  return makePngFolderSink("recording " + std::to_string(total) + " frames into " + options.path +
                           ": about " + describeBytes(bytes));
}

// The frame just drawn.
Frame readFrame(uint64_t number) {
  const int width = showOutputWidth(), height = showOutputHeight();
  Frame frame{number, width, height, std::vector<unsigned char>(size_t(width) * height * 4)};
  readShowFramebuffer(frame.pixels.data());
  return frame;
}

// Takes away what the recording made and says why it ended; the run's exit code.
int abandonRecording(FrameSink& sink, const std::string& error) {
  sink.abandon();
  if (stopSignal() != 0) return stoppedExitCode();
  if (!error.empty()) reportError(error);
  return 1;
}

}  // namespace

int runRecord(const OfflineOptions& options) {
  const std::unique_ptr<FrameSink> sink = makeSink(options);
  const uint64_t total = countShowFrames(options.fps);
  std::string error;
  if (!sink->begin(options.path, options.fps, error) || stopSignal() != 0)
    return abandonRecording(*sink, error);
  FrameWriter writer;
  startFrameWriter(writer, *sink);
  bool written = true;
  for (uint64_t frame = 0; !showFinished() && written && stopSignal() == 0; ++frame) {
    renderOfflineFrame(frame, options.fps);
    written = queueFrame(writer, readFrame(frame));
    if (frame % 16 == 0 || showFinished()) showProgress(frame + 1, total);
  }
  written = finishFrameWriter(writer, !written || stopSignal() != 0) && written;
  error = writer.error;
  if (!written || stopSignal() != 0) return abandonRecording(*sink, error);
  // Once finish has put the recording in place, the run has succeeded: a stop that comes
  // after that has nothing left to stop.
  if (!sink->finish(error)) return abandonRecording(*sink, error);
  return 0;
}
