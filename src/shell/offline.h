// The offline driver: the show rendered on the virtual clock at a fixed frame rate, with no
// display on screen and no sound card, so every run is the same.
//
//   runOffline(options)   --trace, --shot, --record or --soundtrack; returns the exit code:
//                         0, 1 on failure (nothing of a failed write is left behind), or
//                         128 + the signal's number after Ctrl-C or SIGTERM (partial output
//                         removed, ffmpeg ended).
#pragma once
#include "shell/options.h"

int runOffline(const Options& options);
