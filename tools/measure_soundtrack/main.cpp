// measure_soundtrack: measures the soundtrack built into the program, as the show plays it, the
// way a mixing engineer would, and prints one figure a line.
//
//   usage: measure_soundtrack
//
// The mix is the show's own offline render (stopped at kMusicStopAfterMs); stems are the same song with
// every other instrument muted in libopenmpt (the rest of the mix is the render less the stem);
// single notes are struck alone. Levels are taken from band envelopes (10 ms steps), spectra
// averaged over the whole song, and loudness by BS.1770 (tests/support/sound_analysis.h). The
// figures, by what a listener hears first:
//   pulse     in each groove, the beats against the straight line that fits them: its tempo,
//             the worst beat off it, the worst kick or hat of the groove off it, the rows
//             whose tempo or ticks differ from the section's.
//   hits      each cut and flash inside a groove against an ordinary beat of its section.
//   kick      how long its body lasts and how far it falls in 200 ms and in a beat (428 ms),
//             alone; how much of each groove bar the 40-80 Hz band of the mix spends within
//             10 dB of its peak (four-on-the-floor sections); how far 120-300 Hz rises at the
//             groove's kicks (the attack), from the 30 ms before to the loudest 5 ms after;
//             the kick's 40-120 Hz power over everything else's, section by section.
//   top       the 16 kHz octave against 1 kHz; the cymbals' share of the power over 14 kHz;
//             how far each crash lifts 5-18 kHz for the second after it against the second
//             before; how long a crash alone takes to fall 20 and 40 dB; crashes closer than
//             2 s before the stabs; hats against the snare (groove sections).
//   loudness  each section (ungated LUFS), the breath at 82-93 s, the last 9 s before the
//             stabs, the loudest 400 ms, 3 s either side of each section start, the four
//             quarters of 113-148.2 s, integrated and true peak.
//   low mids  the 125 Hz, 250 Hz and 2 kHz octaves against 1 kHz; the pads' share of 177 to
//             354 Hz.
//   lead      in each section it plays, its loudness against the mix and its 400-4000 Hz
//             power against everything else there (over the bars where it sounds); the
//             melody's own channel against everything else in 400-4000 Hz bar by bar, and its
//             echo against it.
//   width     side against mid and the correlation of left and right in each groove, in the
//             full band and below 120 Hz.
//   room      the snare alone, 1-8 kHz: how far under its crack's peak it is at 200 and at
//             400 ms (its tail) and when it falls 60 dB under it.
//   harmony   bars whose chord on every beat is that of an earlier bar (the chord read off the
//             pads): of the sections' own bars, and of the song cut into 4 beats from its start
//             (bars that straddle the short sections' odd beats); and the chord heard on
//             each beat (the chroma of everything but the drums) against the pads' chord.
//   end       the last chord's level over the last quarter second before the stop, and where
//             it falls under -60 dBFS ("never" when it rings up to the stop).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../compose_soundtrack/score.h"
#include "../compose_soundtrack/song.h"
#include "platform/embedded_assets.h"
#include "sound/soundtrack.h"
#include "sound_analysis/sound_analysis.h"
#include "sound_analysis/soundtrack_renders.h"
#include "sound_analysis/soundtrack_rows.h"

