// The chapters and tags of a recorded video, so that a player lists the show's scenes and
// its title.
//
//   showChapters()           the chapters in demo time, in order: one at each change of scene
//                            in the scene cue table (consecutive rows of one scene are one
//                            chapter), except a cut inside a quick run, where the scene before
//                            it and its own both last under kQuickCutMs: those stay in the
//                            chapter that opened the run. Each is named after its scene, a
//                            run of quick cuts after them, the cleared screens after the
//                            caption they open with. The first starts at 0, each ends where
//                            the next starts, the last at the end of the scene cue table.
//   videoMetadata(fps)       an FFMETADATA1 file's text for a video of the show at fps frames
//                            a second: title and artist kVideoTitle, and each chapter from
//                            the first frame that shows its start (time base 1/fps, so the
//                            times are exact frames), the last one ending with the video.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kQuickCutMs = 2000;  // a scene shown for less is a quick cut, ms
constexpr const char* kVideoTitle = "quartzmoth";

struct Chapter {
  uint32_t startMs;   // first demo ms of the chapter
  uint32_t endMs;     // where the next one starts, demo ms
  const char* title;  // what a player lists
};

std::vector<Chapter> showChapters();
std::string videoMetadata(int fps);
