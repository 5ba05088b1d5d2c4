// The soundtrack measured as a mixing engineer would, on renders of the whole song: the show's
// own offline render, stems of single instruments (libopenmpt mutes the others; the rest of the
// mix is the render less the stem), notes played alone, spectra by FFT, onsets by spectral flux
// and loudness by BS.1770. Slow: the song is mixed five times over.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "../tools/compose_soundtrack/score.h"
#include "../tools/compose_soundtrack/song.h"
#include "director/timeline.h"
#include "platform/embedded_assets.h"
#include "sound/module_player.h"
#include "sound/soundtrack.h"
#include "sound_analysis/sound_analysis.h"
#include "sound_analysis/soundtrack_renders.h"
#include "sound_analysis/soundtrack_rows.h"

namespace {

// A section of the score with a groove, in time and in played rows.
struct Groove {
  const SectionScore* score;
  double fromMs, toMs;
  size_t firstRow, endRow;
};

std::vector<Groove> grooves() {
  const std::vector<PlayedRow>& rows = playedRows();
  auto any = [](const PlayedRow&) { return true; };
  std::vector<Groove> out;
  for (size_t i = 0; i + 1 < std::size(kSections); i++)
    if (kSections[i].kick[0])
      out.push_back({&kSections[i], static_cast<double>(kSections[i].startMs),
                     static_cast<double>(kSections[i + 1].startMs),
                     rowNear(rows, kSections[i].startMs, any),
                     rowNear(rows, kSections[i + 1].startMs, any)});
  return out;
}

bool strikes(const PlayedRow& row, const std::string& instrument) {
  for (const Struck& s : row.struck)
    if (s.instrument == instrument) return true;
  return false;
}

// The section's own step for a row of it (a step string has 16 steps a bar, 2 rows each).
char stepOf(const char* pattern, size_t localRow) {
  size_t n = std::strlen(pattern);
  return n == 0 || localRow % 2 ? '.' : pattern[(localRow / 2) % n];
}

bool nearACue(double ms, double distance) {
  for (uint32_t cue : pictureCues())
    if (std::fabs(ms - cue) < distance) return true;
  return false;
}

// The groove's own snare hits of a section: struck on an 'x' step of its snare, away from the
// picture's hits and outside a last bar that rolls.
std::vector<double> grooveSnares(const Groove& g) {
  const std::vector<PlayedRow>& rows = playedRows();
  bool rolls = std::strstr(g.score->ending, "roll") != nullptr;
  std::vector<double> out;
  for (size_t r = g.firstRow; r < g.endRow; r++)
    if (strikes(rows[r], "snare") && stepOf(g.score->snare, r - g.firstRow) == 'x' &&
        !nearACue(rows[r].ms, 150) && !(rolls && r + 32 >= g.endRow))
      out.push_back(rows[r].ms);
  return out;
}

// The groove's kicks on its beats, away from the picture's hits.
std::vector<double> grooveKicks(const Groove& g) {
  const std::vector<PlayedRow>& rows = playedRows();
  std::vector<double> out;
  for (size_t r = g.firstRow; r < g.endRow; r++)
    if (rows[r].kick && (r - g.firstRow) % 8 == 0 && !nearACue(rows[r].ms, 300))
      out.push_back(rows[r].ms);
  return out;
}

// Power of a band over a span of a render, averaged over 8192-frame spectra.
double spanBandPower(const Render& r, double fromMs, double toMs, double loHz, double hiHz) {
  return bandPower(averageSpectrum(r.mono, at(fromMs), at(toMs), 8192), 8192, loHz, hiHz);
}

// The snare's first 80 ms stand level with the rest of the mix or over it, between 1 and
// 8 kHz, in every section with a groove.
TEST(ModuleSlowTest, SnareCutsThroughTheMix) {
  for (const Groove& g : grooves()) {
    double snare = 0, rest = 0;
    std::vector<double> hits = grooveSnares(g);
    for (double ms : hits) {
      snare += windowBandPower(render("snare").mono, at(ms), at(80), 1000, 8000);
      rest += windowBandPower(restOf("snare").mono, at(ms), at(80), 1000, 8000);
    }
    ASSERT_FALSE(hits.empty()) << g.score->name;
    std::printf("%-8s snare over the rest, 1-8 kHz, first 80 ms: %+.1f dB (%zu hits)\n",
                g.score->name, dB(snare / rest), hits.size());
    EXPECT_GE(dB(snare / rest), 0.0) << g.score->name;
  }
}

// The kick holds 40 to 120 Hz: at least 3 dB over everything else there, in every section with
// a groove; the drums are no longer far under the tonal parts.
TEST(ModuleSlowTest, KickOwnsTheLowEnd) {
  const LoudnessMeter drums = loudnessMeter(render("drums").stereo),
                      tonal = loudnessMeter(restOf("drums").stereo);
  for (const Groove& g : grooves()) {
    double kick = spanBandPower(render("kick"), g.fromMs, g.toMs, 40, 120);
    double rest = spanBandPower(restOf("kick"), g.fromMs, g.toMs, 40, 120);
    std::printf(
        "%-8s kick over the rest, 40-120 Hz: %+.1f dB; drums against tonal parts %+.1f LU\n",
        g.score->name, dB(kick / rest),
        loudness(drums, g.fromMs, g.toMs) - loudness(tonal, g.fromMs, g.toMs));
    EXPECT_GE(dB(kick / rest), 3.0) << g.score->name;
  }
}

// The kick's body is a tone of A minor (within 30 cents), so it does not rub against the bass.
TEST(ModuleSlowTest, KickIsTunedToTheKey) {
  const int kScale[] = {9, 11, 0, 2, 4, 5, 7};  // pitch classes of A minor
  std::vector<float> kick =
      monoOf(renderNote(findEmbeddedAsset("soundtrack.xm"), "kick", 49, 0.5));
  const size_t size = 16384;
  std::vector<double> s = cleanSpectrum(kick, 0, size);
  size_t peak = 0;
  for (size_t k = 1; k + 1 < s.size(); k++)
    if (k * kAnalysisRate / size >= 30 && k * kAnalysisRate / size <= 150 &&
        (peak == 0 || s[k] > s[peak]))
      peak = k;
  ASSERT_GT(peak, 0u);
  double a = std::log(s[peak - 1]), b = std::log(s[peak]), c = std::log(s[peak + 1]);
  double hz = (peak + 0.5 * (a - c) / (a - 2 * b + c)) * kAnalysisRate / size;
  double semitones = 12 * std::log2(hz / 55.0);
  int nearest = static_cast<int>(std::lround(semitones));
  std::printf("kick body %.1f Hz, %+.0f cents from the nearest semitone\n", hz,
              100 * (semitones - nearest));
  EXPECT_LE(std::fabs(semitones - nearest), 0.3);
  EXPECT_NE(std::find(std::begin(kScale), std::end(kScale), ((9 + nearest) % 12 + 12) % 12),
            std::end(kScale))
      << hz << " Hz is not a tone of A minor";
}

// Power of a band every 10 ms over a render, and its mean and peak over a span.
std::vector<double> envelopeOf(const Render& r, double loHz, double hiHz) {
  return bandEnvelope(r.mono, loHz, hiHz, 10);
}
double meanOver(const std::vector<double>& env, double fromMs, double toMs) {
  double sum = 0;
  size_t a = static_cast<size_t>(fromMs / 10), b = static_cast<size_t>(toMs / 10);
  for (size_t i = a; i < b && i < env.size(); i++) sum += env[i];
  return sum / std::max<size_t>(1, b - a);
}
double peakOver(const std::vector<double>& env, double fromMs, double toMs) {
  double peak = 0;
  for (size_t i = static_cast<size_t>(fromMs / 10); i < toMs / 10 && i < env.size(); i++)
    peak = std::max(peak, env[i]);
  return peak;
}

// The kick punches and gets out of the way: alone, its body (40 to 80 Hz) falls at least 12 dB
// in 200 ms; in the four-on-the-floor sections the mix's 40-80 Hz band spends at most 70 % of a
// bar within 10 dB of the bar's peak, and at the groove's kicks 120-300 Hz rises at least 6 dB
// (from the 30 ms before to the loudest 10 ms of the 30 ms after).
TEST(ModuleSlowTest, KickPunchesAndDecays) {
  std::vector<float> kick =
      monoOf(renderNote(findEmbeddedAsset("soundtrack.xm"), "kick", 49, 0.5));
  std::vector<double> body = bandEnvelope(kick, 40, 80, 5);
  double peak = *std::max_element(body.begin(), body.end());
  std::printf("kick body falls %.1f dB in 200 ms\n", dB(peak / body[40]));
  EXPECT_GE(dB(peak / body[40]), 12.0) << "the kick drones";
  const std::vector<PlayedRow>& rows = playedRows();
  const std::vector<double> low = envelopeOf(render("mix"), 40, 80),
                            attack = envelopeOf(render("mix"), 120, 300);
  for (const Groove& g : grooves()) {
    if (std::strcmp(g.score->kick, "x...x...x...x...") != 0) continue;
    double share = 0, rise = 0;
    int bars = 0, kicks = 0;
    for (size_t r = g.firstRow; r + 32 <= g.endRow; r += 32, bars++) {
      double from = rows[r].ms, to = rows[r + 32].ms, barPeak = peakOver(low, from, to);
      int within = 0, steps = 0;
      for (double ms = from; ms + 10 <= to; ms += 10, steps++)
        within += meanOver(low, ms, ms + 10) > barPeak / 10;
      share += 100.0 * within / steps;
    }
    for (double ms : grooveKicks(g))
      rise += dB(peakOver(attack, ms, ms + 30) / meanOver(attack, ms - 30, ms)), kicks++;
    ASSERT_GT(bars, 0) << g.score->name;
    ASSERT_GT(kicks, 0) << g.score->name;
    std::printf("%-8s 40-80 Hz within 10 dB of the bar's peak %.0f %% of a bar, attack +%.1f dB\n",
                g.score->name, share / bars, rise / kicks);
    EXPECT_LE(share / bars, 70.0) << g.score->name;
    EXPECT_GE(rise / kicks, 6.0) << g.score->name;
  }
}

// The snare sounds in a room: alone, its 1-8 kHz band still rings 400 ms after it strikes, no
// more than 50 dB under its crack (a dry snare is gone by 300 ms), yet falls at least 18 dB by
// 200 ms so the tail does not wash over the next beat, and dies away steadily (each 100 ms from
// 100 to 500 ms quieter than the one before: no second crack, no loop).
TEST(ModuleSlowTest, TheSnareRingsInARoom) {
  std::vector<float> snare =
      monoOf(renderNote(findEmbeddedAsset("soundtrack.xm"), "snare", 49, 0.8));
  std::vector<double> band = bandEnvelope(snare, 1000, 8000, 5);
  ASSERT_GT(band.size(), 100u);
  double peak = *std::max_element(band.begin(), band.end());
  std::printf("snare alone, 1-8 kHz: %.1f dB under its peak at 200 ms, %.1f dB at 400 ms\n",
              dB(peak / band[40]), dB(peak / std::max(band[80], 1e-30)));
  EXPECT_GE(dB(peak / band[40]), 18.0) << "the room washes over the beat";
  EXPECT_LE(dB(peak / std::max(band[80], 1e-30)), 50.0) << "the snare is dry";
  auto block = [&](size_t from) {
    return std::accumulate(band.begin() + from, band.begin() + from + 20, 0.0);
  };
  for (size_t from = 40; from <= 80; from += 20)
    EXPECT_LT(block(from), block(from - 20)) << "at " << from * 5 << " ms";
}

// The bass ducks under the kick: over the 60 ms from each kick on a beat it is at least 3 dB
// under its level over the whole section.
TEST(ModuleSlowTest, BassDucksUnderTheKick) {
  const Render& bass = render("bass");
  for (const Groove& g : grooves()) {
    double under = 0, whole = 0;
    std::vector<double> kicks = grooveKicks(g);
    for (double ms : kicks)
      for (size_t i = at(ms); i < at(ms + 60); i++) under += bass.mono[i] * bass.mono[i];
    for (size_t i = at(g.fromMs); i < at(g.toMs); i++) whole += bass.mono[i] * bass.mono[i];
    ASSERT_FALSE(kicks.empty()) << g.score->name;
    double ducked = dB((under / (kicks.size() * at(60))) / (whole / (at(g.toMs) - at(g.fromMs))));
    std::printf("%-8s bass under the kick: %+.1f dB\n", g.score->name, ducked);
    EXPECT_LE(ducked, -3.0) << g.score->name;
  }
}

// The mix's balance over the whole song, by octave bands against 1 kHz: the 63 and 125 Hz
// octaves carry it (the kick's octave 5 dB over, the bass's 3 dB), 250 Hz stays at least 1 dB under 125 Hz (no low-mid mud), 2 kHz
// no more than 4 dB under, and the 16 kHz octave at least 12 dB under (no cymbal wash).
TEST(ModuleSlowTest, OctavesAreInBalance) {
  const size_t size = 16384;
  std::vector<double> s = averageSpectrum(render("mix").mono, 0, at(kRenderStopMs), size);
  auto octave = [&](double centre) {
    return dB(bandPower(s, size, centre / std::sqrt(2.0), centre * std::sqrt(2.0)) /
              bandPower(s, size, 1000 / std::sqrt(2.0), 1000 * std::sqrt(2.0)));
  };
  std::printf(
      "octave bands against 1 kHz: 31.5 Hz %+.1f, 63 Hz %+.1f, 125 Hz %+.1f, 250 Hz %+.1f, 2 kHz %+.1f, 4 kHz %+.1f, 8 kHz %+.1f, 16 kHz %+.1f dB\n",
      octave(31.5), octave(63), octave(125), octave(250), octave(2000), octave(4000),
      octave(8000), octave(16000));
  EXPECT_GE(octave(63), 5.0);
  EXPECT_GE(octave(125), 3.0);
  EXPECT_LE(octave(250), octave(125) - 1.0);
  EXPECT_GE(octave(2000), -4.0);
  EXPECT_LE(octave(16000), -12.0);
}

// Hats and crash are bright (at least half their power over 5 kHz), the hats sit under the
// snare in every section with a groove, and a crash alone dies away, 40 dB in 1.2 s.
TEST(ModuleSlowTest, CymbalsAreBrightButKeepTheirPlace) {
  for (const char* name : {"closed hat", "open hat", "crash"}) {
    std::vector<float> note =
        monoOf(renderNote(findEmbeddedAsset("soundtrack.xm"), name, 49, 0.4));
    std::vector<double> s = averageSpectrum(note, 0, note.size(), 4096);
    double share = dB(bandPower(s, 4096, 5000, 22050) / bandPower(s, 4096, 20, 22050));
    std::printf("%-10s power over 5 kHz: %+.1f dB of the whole\n", name, share);
    EXPECT_GE(share, -3.0) << name;
  }
  const LoudnessMeter hats = loudnessMeter(render("hats").stereo),
                      snare = loudnessMeter(render("snare").stereo);
  for (const Groove& g : grooves()) {
    double under = loudness(hats, g.fromMs, g.toMs) - loudness(snare, g.fromMs, g.toMs);
    std::printf("%-8s hats against the snare %+.1f LU\n", g.score->name, under);
    EXPECT_LT(under, 0.0) << g.score->name;
  }
  std::vector<float> crash =
      monoOf(renderNote(findEmbeddedAsset("soundtrack.xm"), "crash", 49, 2));
  std::vector<double> env = bandEnvelope(crash, 5000, 18000, 10);
  double peak = *std::max_element(env.begin(), env.end());
  EXPECT_LE(dB(env[120] / peak), -40.0) << "the crash rings on";
}

// Where the lead plays a theme it leads: over the bars where it sounds, its 400-4000 Hz power
// stands at least 1 dB over everything else's there.
TEST(ModuleSlowTest, LeadLeadsItsBand) {
  const std::vector<PlayedRow>& rows = playedRows();
  const LoudnessMeter lead = loudnessMeter(render("lead").stereo);
  const std::vector<double> mine = envelopeOf(render("lead"), 400, 4000),
                            others = envelopeOf(restOf("lead"), 400, 4000);
  int sections = 0;
  for (const Groove& g : grooves()) {
    if (!g.score->leadVol || !g.score->lead[0]) continue;
    double l = 0, o = 0;
    for (size_t r = g.firstRow; r + 32 <= g.endRow; r += 32) {
      double from = rows[r].ms, to = rows[r + 32].ms;
      if (loudness(lead, from, to) < -40) continue;  // a bar the lead rests
      l += meanOver(mine, from, to), o += meanOver(others, from, to);
    }
    ASSERT_GT(o, 0) << g.score->name;
    std::printf("%-8s lead over the rest, 400-4000 Hz: %+.1f dB\n", g.score->name, dB(l / o));
    EXPECT_GE(dB(l / o), 1.0) << g.score->name;
    sections++;
  }
  EXPECT_GE(sections, 5);
}

// The melody in front: bar by bar where it plays, its own channel (without its echo) stands at
// least 1 dB over everything else in 400-4000 Hz in at least 45 of its 55 bars, and in each
// section its echo stays at least 6 dB under it there.
TEST(ModuleSlowTest, TheMelodyStandsInFront) {
  const std::vector<PlayedRow>& rows = playedRows();
  const LoudnessMeter lead = loudnessMeter(channelRender(chLead).stereo);
  const std::vector<double> mine = envelopeOf(channelRender(chLead), 400, 4000),
                            echo = envelopeOf(channelRender(chLeadEcho), 400, 4000),
                            others = envelopeOf(restOfChannel(chLead), 400, 4000);
  int bars = 0, front = 0;
  for (const Groove& g : grooves()) {
    if (!g.score->leadVol || !g.score->lead[0]) continue;
    double l = 0, e = 0;
    for (size_t r = g.firstRow; r + 32 <= g.endRow; r += 32) {
      double from = rows[r].ms, to = rows[r + 32].ms;
      if (loudness(lead, from, to) < -40) continue;  // a bar the lead rests
      bars++;
      front += dB(meanOver(mine, from, to) / meanOver(others, from, to)) >= 1.0;
      l += meanOver(mine, from, to), e += meanOver(echo, from, to);
    }
    std::printf("%-8s the echo %.1f dB under the melody in 400-4000 Hz\n", g.score->name,
                dB(l / e));
    EXPECT_GE(dB(l / e), 6.0) << "the echo crowds the melody in the " << g.score->name;
  }
  std::printf("the melody 1 dB or more over the rest in %d of %d bars\n", front, bars);
  EXPECT_EQ(bars, 55);
  EXPECT_GE(front, 45);
}

// Width and room in the grooves: over the drop, the main theme, the tunnel and the finale, side
// stands 6 to 10 dB under mid with left and right correlated 0.5 to 0.8, while below 120 Hz,
// where the kick and bass sound, the mix stays mono (side 20 dB or more under mid).
TEST(ModuleSlowTest, TheGroovesAreWideAndTheirLowsMono) {
  const std::vector<float>& mix = render("mix").stereo;
  int checked = 0;
  for (const Groove& g : grooves()) {
    const std::string name = g.score->name;
    if (name != "drop" && name != "main" && name != "tunnel" && name != "finale") continue;
    StereoImage all = stereoImage(mix, g.fromMs, g.toMs, 20, 20000),
                low = stereoImage(mix, g.fromMs, g.toMs, 20, 120);
    std::printf("%-8s side %.1f dB under mid, correlation %.2f; below 120 Hz side %.1f dB\n",
                g.score->name, -all.sideOverMidDb, all.correlation, -low.sideOverMidDb);
    EXPECT_GE(all.sideOverMidDb, -10.0) << name << " sounds narrow";
    EXPECT_LE(all.sideOverMidDb, -6.0) << name << " sounds hollow";
    EXPECT_GE(all.correlation, 0.5) << name;
    EXPECT_LE(all.correlation, 0.8) << name;
    EXPECT_LE(low.sideOverMidDb, -20.0) << name << "'s lows are not mono";
    checked++;
  }
  EXPECT_EQ(checked, 4);
}

// Every note the song plays on a tonal instrument is band-limited: what lies between its
// harmonics (more than a quarter of the fundamental from any) is at least 50 dB under the note.
// Each note is looked at from 50 ms after it is struck, over about 32 of its periods.
TEST(ModuleSlowTest, TonalNotesDoNotAlias) {
  std::set<std::pair<std::string, int>> notes;
  for (const PlayedRow& row : playedRows())
    for (const Struck& s : row.struck)
      if (s.instrument == "bass" || s.instrument == "pad" || s.instrument == "arp" ||
          s.instrument == "lead")
        notes.insert({s.instrument, s.note});
  ASSERT_GT(notes.size(), 20u);
  std::map<std::string, std::pair<double, int>> worst;  // per instrument: dB and note
  for (const auto& [instrument, note] : notes) {
    double f0 = 261.6256 * std::pow(2.0, (note - 49) / 12.0), between = 0, total = 0;
    size_t size = 1;
    while (size < 32 * kAnalysisRate / f0) size <<= 1;
    std::vector<float> mono = monoOf(
        renderNote(findEmbeddedAsset("soundtrack.xm"), instrument, note, 0.05 + size / 44100.0));
    std::vector<double> s = cleanSpectrum(mono, at(50), size);
    for (size_t k = 1; k < s.size(); k++) {
      double hz = static_cast<double>(k) * kAnalysisRate / size;
      if (hz < f0 / 2) continue;
      double harmonic = std::max(1.0, std::round(hz / f0));
      total += s[k];
      if (std::fabs(hz - harmonic * f0) > f0 / 4) between += s[k];
    }
    double level = dB(between / total);
    if (!worst.count(instrument) || level > worst[instrument].first)
      worst[instrument] = {level, note};
    EXPECT_LE(level, -50.0) << instrument << " note " << note;
  }
  for (const auto& [instrument, w] : worst)
    std::printf("%-5s worst energy between harmonics %.1f dB (XM note %d)\n", instrument.c_str(),
                w.first, w.second);
}

// At every cut and flash the hit is the strongest onset within 60 ms either side, and it starts
// 0 to 15 ms after the cue.
TEST(ModuleSlowTest, HitsLandOnTheCues) {
  const Render& mix = render("mix");
  double early = 0, late = 0;
  for (uint32_t cue : pictureCues()) {
    std::vector<FluxPoint> flux = spectralFlux(mix.mono, cue - 60.0, cue + 60.0);
    auto strongest =
        std::max_element(flux.begin(), flux.end(),
                         [](const FluxPoint& a, const FluxPoint& b) { return a.flux < b.flux; });
    ASSERT_NE(strongest, flux.end());
    double offset = strongest->ms - cue;
    early = std::min(early, offset), late = std::max(late, offset);
    EXPECT_GE(offset, 0.0) << "the strongest onset near " << cue << " ms comes before it";
    EXPECT_LE(offset, 15.0) << "the strongest onset near " << cue << " ms comes late";
  }
  std::printf("strongest onsets within 60 ms of the cues: %+.0f to %+.0f ms from them\n", early,
              late);
}

// Every hit inside a groove stands at least 3 dB over an ordinary beat of its section: the
// loudness of the 100 ms from the hit's row against the median of the section's beats that
// carry a kick or snare away from any hit.
TEST(ModuleSlowTest, HitsStandOverTheBeat) {
  const LoudnessMeter meter = loudnessMeter(render("mix").stereo);
  const std::vector<PlayedRow>& rows = playedRows();
  double weakest = 1e9;
  for (const Groove& g : grooves()) {
    std::vector<double> beats;
    for (size_t r = g.firstRow; r + 32 < g.endRow; r++)
      if ((r - g.firstRow) % 8 == 0 && (rows[r].kick || strikes(rows[r], "snare")) &&
          !nearACue(rows[r].ms, 300))
        beats.push_back(loudness(meter, rows[r].ms, rows[r].ms + 100));
    if (beats.empty()) continue;
    std::sort(beats.begin(), beats.end());
    double beat = beats[beats.size() / 2];
    for (uint32_t cue : pictureCues()) {
      if (cue < g.fromMs || cue >= g.toMs) continue;
      size_t h = rowNear(rows, cue, [](const PlayedRow& r) { return r.accent; });
      double over = loudness(meter, rows[h].ms, rows[h].ms + 100) - beat;
      weakest = std::min(weakest, over);
      EXPECT_GE(over, 3.0) << "the hit at " << cue << " ms over the beat of " << g.score->name;
    }
  }
  std::printf("the weakest hit stands %+.1f dB over its section's beat\n", weakest);
}

// The last act goes somewhere: from the tunnel to the stabs each quarter of the way is at
// least 0.5 LU louder than the one before; the stabs come within 1 LU of the finale.
TEST(ModuleSlowTest, TheLastActRises) {
  const LoudnessMeter meter = loudnessMeter(render("mix").stereo);
  const double from = 113000, to = 148200, quarter = (to - from) / 4;
  double previous = loudness(meter, from, from + quarter);
  std::printf("113 to 148.2 s by quarters: %.1f", previous);
  for (int q = 1; q < 4; q++) {
    double now = loudness(meter, from + q * quarter, from + (q + 1) * quarter);
    std::printf(" %.1f", now);
    EXPECT_GE(now, previous + 0.5) << "quarter " << q + 1;
    previous = now;
  }
  double finale = loudness(meter, 128100, 148200), stabs = loudness(meter, 148200, kLastCutMs);
  std::printf(" LUFS; finale %.1f, stabs %.1f LUFS\n", finale, stabs);
  EXPECT_NEAR(stabs, finale, 1.0);
}

// The last chord rings and dies away by itself: in 250 ms steps from 150.3 s to the stop its
// level falls every step, by 0.5 to 12 dB, with no step cutting it off (shorter steps would
// catch the pads' chorus beating, not the chord's fall).
TEST(ModuleSlowTest, LastChordDecaysNaturally) {
  const Render& mix = render("mix");
  const double step = 250;  // ms
  auto levelDb = [&](double ms) {
    double sum = 0;
    for (size_t i = at(ms); i < at(ms + step); i++) sum += mix.mono[i] * mix.mono[i];
    return dB(sum / at(step));
  };
  double previous = levelDb(150300);
  std::printf("last chord, 250 ms steps from 150.3 s: %.1f", previous);
  for (double ms = 150300 + step; ms + step <= kRenderStopMs; ms += step) {
    double now = levelDb(ms);
    std::printf(" %.1f", now);
    EXPECT_LE(now, previous - 0.5) << "at " << ms << " ms the chord does not fall";
    EXPECT_GE(now, previous - 12.0) << "at " << ms << " ms the chord is cut off";
    previous = now;
  }
  std::printf(" dB\n");
}

// Other players of the format: the module rendered by Debian's xmp (libxmp, its default
// amplification) and mikmod (libmikmod's WAV writer) beside libopenmpt as the show's player
// mixes it. Each render is 16-bit stereo at 44100 Hz, read from its WAV file; empty when the
// player failed.
struct PlayerRender {
  const char* player;
  std::vector<float> stereo;
  int clipped;  // samples at full scale
};

std::vector<float> readWav(const std::string& path, int& clipped) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
  };
  std::vector<float> out;
  clipped = 0;
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4)) {
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      EXPECT_EQ(bytes[at + 10], 2) << path << ": not stereo";
      EXPECT_EQ(u32(at + 12), 44100u) << path << ": not 44100 Hz";
      EXPECT_EQ(bytes[at + 22], 16) << path << ": not 16-bit";
    }
    if (std::memcmp(&bytes[at], "data", 4) != 0) continue;
    size_t end = std::min(bytes.size(), at + 8 + u32(at + 4));
    for (size_t i = at + 8; i + 1 < end; i += 2) {
      int16_t v = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
      clipped += v == 32767 || v == -32768;
      out.push_back(v / 32768.0f);
    }
    break;
  }
  return out;
}

