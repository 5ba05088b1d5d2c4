// --record into a folder: numbered PNG frames and the soundtrack beside them.
//
//   checkFrameFolder(path, error)  whether frames may be recorded into path: a folder that
//                                  does not exist yet, or an empty one. Frames are never
//                                  mixed with files already there.
//   makePngFolderSink(note)        a frame sink (frame_sink.h) that writes frame000000.png,
//                                  frame000001.png, ... and soundtrack.wav into the folder
//                                  path (ending in '/'), making it and any missing folder
//                                  above it; no file there is ever replaced. abandon removes
//                                  every file it wrote and every folder it made. begin says
//                                  note (reportNote, unless empty) once the folder and its
//                                  first file exist, before the soundtrack is written.
//   estimateFrameFolderBytes(frames, width, height, soundMs)
//                                  about how many bytes such a recording takes: the frames
//                                  at the show's measured PNG rate (0.4 bytes a pixel, its
//                                  frames' mean at 800 x 600 being 0.39) and soundMs of
//                                  44.1 kHz 16-bit stereo WAV.
//   describeBytes(bytes)           "950 MB", "1.8 GB": decimal units, two significant figures
//                                  at most.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "offline/frame_sink.h"

bool checkFrameFolder(const std::string& path, std::string& error);
std::unique_ptr<FrameSink> makePngFolderSink(const std::string& note);
uint64_t estimateFrameFolderBytes(uint64_t frames, int width, int height, uint32_t soundMs);
std::string describeBytes(uint64_t bytes);
