// The offline modes, each in a file of its own. Trace, shot and record run on the offline
// show runOffline has opened (virtual clock at 0, the show started); the soundtrack needs no
// show. Each returns the program's exit code: 0, 1 after reporting why (platform/console.h),
// or stoppedExitCode() after a stop signal; whatever a failed or stopped run was writing is
// taken away again.
//
//   runTrace(options)       one line of the director's state per frame on stdout, up to the
//                           show's end or the first frame past --until.
//   runShot(options)        the frame on screen at --shot's time, as a PNG replacing the path.
//   runRecord(options)      every frame of the show and its soundtrack into a frame sink:
//                           PNG frames in a folder, or a video through ffmpeg; progress on
//                           stderr.
//   runSoundtrack(options)  the soundtrack as the show at --fps plays it, as a WAV file.
//   renderShowSoundtrack(fps, wav, error)  that soundtrack as WAV file bytes: the song stops
//                           with the frame that stops it, silence follows to the end of the
//                           last frame. False with a one-line error if the module won't load.
#pragma once
#include <string>
#include <vector>

#include "offline/offline_options.h"

int runTrace(const OfflineOptions& options);
int runShot(const OfflineOptions& options);
int runRecord(const OfflineOptions& options);
int runSoundtrack(const OfflineOptions& options);
bool renderShowSoundtrack(int fps, std::vector<unsigned char>& wav, std::string& error);