// The number mikmod lists for its WAV writer among its drivers (`mikmod -n`), 0 when none.
int mikmodWavDriver() {
  FILE* list = popen("mikmod -n 2>/dev/null </dev/null", "r");
  if (!list) return 0;
  char line[256];
  int driver = 0;
  while (std::fgets(line, sizeof line, list))
    if (std::strstr(line, "Wav disk writer")) driver = std::atoi(line);
  pclose(list);
  return driver;
}

std::vector<PlayerRender> playerRenders() {
  char folder[] = "/tmp/quartzmoth-players-XXXXXX";
  EXPECT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder, module = dir + "/soundtrack.xm";
  EmbeddedAsset asset = findEmbeddedAsset("soundtrack.xm");
  std::ofstream(module, std::ios::binary)
      .write(reinterpret_cast<const char*>(asset.bytes), static_cast<std::streamsize>(asset.size));
  int driver = mikmodWavDriver();
  EXPECT_GT(driver, 0) << "mikmod lists no WAV writer (is mikmod installed?)";
  // A player that plays the song again and again instead of ending is stopped by the file
  // size limit (60 MB, over three minutes), not by a clock.
  const std::string commands[] = {"xmp --norc -o " + dir + "/xmp.wav -f 44100 " + module,
                                  "mikmod -q -norc -p 0 -d " + std::to_string(driver) +
                                      ",file=" + dir + "/mikmod.wav -f 44100 " + module};
  for (const std::string& command : commands)
    EXPECT_EQ(
        std::system(("ulimit -f 60000; " + command + " >/dev/null 2>&1 </dev/null").c_str()), 0)
        << command;
  std::vector<PlayerRender> renders(3);
  openmpt_module* m = openmpt_module_create_from_memory2(
      asset.bytes, asset.size, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(m, nullptr);
  double seconds = m ? openmpt_module_get_duration_seconds(m) : 0;
  if (m) openmpt_module_destroy(m);
  renders[0] = {"libopenmpt", renderModule(asset, {}, seconds), 0};
  for (float v : renders[0].stereo) renders[0].clipped += std::fabs(v) >= 1.0f;
  renders[1].player = "libxmp";
  renders[1].stereo = readWav(dir + "/xmp.wav", renders[1].clipped);
  renders[2].player = "libmikmod";
  renders[2].stereo = readWav(dir + "/mikmod.wav", renders[2].clipped);
  std::system(("rm -rf " + dir).c_str());
  return renders;
}

// Every player plays the module alike and none clips it: the same length within 0.2 s, no
// sample at full scale, each section (and the last chord's last half second) within 1 LU of
// libopenmpt's, with the show's player's gain.
TEST(ModuleSlowTest, OtherPlayersPlayItAlike) {
  const std::vector<PlayerRender> renders = playerRenders();
  const LoudnessMeter reference = loudnessMeter(renders[0].stereo);
  const double seconds = renders[0].stereo.size() / 2.0 / kAnalysisRate;
  for (const PlayerRender& r : renders) {
    ASSERT_GT(r.stereo.size(), at(kLastCutMs) * 2) << r.player << " renders no song";
    double length = r.stereo.size() / 2.0 / kAnalysisRate;
    EXPECT_NEAR(length, seconds, 0.2) << r.player << "'s song is not libopenmpt's length";
    EXPECT_EQ(r.clipped, 0) << r.player << " clips";
    const LoudnessMeter meter = loudnessMeter(r.stereo);
    std::printf("%-10s %.2f s, %d clipped, true peak %.1f dBTP; LU against libopenmpt:", r.player,
                length, r.clipped, truePeakDb(r.stereo));
    for (size_t i = 0; i + 1 < std::size(kSections); i++) {
      double from = kSections[i].startMs,
             to = std::min<double>(kSections[i + 1].startMs, kRenderStopMs);
      double apart = loudness(meter, from, to) - loudness(reference, from, to);
      std::printf(" %s %+.1f", kSections[i].name, apart);
      EXPECT_LE(std::fabs(apart), 1.0) << r.player << " in the " << kSections[i].name;
    }
    double end = loudness(meter, kRenderStopMs - 500, kRenderStopMs) -
                 loudness(reference, kRenderStopMs - 500, kRenderStopMs);
    std::printf(" end %+.1f\n", end);
    EXPECT_LE(std::fabs(end), 1.0) << r.player << " ends otherwise";
  }
}

}  // namespace