namespace {

constexpr double kStepMs = 10;  // band envelopes' step

// Band envelopes of renders, cached: power every kStepMs.
const std::vector<double>& envelope(const std::string& name, double lo, double hi) {
  static std::map<std::string, std::vector<double>> cache;
  std::string key = name + " " + std::to_string(lo) + " " + std::to_string(hi);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  return cache[key] = bandEnvelope(render(name).mono, lo, hi, kStepMs);
}

size_t step(double ms) { return static_cast<size_t>(std::max(0.0, ms) / kStepMs); }

// Mean power of an envelope over [fromMs, toMs).
double meanOver(const std::vector<double>& env, double fromMs, double toMs) {
  double sum = 0;
  size_t a = step(fromMs), b = std::min(env.size(), std::max(a + 1, step(toMs)));
  for (size_t i = a; i < b; i++) sum += env[i];
  return sum / std::max<size_t>(1, b - a);
}

double maxOver(const std::vector<double>& env, double fromMs, double toMs) {
  double m = 0;
  for (size_t i = step(fromMs); i < std::min(env.size(), step(toMs)); i++)
    m = std::max(m, env[i]);
  return m;
}

// A range of figures, printed as min..max.
struct Range {
  double lo = 1e9, hi = -1e9;
  void add(double v) { lo = std::min(lo, v), hi = std::max(hi, v); }
};

double spanOf(const SectionScore& s) {
  for (size_t i = 0; i + 1 < std::size(kSections); i++)
    if (&kSections[i] == &s) return kSections[i + 1].startMs;
  return kRenderStopMs;
}

// The played rows of a section, [first, end).
std::pair<size_t, size_t> rowsOf(const SectionScore& s) {
  const std::vector<PlayedRow>& rows = playedRows();
  auto any = [](const PlayedRow&) { return true; };
  return {rowNear(rows, s.startMs, any), rowNear(rows, spanOf(s), any)};
}

bool nearACue(double ms, double distance) {
  for (uint32_t cue : pictureCues())
    if (std::fabs(ms - cue) < distance) return true;
  return false;
}

bool fourOnTheFloor(const SectionScore& s) {
  return std::strcmp(s.kick, "x...x...x...x...") == 0;
}

void measureKick() {
  std::vector<float> note = monoOf(renderNote(findEmbeddedAsset("soundtrack.xm"), "kick", 49, 1));
  std::vector<double> body = bandEnvelope(note, 40, 80, 5), all = bandEnvelope(note, 20, 20000, 5);
  double peak = *std::max_element(body.begin(), body.end()),
         allPeak = *std::max_element(all.begin(), all.end());
  size_t last = 0;
  for (size_t i = 0; i < all.size(); i++)
    if (all[i] > allPeak * 1e-6) last = i;
  std::printf(
      "kick alone: lasts %.0f ms (to -60 dB); 40-80 Hz falls %.1f dB by 200 ms, %.1f dB by 428 ms\n",
      (last + 1) * 5.0, dB(peak / body[200 / 5]), dB(peak / body[428 / 5]));
  const std::vector<PlayedRow>& rows = playedRows();
  const std::vector<double>& low = envelope("mix", 40, 80);
  const std::vector<double>& attack = envelope("mix", 120, 300);
  Range share, rise;
  double allShare = 0, allRise = 0;
  int bars = 0, kicks = 0;
  for (const SectionScore& s : kSections) {
    if (!fourOnTheFloor(s)) continue;
    auto [first, end] = rowsOf(s);
    double sectionShare = 0, sectionRise = 0;
    int sectionBars = 0, sectionKicks = 0;
    for (size_t r = first; r + 32 <= end; r += 32) {
      double from = rows[r].ms, to = rows[r + 32 < rows.size() ? r + 32 : r].ms;
      double barPeak = maxOver(low, from, to);
      int within = 0, steps = 0;
      for (size_t i = step(from); i < step(to); i++, steps++) within += low[i] > barPeak / 10;
      sectionShare += 100.0 * within / std::max(steps, 1), sectionBars++;
    }
    for (size_t r = first; r < end; r++)
      if (rows[r].kick && (r - first) % 8 == 0 && !nearACue(rows[r].ms, 300)) {
        double ms = rows[r].ms;
        sectionRise += dB(maxOver(attack, ms, ms + 30) / meanOver(attack, ms - 30, ms));
        sectionKicks++;
      }
    share.add(sectionShare / sectionBars), rise.add(sectionRise / std::max(sectionKicks, 1));
    allShare += sectionShare, bars += sectionBars, allRise += sectionRise, kicks += sectionKicks;
    std::printf(
        "  %-8s 40-80 Hz within 10 dB of the bar's peak %.0f %% of a bar; attack rise %.1f dB\n",
        s.name, sectionShare / sectionBars, sectionRise / std::max(sectionKicks, 1));
  }
  std::printf(
      "kick in four-on-the-floor bars: 40-80 Hz within 10 dB of peak %.0f..%.0f %% (mean %.0f); 120-300 Hz attack rise %.1f..%.1f dB (mean %.1f)\n",
      share.lo, share.hi, allShare / bars, rise.lo, rise.hi, allRise / kicks);
  const Render rest = restOf("kick");
  const size_t size = 8192;
  Range over;
  std::printf("kick over the rest in 40-120 Hz:");
  for (const SectionScore& s : kSections) {
    if (!s.kick[0]) continue;
    double kick =
               bandPower(averageSpectrum(render("kick").mono, at(s.startMs), at(spanOf(s)), size),
                         size, 40, 120),
           others = bandPower(averageSpectrum(rest.mono, at(s.startMs), at(spanOf(s)), size),
                              size, 40, 120);
    over.add(dB(kick / others));
    std::printf(" %s %+.1f", s.name, dB(kick / others));
  }
  std::printf(" dB (%+.1f..%+.1f)\n", over.lo, over.hi);
}

// The pulse under the hits: in each groove, the beats (every eighth row from the section's
// start up to its last beat) against the straight line that fits them best, its tempo, the
// worst beat off that grid, the worst kick or hat of the groove off it (struck before the last
// beat, away from the hits' own rows) and where, and the rows whose tempo or ticks differ from
// the section's own.
void measurePulse() {
  const std::vector<PlayedRow>& rows = playedRows();
  std::set<size_t> hitRows;
  for (uint32_t cue : pictureCues())
    hitRows.insert(rowNear(rows, cue, [](const PlayedRow& r) { return r.accent; }));
  Range off, notesOff;
  std::printf(
      "pulse (tempo of the best grid, worst beat off it, worst kick or hat off it and where, rows off the section's tempo or 3 ticks):");
  for (const SectionScore& s : kSections) {
    if (!s.kick[0]) continue;
    auto [first, end] = rowsOf(s);
    const size_t lastBeat = first + (end - first - 1) / 8 * 8;
    std::vector<double> beats;
    for (size_t r = first; r <= lastBeat; r += 8) beats.push_back(rows[r].ms);
    double n = beats.size(), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t k = 0; k < beats.size(); k++)
      sx += k, sy += beats[k], sxx += double(k) * k, sxy += k * beats[k];
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), base = (sy - slope * sx) / n;
    double worst = 0, worstNote = 0, worstNoteAt = 0;
    for (size_t k = 0; k < beats.size(); k++)
      worst = std::max(worst, std::fabs(beats[k] - (base + slope * k)));
    for (size_t r = first; r <= lastBeat; r++) {
      bool pulse = false;
      for (const Struck& note : rows[r].struck)
        pulse |= note.instrument == "kick" || note.instrument == "closed hat" ||
                 note.instrument == "open hat";
      if (!pulse || hitRows.count(r)) continue;
      double apart = std::fabs(rows[r].ms - (base + slope * (r - first) / 8.0));
      if (apart > worstNote) worstNote = apart, worstNoteAt = rows[r].ms;
    }
    int offTempo = 0, offTicks = 0;
    for (size_t r = first; r < end; r++) {
      offTempo += rows[r].bpm != rows[first].bpm;
      offTicks += rows[r].speed != 3;
    }
    off.add(worst), notesOff.add(worstNote);
    std::printf(" %s %.1f BPM %.1f ms, %.1f ms at %.2f s, %d/%d;", s.name, 60000 / slope, worst,
                worstNote, worstNoteAt / 1000, offTempo, offTicks);
  }
  std::printf(
      "\npulse: the worst beat %.1f..%.1f ms off its section's grid, the worst kick or hat %.1f..%.1f ms\n",
      off.lo, off.hi, notesOff.lo, notesOff.hi);
}

