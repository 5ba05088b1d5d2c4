// --record into a folder: numbered PNG frames and the soundtrack beside them.
//
//   checkFrameFolder(path, error)  whether frames may be recorded into path: a folder that
//                                  does not exist yet, or an empty one. Frames are never
//                                  mixed with files already there.
//   makePngFolderSink()            a frame sink (frame_sink.h) that writes frame000000.png,
//                                  frame000001.png, ... and soundtrack.wav into the folder
//                                  path (ending in '/'), making it and any missing folder
//                                  above it; no file there is ever replaced. abandon removes
//                                  every file it wrote and every folder it made.
#pragma once
#include <memory>
#include <string>

#include "offline/frame_sink.h"

bool checkFrameFolder(const std::string& path, std::string& error);
std::unique_ptr<FrameSink> makePngFolderSink();
