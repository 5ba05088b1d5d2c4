// The offline driver: the show rendered on the virtual clock at a fixed frame rate, with no
// display on screen and no sound card, so every run is the same.
//
//   runOffline(options)   --trace, --shot, --record or --soundtrack; returns the exit code:
//                         0, 1 on failure (nothing of a failed write is left behind), or
//                         128 + the signal's number after Ctrl-C or SIGTERM (partial output
//                         removed, ffmpeg ended). Before any work it catches the stop
//                         signals, refuses a target the run could never write and, for a
//                         video, ignores broken pipes (ffmpeg stopping early fails a write
//                         instead of ending the program); then it opens the offline show
//                         (hidden window, no sound device, virtual clock at 0) and runs the
//                         mode (modes.h).
#pragma once
#include "offline/offline_options.h"

int runOffline(const OfflineOptions& options);