// Every cut and flash inside a groove against an ordinary beat of its section: the loudness of
// the 100 ms from the hit's row against the median of the section's beats with a kick or snare
// away from any hit.
void measureHits() {
  const LoudnessMeter meter = loudnessMeter(render("mix").stereo);
  const std::vector<PlayedRow>& rows = playedRows();
  auto cueNear = [](double ms) {
    for (uint32_t cue : pictureCues())
      if (std::fabs(ms - cue) < 300) return true;
    return false;
  };
  auto strikesSnare = [](const PlayedRow& row) {
    for (const Struck& s : row.struck)
      if (s.instrument == "snare") return true;
    return false;
  };
  Range over;
  double weakestAt = 0;
  std::printf("hits over their section's beat:");
  for (const SectionScore& s : kSections) {
    if (!s.kick[0]) continue;
    auto [first, end] = rowsOf(s);
    std::vector<double> beats;
    for (size_t r = first; r + 32 < end; r++)
      if ((r - first) % 8 == 0 && (rows[r].kick || strikesSnare(rows[r])) && !cueNear(rows[r].ms))
        beats.push_back(loudness(meter, rows[r].ms, rows[r].ms + 100));
    if (beats.empty()) continue;
    std::sort(beats.begin(), beats.end());
    double beat = beats[beats.size() / 2];
    for (uint32_t cue : pictureCues()) {
      if (cue < s.startMs || cue >= spanOf(s)) continue;
      size_t h = rowNear(rows, cue, [](const PlayedRow& r) { return r.accent; });
      double l = loudness(meter, rows[h].ms, rows[h].ms + 100) - beat;
      if (l < over.lo) weakestAt = cue;
      over.add(l);
      std::printf(" %.2f:%+.1f", cue / 1000.0, l);
    }
  }
  std::printf(" dB\nhits over the beat: %+.1f..%+.1f dB, the weakest at %.2f s\n", over.lo,
              over.hi, weakestAt / 1000);
}

