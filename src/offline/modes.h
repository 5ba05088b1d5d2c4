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
//   runSoundtrack(options)  the soundtrack as the show at --fps plays it, replacing the
//                           path: a WAV file written here, or FLAC, Ogg Vorbis, Opus or MP3
//                           encoded by ffmpeg from that WAV on its standard input, tagged
//                           with title and artist; ffmpeg's messages on lines of their own.
//   renderShowSoundtrack(fps, write, error)  that soundtrack as the bytes of a WAV file,
//                           handed to write a block at a time (output_file.h): the song stops
//                           with the frame that stops it, silence follows to the end of the
//                           last frame. False with a one-line error if the module won't load
//                           or a write failed.
#pragma once
#include <string>

#include "offline/offline_options.h"
#include "offline/output_file.h"

int runTrace(const OfflineOptions& options);
int runShot(const OfflineOptions& options);
int runRecord(const OfflineOptions& options);
int runSoundtrack(const OfflineOptions& options);
bool renderShowSoundtrack(int fps, const WriteBytes& write, std::string& error);
