/*
 * Renders the soundtrack, single parts of it and the mix minus a part, and keeps each result in a
 * static map inside its function, so a repeated request costs only a lookup. The two remainder
 * functions fetch the mix and one part through the two render functions, then subtract them sample
 * by sample. Returned references stay valid as more renders are added, because a std::map does not
 * move its elements.
 */
#include "sound_analysis/soundtrack_renders.h"

#include <map>

#include "platform/embedded_assets.h"
#include "sound/soundtrack.h"
#include "sound_analysis/sound_analysis.h"

namespace {

// The stems, by the instruments that sound in them.
const std::map<std::string, std::vector<std::string>> kStems = {
    {"kick", {"kick"}},
    {"snare", {"snare"}},
    {"bass", {"bass"}},
    {"hats", {"closed hat", "open hat"}},
    {"crash", {"crash"}},
    {"cymbals", {"closed hat", "open hat", "crash"}},
    {"pad", {"pad"}},
    {"lead", {"lead"}},
    {"drums", {"kick", "snare", "closed hat", "open hat", "crash", "tom", "swell"}},
};

}  // namespace

const Render& render(const std::string& name) {
  static std::map<std::string, Render> renders;
  auto found = renders.find(name);
  if (found != renders.end()) return found->second;
  Render r;
  if (name == "mix") {
    std::vector<int16_t> samples;
    renderSoundtrack(kRenderStopMs, static_cast<uint32_t>(kRenderSeconds * 1000), samples);
    r.stereo = toFloat(samples);
  } else {
    // A name that is not a key of kStems makes the lookup throw std::out_of_range, and nothing is
    // cached.
    r.stereo = renderModule(findEmbeddedAsset("soundtrack.xm"), kStems.at(name), kRenderSeconds);
    // The tail is zeroed rather than cut off, so the length stays as rendered for the subtraction
    // in restOf.
    for (size_t i = at(kRenderStopMs) * 2; i < r.stereo.size(); i++)
      r.stereo[i] = 0;  // stopped as the show stops
  }
  r.mono = monoOf(r.stereo);
  // The assignment yields the map's own element, so the returned reference outlives r.
  return renders[name] = r;
}

const Render& restOf(const std::string& stem) {
  static std::map<std::string, Render> rests;
  auto found = rests.find(stem);
  if (found != rests.end()) return found->second;
  const Render &mix = render("mix"), &part = render(stem);
  Render r = mix;
  // The index runs over the mix, so the part must hold at least as many samples.
  for (size_t i = 0; i < r.stereo.size(); i++) r.stereo[i] -= part.stereo[i];
  for (size_t i = 0; i < r.mono.size(); i++) r.mono[i] -= part.mono[i];
  return rests[stem] = r;
}

const Render& channelRender(int channel) {
  static std::map<int, Render> renders;
  auto found = renders.find(channel);
  if (found != renders.end()) return found->second;
  Render r;
  r.stereo = renderChannels(findEmbeddedAsset("soundtrack.xm"), {channel}, kRenderSeconds);
  for (size_t i = at(kRenderStopMs) * 2; i < r.stereo.size(); i++) r.stereo[i] = 0;
  r.mono = monoOf(r.stereo);
  return renders[channel] = r;
}

const Render& restOfChannel(int channel) {
  static std::map<int, Render> rests;
  auto found = rests.find(channel);
  if (found != rests.end()) return found->second;
  const Render &mix = render("mix"), &part = channelRender(channel);
  Render r = mix;
  for (size_t i = 0; i < r.stereo.size(); i++) r.stereo[i] -= part.stereo[i];
  for (size_t i = 0; i < r.mono.size(); i++) r.mono[i] -= part.mono[i];
  return rests[channel] = r;
}