double octave(const std::vector<double>& s, size_t size, double centre) {
  return bandPower(s, size, centre / std::sqrt(2.0), centre * std::sqrt(2.0));
}

void measureTop() {
  const size_t size = 16384;
  std::vector<double> mix = averageSpectrum(render("mix").mono, 0, at(kRenderStopMs), size);
  std::vector<double> cymbals =
      averageSpectrum(render("cymbals").mono, 0, at(kRenderStopMs), size);
  std::printf(
      "top: 16 kHz octave %+.1f dB against 1 kHz (8 kHz %+.1f, 4 kHz %+.1f); cymbals %.0f %% of the power over 14 kHz\n",
      dB(octave(mix, size, 16000) / octave(mix, size, 1000)),
      dB(octave(mix, size, 8000) / octave(mix, size, 1000)),
      dB(octave(mix, size, 4000) / octave(mix, size, 1000)),
      100 * bandPower(cymbals, size, 14000, 22050) / bandPower(mix, size, 14000, 22050));
  const std::vector<double>& air = envelope("mix", 5000, 18000);
  std::vector<double> crashes;
  for (const PlayedRow& row : playedRows())
    for (const Struck& s : row.struck)
      if (s.instrument == "crash") crashes.push_back(row.ms);
  Range lift;
  double worstAt = 0;
  std::printf("crash lifts of 5-18 kHz (second after against second before):");
  for (double ms : crashes) {
    double l = dB(meanOver(air, ms, ms + 1000) / meanOver(air, ms - 1000, ms - 20));
    if (l > lift.hi) worstAt = ms;
    lift.add(l);
    std::printf(" %.1f:%+.0f", ms / 1000, l);
  }
  std::printf("\ncrashes: %zu, lifts %+.1f..%+.1f dB, the most at %.2f s\n", crashes.size(),
              lift.lo, lift.hi, worstAt / 1000);
  int close = 0;
  for (size_t i = 1; i < crashes.size(); i++)
    if (crashes[i] - crashes[i - 1] < 2000 && crashes[i] < 148000) close++;
  std::vector<float> note = monoOf(renderNote(findEmbeddedAsset("soundtrack.xm"), "crash", 49, 3));
  std::vector<double> env = bandEnvelope(note, 5000, 18000, 5);
  double peak = *std::max_element(env.begin(), env.end());
  auto fallMs = [&](double db) {
    for (size_t i = 0; i < env.size(); i++)
      if (i > 2 && env[i] < peak * std::pow(10, -db / 10)) return i * 5.0;
    return env.size() * 5.0;
  };
  std::printf(
      "crash alone falls 20 dB in %.0f ms, 40 dB in %.0f ms; crashes closer than 2 s before the stabs: %d\n",
      fallMs(20), fallMs(40), close);
  const LoudnessMeter hats = loudnessMeter(render("hats").stereo),
                      snare = loudnessMeter(render("snare").stereo);
  Range hatsUnder;
  for (const SectionScore& s : kSections)
    if (s.kick[0] && s.hats[0])
      hatsUnder.add(loudness(hats, s.startMs, spanOf(s)) - loudness(snare, s.startMs, spanOf(s)));
  std::printf("hats against the snare (groove sections): %+.1f..%+.1f LU\n", hatsUnder.lo,
              hatsUnder.hi);
}

