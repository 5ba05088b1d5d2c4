// The soundtrack rendered as the show plays it, and its stems, for measuring: 44100 Hz
// stereo floats (sound_analysis.h), each mixed once and kept.
//
//   kRenderStopMs, kRenderSeconds  where the show stops the music, and how long a render runs.
//   render(name)        "mix": the show's own offline render (the song, its stop and fade);
//                       otherwise the stem of that name (kick, snare, bass, hats, crash,
//                       cymbals, pad, lead, drums): only its instruments sound, and it falls
//                       silent where the show stops the music.
//   restOf(stem)        everything in the mix but the stem.
//   channelRender(ch)   the song with only channel ch sounding (0 = the first), silent where
//                       the show stops the music.
//   restOfChannel(ch)   everything in the mix but that channel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "director/timeline.h"

constexpr uint32_t kRenderStopMs = kMusicStopAfterMs;
constexpr double kRenderSeconds = 153.0;

struct Render {
  std::vector<float> stereo, mono;
};

const Render& render(const std::string& name);
const Render& restOf(const std::string& stem);
const Render& channelRender(int channel);
const Render& restOfChannel(int channel);
