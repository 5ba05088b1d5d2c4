// The offline driver: the show rendered on the virtual clock at a fixed frame rate, with no
// display on screen and no sound card, so every run is the same.
//
//   runOffline(options)   --trace, --shot, --record or --soundtrack; returns the exit code.
//   offlineFrameTime(n, fps)  demo time of frame n: floor(n * 1000 / fps) ms.
#pragma once
#include <cstdint>

#include "shell/options.h"

int runOffline(const Options& options);
uint32_t offlineFrameTime(uint64_t frame, int fps);