void measureLoudness() {
  const LoudnessMeter meter = loudnessMeter(render("mix").stereo);
  struct Span {
    const char* name;
    double from, to;
  };
  const Span spans[] = {{"drop", 14000, 29450},       {"main", 59800, 82080},
                        {"breath", 82080, 93100},     {"knot", 96700, 112000},
                        {"tunnel", 113000, 128100},   {"finale", 128100, 141530},
                        {"climax", 141530, 148200},   {"last 9 s", 139200, 148200},
                        {"stabs", 148200, kLastCutMs}};
  std::printf("loudness (LUFS):");
  for (const Span& s : spans) std::printf(" %s %.1f", s.name, loudness(meter, s.from, s.to));
  std::printf("\nsections:");
  for (size_t i = 0; i + 1 < std::size(kSections); i++)
    std::printf(" %s %.1f", kSections[i].name,
                loudness(meter, kSections[i].startMs,
                         std::min<double>(kRenderStopMs, kSections[i + 1].startMs)));
  double loudest = -100, loudestAt = 0;
  for (double ms = 0; ms + 400 <= kRenderStopMs; ms += 100) {
    double l = loudness(meter, ms, ms + 400);
    if (l > loudest) loudest = l, loudestAt = ms;
  }
  std::printf("\nloudest 400 ms: %.1f LUFS at %.1f s\nshort-term (3 s) across section starts:",
              loudest, loudestAt / 1000);
  for (size_t i = 1; i + 3 < std::size(kSections); i++) {
    double t = kSections[i].startMs;
    std::printf(" %s %.1f->%.1f", kSections[i].name, loudness(meter, t - 3000, t),
                loudness(meter, t, t + 3000));
  }
  std::printf("\n113 to 148.2 s by quarters:");
  for (int q = 0; q < 4; q++)
    std::printf(" %.1f", loudness(meter, 113000 + q * 8800, 113000 + (q + 1) * 8800));
  std::printf(" LUFS");
  std::printf("\nintegrated %.1f LUFS, true peak %.1f dBTP\n",
              integratedLoudness(meter, 0, kRenderStopMs), truePeakDb(render("mix").stereo));
}

void measureLowMids() {
  const size_t size = 16384;
  std::vector<double> mix = averageSpectrum(render("mix").mono, 0, at(kRenderStopMs), size);
  std::vector<double> pad = averageSpectrum(render("pad").mono, 0, at(kRenderStopMs), size);
  double k = octave(mix, size, 1000);
  std::printf(
      "octaves against 1 kHz: 63 Hz %+.1f, 125 Hz %+.1f, 250 Hz %+.1f, 500 Hz %+.1f, 2 kHz %+.1f dB; pads %.0f %% of 177-354 Hz\n",
      dB(octave(mix, size, 63) / k), dB(octave(mix, size, 125) / k),
      dB(octave(mix, size, 250) / k), dB(octave(mix, size, 500) / k),
      dB(octave(mix, size, 2000) / k),
      100 * bandPower(pad, size, 177, 354) / bandPower(mix, size, 177, 354));
}

void measureLead() {
  const Render rest = restOf("lead");
  const std::vector<PlayedRow>& rows = playedRows();
  const LoudnessMeter mixMeter = loudnessMeter(render("mix").stereo),
                      leadMeter = loudnessMeter(render("lead").stereo);
  const std::vector<double>& lead = envelope("lead", 400, 4000);
  std::vector<double> others = bandEnvelope(rest.mono, 400, 4000, kStepMs);
  Range under, front;
  for (const SectionScore& s : kSections) {
    if (!s.leadVol || !s.lead[0]) continue;
    auto [first, end] = rowsOf(s);
    double l = 0, o = 0, lu = 0;
    int bars = 0;
    for (size_t r = first; r + 32 <= end && r + 32 < rows.size(); r += 32) {
      double from = rows[r].ms, to = rows[r + 32].ms;
      if (loudness(leadMeter, from, to) < -40) continue;
      l += meanOver(lead, from, to), o += meanOver(others, from, to), bars++;
      lu += loudness(leadMeter, from, to) - loudness(mixMeter, from, to);
    }
    if (!bars) continue;
    under.add(lu / bars), front.add(dB(l / o));
    std::printf(
        "  %-8s lead %+.1f LU against the mix, %+.1f dB against the rest in 400-4000 Hz (%d bars)\n",
        s.name, lu / bars, dB(l / o), bars);
  }
  std::printf(
      "lead against the mix %+.1f..%+.1f LU; over the rest in 400-4000 Hz %+.1f..%+.1f dB\n",
      under.lo, under.hi, front.lo, front.hi);
}

