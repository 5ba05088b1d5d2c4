// Live play: the show in a window or fullscreen, with its music, until Escape, a close or a
// stop signal; beside runOffline (offline/offline.h), the other way the program runs.
//
//   runLive(options)  catches the stop signals, opens the display (hidden with --from until
//                     the show reaches MS; at --size and --aa when given), then plays passes
//                     of the show, one, or with --loop again and again afresh (a new GL
//                     context, the director and the random numbers back at their start)
//                     until Escape. Returns the exit code: 0, 1 when no window or GL context
//                     can be made or the display cuts the show off, 128 + the signal's
//                     number after a stop signal.
#pragma once
#include "shell/options.h"

int runLive(const Options& options);
