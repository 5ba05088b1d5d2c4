// --record into a video file through ffmpeg: .mp4 (H.264 + AAC) or .mkv (lossless FFV1 +
// FLAC), each with the show's title and chapters.
//
//   checkVideoTarget(path, error)  whether a video may be recorded to path: ffmpeg is on PATH
//                                  and path may be replaced (checkOutputTarget).
//   makeFfmpegSink(lossless, width, height)
//                                  a frame sink (frame_sink.h) for frames of width x height
//                                  pixels: begin writes the soundtrack to a temporary WAV
//                                  file and the title, artist and chapters (chapters.h) to a
//                                  temporary metadata file, and starts ffmpeg, which reads the
//                                  raw frames from a pipe and writes a temporary file beside
//                                  the target (output_file.h); finish waits for ffmpeg and
//                                  renames its file over the target. abandon ends ffmpeg and
//                                  removes its file; the temporary files go when the sink is
//                                  dropped. The .mkv stores the colours without the unused
//                                  alpha (bgr0); the .mp4 has a keyframe at least every 2 s.
//   h264Level(width, height, fps) the lowest H.264 level that holds frames of that size at
//                                  that rate ("3" up to "6.2"); "" when none does, and the
//                                  encoder then picks. The .mp4 is tagged with it.
// Writing to ffmpeg needs broken pipes ignored (ignoreBrokenPipes in platform/process.h), so
// that ffmpeg stopping early fails the write instead of ending the program.
#pragma once
#include <memory>
#include <string>

#include "offline/frame_sink.h"

bool checkVideoTarget(const std::string& path, std::string& error);
std::unique_ptr<FrameSink> makeFfmpegSink(bool lossless, int width, int height);
std::string h264Level(int width, int height, int fps);