// The melody's own channel (not its echo) against everything else in 400-4000 Hz, bar by bar
// where it plays, and its echo's channel against it there.
void measureMelody() {
  const std::vector<PlayedRow>& rows = playedRows();
  const LoudnessMeter leadMeter = loudnessMeter(channelRender(chLead).stereo);
  const std::vector<double> lead = bandEnvelope(channelRender(chLead).mono, 400, 4000, kStepMs),
                            echo =
                                bandEnvelope(channelRender(chLeadEcho).mono, 400, 4000, kStepMs),
                            others = bandEnvelope(restOfChannel(chLead).mono, 400, 4000, kStepMs);
  int bars = 0, front = 0;
  Range over, echoUnder;
  std::printf("melody's own channel over the rest in 400-4000 Hz, bar by bar:");
  for (const SectionScore& s : kSections) {
    if (!s.leadVol || !s.lead[0]) continue;
    auto [first, end] = rowsOf(s);
    double l = 0, e = 0;
    std::printf(" %s", s.name);
    for (size_t r = first; r + 32 <= end && r + 32 < rows.size(); r += 32) {
      double from = rows[r].ms, to = rows[r + 32].ms;
      if (loudness(leadMeter, from, to) < -40) continue;
      double d = dB(meanOver(lead, from, to) / meanOver(others, from, to));
      std::printf(" %+.1f", d);
      over.add(d), bars++, front += d >= 1;
      l += meanOver(lead, from, to), e += meanOver(echo, from, to);
    }
    echoUnder.add(dB(l / e));
  }
  std::printf(
      " dB\nmelody in front: %d of %d bars 1 dB or more over the rest (%+.1f..%+.1f dB); its echo %.1f..%.1f dB under it\n",
      front, bars, over.lo, over.hi, echoUnder.lo, echoUnder.hi);
}

// How wide each groove sounds: side against mid and the correlation of left and right, over
// the whole section in the full band and below 120 Hz.
void measureWidth() {
  const std::vector<float>& mix = render("mix").stereo;
  std::printf("width (side/mid dB, correlation; below 120 Hz side/mid):");
  for (size_t i = 0; i + 1 < std::size(kSections); i++) {
    const SectionScore& s = kSections[i];
    if (!s.kick[0]) continue;
    StereoImage all = stereoImage(mix, s.startMs, kSections[i + 1].startMs, 20, 20000),
                low = stereoImage(mix, s.startMs, kSections[i + 1].startMs, 20, 120);
    std::printf(" %s %.1f %.2f %.1f", s.name, all.sideOverMidDb, all.correlation,
                low.sideOverMidDb);
  }
  StereoImage whole = stereoImage(mix, 0, kRenderStopMs, 20, 20000);
  std::printf("\nwidth of the whole song: side %.1f dB against mid, correlation %.2f\n",
              whole.sideOverMidDb, whole.correlation);
}

// Bars repeating an earlier bar's chords, as the pads play them: the sections' own bars (a
// bar a pattern), and the song cut into bars of 4 beats from its start.
void measureHarmony() {
  const std::vector<Harmony> bars = barHarmonies();
  const std::vector<std::set<int>>& chords = chordsOnRows();
  std::vector<Harmony> songBars;
  for (size_t r = 0; r < chords.size(); r += 8) {
    if (r % 32 == 0) songBars.emplace_back();
    songBars.back().push_back(chords[r]);
  }
  std::printf(
      "harmony: bars repeating an earlier bar's chords beat for beat: %d of the sections' %zu bars, %d of the song's %zu bars of 4 beats from its start\n",
      repeatedHarmonies(bars), bars.size(), repeatedHarmonies(songBars), songBars.size());
}

// The chord heard on each beat: the pitch-class profile (chroma: magnitudes of 60-2000 Hz
// gathered by nearest semitone) of everything but the drums over 186 ms from just after the
// beat, matched to the chords of the key (the one whose three tones hold the most of it),
// against the chord the pads strike there.
void measureHeardHarmony() {
  const std::vector<PlayedRow>& rows = playedRows();
  const std::vector<std::set<int>>& scored = chordsOnRows();
  const std::vector<float>& tonal = restOf("drums").mono;
  constexpr size_t kSize = 8192;
  int beats = 0, heard = 0;
  for (size_t r = 0; r < rows.size(); r++) {
    if (rows[r].row % 8 || scored[r].size() != 3 || rows[r].ms + 250 > kRenderStopMs) continue;
    std::vector<double> spectrum = powerSpectrum(tonal, at(rows[r].ms + 30), kSize);
    double chroma[12] = {};
    for (size_t k = 1; k < spectrum.size(); k++) {
      double hz = static_cast<double>(k) * kAnalysisRate / kSize;
      if (hz < 60 || hz > 2000) continue;
      int semitone = static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440)));
      chroma[(semitone % 12 + 12) % 12] += std::sqrt(spectrum[k]);
    }
    const Chord* best = nullptr;
    double bestSum = -1;
    for (const Chord& chord : kChords) {
      double sum = chroma[chord.tones[0]] + chroma[chord.tones[1]] + chroma[chord.tones[2]];
      if (sum > bestSum) bestSum = sum, best = &chord;
    }
    beats++;
    heard += std::set<int>(best->tones, best->tones + 3) == scored[r];
  }
  std::printf(
      "harmony heard: the chord of everything but the drums is the pads' on %d of %d beats (%.0f %%)\n",
      heard, beats, 100.0 * heard / beats);
}

void measureEnd() {
  const std::vector<float>& mono = render("mix").mono;
  auto levelDb = [&](double from, double to) {
    double sum = 0;
    for (size_t i = at(from); i < at(to); i++) sum += mono[i] * mono[i];
    return dB(sum / (at(to) - at(from)));
  };
  double silentAt = 0;
  for (double ms = 150300; ms < kRenderStopMs; ms += 50)
    if (levelDb(ms, ms + 50) < -60 && silentAt == 0) silentAt = ms;
  char silent[32] = "never";
  if (silentAt > 0) std::snprintf(silent, sizeof silent, "from %.2f s", silentAt / 1000);
  std::printf(
      "last chord: %.1f dBFS over 151.8-152.05 s; under -60 dBFS before the stop: %s; %.1f dBFS just after the stop\n",
      levelDb(151800, kRenderStopMs), silent, levelDb(kRenderStopMs, kRenderStopMs + 20));
}

void measureRoom() {
  std::vector<float> note = monoOf(renderNote(findEmbeddedAsset("soundtrack.xm"), "snare", 49, 1));
  std::vector<double> band = bandEnvelope(note, 1000, 8000, 5);
  double peak = *std::max_element(band.begin(), band.end());
  size_t last = 0;
  for (size_t i = 0; i < band.size(); i++)
    if (band[i] > peak * 1e-6) last = i;
  std::printf("room: snare alone, 1-8 kHz, %.1f dB under its peak at 200 ms, %.1f dB at 400 ms, "
              "60 dB under at %.0f ms\n",
              dB(peak / band[200 / 5]), dB(peak / std::max(band[400 / 5], 1e-30)),
              (last + 1) * 5.0);
}

}  // namespace

int main() {
  if (playedRows().empty()) {
    std::fprintf(stderr, "measure_soundtrack: the built-in module does not play\n");
    return 1;
  }
  measureKick();
  measurePulse();
  measureHits();
  measureTop();
  measureLoudness();
  measureLowMids();
  measureLead();
  measureMelody();
  measureWidth();
  measureRoom();
  measureHarmony();
  measureHeardHarmony();
  measureEnd();
  return 0;
}
