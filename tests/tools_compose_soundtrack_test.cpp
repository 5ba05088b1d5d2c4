// The score's hits on the picture's cuts and flashes, and the embedded module: its XM header,
// its length in two players, an accent at every cut and flash of the picture, and an offline
// render that is repeatable, clean and shaped like the show.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../tools/compose_soundtrack/score.h"
#include "../tools/compose_soundtrack/song.h"
#include "director/timeline.h"
#include "platform/embedded_assets.h"
#include "sound/soundtrack.h"
#include "sound_analysis/sound_analysis.h"
#include "sound_analysis/soundtrack_rows.h"

namespace {

constexpr double kStopSeconds = kMusicStopAfterMs / 1000.0;  // the show stops the music here
constexpr int kRate = 44100;

class ModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    module = findEmbeddedAsset("soundtrack.xm");
    if (!module.bytes) FAIL() << "soundtrack.xm is not built in";
  }
  int u16(size_t at) const { return module.bytes[at] | module.bytes[at + 1] << 8; }
  uint32_t u32(size_t at) const { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; }
  EmbeddedAsset module{};
};

TEST_F(ModuleTest, HeaderFacts) {
  ASSERT_GT(module.size, 336u);
  EXPECT_EQ(std::memcmp(module.bytes, "Extended Module: ", 17), 0);
  EXPECT_EQ(module.bytes[37], 0x1A);
  EXPECT_EQ(u16(58), 0x0104);  // format version
  EXPECT_EQ(u32(60), 276u);    // header size
  int orders = u16(64), channels = u16(68), patterns = u16(70), instruments = u16(72);
  EXPECT_GE(orders, 1);
  EXPECT_LE(orders, 256);
  EXPECT_EQ(u16(66), 0);  // restart position
  EXPECT_GE(channels, 4);
  EXPECT_LE(channels, 32);
  EXPECT_GE(instruments, 9);
  EXPECT_LE(instruments, 13);
  EXPECT_EQ(u16(74) & 1, 1);  // linear frequency table
  EXPECT_EQ(u16(76), 3);      // ticks per row
  EXPECT_EQ(u16(78), 130);    // BPM
  for (int i = 0; i < orders; i++) EXPECT_LT(module.bytes[80 + i], patterns) << "order " << i;
  EXPECT_LE(module.size, 256u * 1024);
}

// Samples: every loop starts at a zero crossing and joins its end smoothly; one-shots start
// and end at silence; nothing has a DC offset. Every sample of every instrument, and every
// note maps to a sample the instrument has.
TEST_F(ModuleTest, SamplesAreClickFree) {
  size_t at = 60 + u32(60);
  int patterns = u16(70), instruments = u16(72);
  for (int p = 0; p < patterns; p++) at += u32(at) + u16(at + 7);
  for (int i = 0; i < instruments; i++) {
    size_t headerSize = u32(at);
    int samples = u16(at + 27);
    ASSERT_GE(samples, 1) << "instrument " << i + 1;
    ASSERT_LE(samples, 16) << "instrument " << i + 1;
    for (int note = 0; note < 96; note++)
      EXPECT_LT(module.bytes[at + 33 + note], samples) << "instrument " << i + 1;
    size_t data = at + headerSize + 40 * samples;
    for (int k = 0; k < samples; k++) {
      size_t sampleHeader = at + headerSize + 40 * k;
      uint32_t length = u32(sampleHeader), loopStart = u32(sampleHeader + 4),
               loopLength = u32(sampleHeader + 8);
      int type = module.bytes[sampleHeader + 14];
      bool sixteen = type & 0x10, looped = (type & 3) != 0;
      int width = sixteen ? 2 : 1;
      std::vector<double> wave(length / width);
      int value = 0;
      for (size_t n = 0; n < wave.size(); n++) {
        if (sixteen)
          value = static_cast<int16_t>(value + static_cast<int16_t>(u16(data + 2 * n)));
        else value = static_cast<int8_t>(value + static_cast<int8_t>(module.bytes[data + n]));
        wave[n] = value / (sixteen ? 32768.0 : 128.0);
      }
      ASSERT_FALSE(wave.empty());
      double mean = 0, biggestStep = 0;
      for (size_t n = 0; n < wave.size(); n++) {
        mean += wave[n] / wave.size();
        if (n) biggestStep = std::max(biggestStep, std::fabs(wave[n] - wave[n - 1]));
      }
      EXPECT_LT(std::fabs(mean), 0.01) << "instrument " << i + 1 << " sample " << k << " DC";
      if (looped) {
        size_t first = loopStart / width, last = (loopStart + loopLength) / width - 1;
        EXPECT_LT(std::fabs(wave[first]), 0.05)
            << "instrument " << i + 1 << " sample " << k << " loop start";
        EXPECT_LE(std::fabs(wave[first] - wave[last]), biggestStep)
            << "instrument " << i + 1 << " sample " << k << " loop seam";
      } else {
        EXPECT_LT(std::fabs(wave.front()), 0.02) << "instrument " << i + 1 << " sample " << k;
        EXPECT_LT(std::fabs(wave.back()), 0.02) << "instrument " << i + 1 << " sample " << k;
      }
      data += length;
    }
    at = data;
  }
  EXPECT_EQ(at, module.size);
}

TEST_F(ModuleTest, LengthInLibopenmptAndLibxmp) {
  openmpt_module* m = openmpt_module_create_from_memory2(
      module.bytes, module.size, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(m, nullptr);
  double seconds = openmpt_module_get_duration_seconds(m);
  EXPECT_GE(seconds, kStopSeconds + 0.5);
  EXPECT_LE(seconds, 157.0);
  openmpt_module_destroy(m);

  xmp_context x = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(x, module.bytes, module.size), 0);
  ASSERT_EQ(xmp_start_player(x, kRate, 0), 0);
  xmp_frame_info info;
  xmp_get_frame_info(x, &info);
  EXPECT_GE(info.total_time, kStopSeconds * 1000 + 500);
  EXPECT_LE(info.total_time, 157000);
  EXPECT_NEAR(info.total_time / 1000.0, seconds, 0.1);
  xmp_end_player(x);
  xmp_release_module(x);
  xmp_free_context(x);
}

// The score has one hit for each moment of the picture that wants one (a scene cut or a
// flash), and its last chord on the last cut, the last of those moments.
TEST(Score, EveryCutOrFlashHasItsHit) {
  EXPECT_EQ(std::size(kHits), pictureCues().size());
  EXPECT_EQ(kLastChordMs, kLastCutMs);
  EXPECT_EQ(pictureCues().back(), kLastCutMs);
  EXPECT_EQ(kHits[std::size(kHits) - 1].kind, 'F') << "the last chord is not a full chord";
}

// Every cut and flash has an accent whose row starts 0 to 15 ms after it (the hit's onset
// comes with its row's start), so no hit sounds before its cut or lags it.
TEST_F(ModuleTest, EveryCutAndFlashHasAnAccent) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty()) << "the song does not play through";
  EXPECT_NEAR(rows.back().ms / 1000, 154.0, 0.1);
  for (uint32_t cue : pictureCues()) {
    size_t i = rowNear(rows, cue, [](const PlayedRow& r) { return r.accent; });
    ASSERT_LT(i, rows.size());
    EXPECT_GE(rows[i].ms - cue, 0.0) << "the accent at " << cue << " ms comes before it";
    EXPECT_LE(rows[i].ms - cue, 15.0) << "the accent at " << cue << " ms comes late";
  }
}

// The rows of the hits: for each cut and flash, the accent nearest to it.
std::set<size_t> hitRowsOf(const std::vector<PlayedRow>& rows) {
  std::set<size_t> out;
  for (uint32_t cue : pictureCues())
    out.insert(rowNear(rows, cue, [](const PlayedRow& r) { return r.accent; }));
  return out;
}

// A section's beats, every eighth row from its first row up to the first row of its last beat
// (which may be shortened to meet the next cut), and the straight line that fits them best:
// where a row of the section falls on that steady grid.
struct BeatGrid {
  size_t first, lastBeat;     // rows
  std::vector<double> beats;  // ms
  double base, slope;         // ms, ms a beat
  double at(size_t row) const { return base + slope * (row - first) / 8.0; }
};
BeatGrid beatGrid(const std::vector<PlayedRow>& rows, size_t first, size_t end) {
  BeatGrid g{first, first + (end - first - 1) / 8 * 8, {}, 0, 0};
  for (size_t r = first; r <= g.lastBeat; r += 8) g.beats.push_back(rows[r].ms);
  double n = g.beats.size(), sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t k = 0; k < g.beats.size(); k++)
    sx += k, sy += g.beats[k], sxx += double(k) * k, sxy += k * g.beats[k];
  g.slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  g.base = (sy - g.slope * sx) / n;
  return g;
}

// Every section of the score starts on the row nearest to its time, and a section with a
// groove is a whole number of bars (32 rows) that keeps one tempo from its first row to its
// last but in the half beat (4 rows) either side of a hit, where a stab may bend the rows
// between two eighths of the pulse; the song begins at 130 BPM, 3 ticks a row.
TEST_F(ModuleTest, SectionsAreWholeBars) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].bpm, 130);
  EXPECT_EQ(rows[0].speed, 3);
  const std::set<size_t> hits = hitRowsOf(rows);
  size_t sections = std::size(kSections);
  std::vector<size_t> starts;
  for (size_t i = 0; i + 1 < sections; i++) {
    size_t at = rowNear(rows, kSections[i].startMs, [](const PlayedRow&) { return true; });
    EXPECT_LE(std::fabs(rows[at].ms - kSections[i].startMs), 12.0)
        << kSections[i].name << " starts off its time";
    starts.push_back(at);
  }
  starts.push_back(rows.size());
  for (size_t i = 0; i + 1 < sections; i++) {
    if (!kSections[i].kick[0]) continue;
    size_t length = starts[i + 1] - starts[i];
    EXPECT_EQ(length % 32, 0u) << kSections[i].name << " is " << length / 32 << " bars and "
                               << length % 32 << " rows";
    for (size_t r = starts[i]; r < starts[i + 1]; r++) {
      if (rows[r].bpm == rows[starts[i]].bpm) continue;
      auto nearest = hits.lower_bound(r >= 4 ? r - 4 : 0);
      EXPECT_TRUE(nearest != hits.end() && *nearest <= r + 4)
          << kSections[i].name << " changes tempo away from its hits, row " << r - starts[i];
    }
  }
}

// A groove with no cut or flash inside it keeps one steady pulse: one tempo from its first row
// to its last, and every beat within 5 ms of the straight line through its beats (its last beat
// may be shortened to meet the next cut: only its beat starts count).
TEST_F(ModuleTest, GroovesWithoutHitsInsideKeepASteadyPulse) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  auto any = [](const PlayedRow&) { return true; };
  int checked = 0;
  for (size_t i = 0; i + 1 < std::size(kSections); i++) {
    const SectionScore& s = kSections[i];
    bool hitInside = false;
    for (uint32_t cue : pictureCues())
      hitInside |= cue > s.startMs && cue < kSections[i + 1].startMs;
    if (!s.kick[0] || hitInside) continue;
    size_t first = rowNear(rows, s.startMs, any),
           end = rowNear(rows, kSections[i + 1].startMs, any);
    const BeatGrid grid = beatGrid(rows, first, end);
    for (size_t k = 0; k < grid.beats.size(); k++)
      EXPECT_LE(std::fabs(grid.beats[k] - grid.at(first + 8 * k)), 5.0)
          << s.name << "'s beat " << k << " is off its grid";
    for (size_t r = first; r < end; r++)
      EXPECT_EQ(rows[r].bpm, rows[first].bpm) << s.name << " changes tempo at row " << r - first;
    checked++;
  }
  EXPECT_GE(checked, 7);
}

// Every groove, with cuts and flashes inside it or not, keeps its pulse on one steady grid:
// every beat, and every kick and hat of the groove up to its last beat, starts within 5 ms of
// the straight line through its beats. A hit that falls between the beats is a stab over the
// pulse; it does not bend it.
TEST_F(ModuleTest, EveryGrooveKeepsItsPulseOnOneGrid) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  const std::set<size_t> hits = hitRowsOf(rows);
  auto any = [](const PlayedRow&) { return true; };
  int checked = 0, withHits = 0;
  for (size_t i = 0; i + 1 < std::size(kSections); i++) {
    const SectionScore& s = kSections[i];
    if (!s.kick[0]) continue;
    size_t first = rowNear(rows, s.startMs, any),
           end = rowNear(rows, kSections[i + 1].startMs, any);
    const BeatGrid grid = beatGrid(rows, first, end);
    for (size_t k = 0; k < grid.beats.size(); k++)
      EXPECT_LE(std::fabs(grid.beats[k] - grid.at(first + 8 * k)), 5.0)
          << s.name << "'s beat " << k << " is " << grid.beats[k] - grid.at(first + 8 * k)
          << " ms off its grid";
    int pulse = 0;
    for (size_t r = first; r <= grid.lastBeat; r++) {
      bool struck = false;
      for (const Struck& note : rows[r].struck)
        struck |= note.instrument == "kick" || note.instrument == "closed hat" ||
                  note.instrument == "open hat";
      if (!struck || hits.count(r)) continue;
      pulse++;
      EXPECT_LE(std::fabs(rows[r].ms - grid.at(r)), 5.0)
          << s.name << "'s kick or hat at " << rows[r].ms / 1000 << " s is "
          << rows[r].ms - grid.at(r) << " ms off its grid";
    }
    EXPECT_GE(pulse, static_cast<int>(grid.beats.size())) << s.name;
    bool hitInside = false;
    for (size_t h : hits) hitInside |= h > first && h < end;
    checked++, withHits += hitInside;
  }
  EXPECT_GE(checked, 10);
  EXPECT_GE(withHits, 3);
}

// No kick sounds in the two rows before or after a pinned hit (a cut or a flash) except the
// hits' own, so nothing doubles a hit.
TEST_F(ModuleTest, NoGrooveKickBesideAHit) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  auto accent = [](const PlayedRow& r) { return r.accent; };
  std::vector<bool> pinned(rows.size() + 1, false);
  for (uint32_t cue : pictureCues()) pinned[rowNear(rows, cue, accent)] = true;
  for (uint32_t cue : pictureCues()) {
    size_t h = rowNear(rows, cue, accent);
    ASSERT_LT(h, rows.size());
    for (int d : {-2, -1, 1, 2}) {
      size_t r = h + d;
      if (r < rows.size() && !pinned[r])
        EXPECT_FALSE(rows[r].kick) << "a kick " << d << " rows from the hit at " << cue << " ms";
    }
  }
}

// Nothing but the hits themselves starts in the two rows before or after a hit: no groove,
// roll, fill, bass, arpeggio, lead or echo note blurs it.
TEST_F(ModuleTest, NothingStartsBesideAHit) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  auto accent = [](const PlayedRow& r) { return r.accent; };
  std::vector<bool> pinned(rows.size() + 1, false);
  for (uint32_t cue : pictureCues()) pinned[rowNear(rows, cue, accent)] = true;
  for (uint32_t cue : pictureCues()) {
    size_t h = rowNear(rows, cue, accent);
    for (int d : {-2, -1, 1, 2}) {
      size_t r = h + d;
      if (r >= rows.size() || pinned[r]) continue;
      for (const Struck& s : rows[r].struck)
        ADD_FAILURE() << s.instrument << " starts " << d << " rows from the hit at " << cue
                      << " ms";
    }
  }
}

// No two kicks come closer than 200 ms, so no hit is a double kick.
TEST_F(ModuleTest, KicksStandApart) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  double previous = -1e9;
  int kicks = 0;
  for (const PlayedRow& row : rows) {
    if (!row.kick) continue;
    EXPECT_GE(row.ms - previous, 200.0) << "kicks at " << previous << " and " << row.ms << " ms";
    previous = row.ms, kicks++;
  }
  EXPECT_GT(kicks, 100);
}

// The ball column's music moves on: from the finale to the stabs none of its two-bar
// stretches (64 rows) plays the same notes on the bass, pads, arpeggio and lead, row for row,
// as an earlier one of it.
TEST_F(ModuleTest, TheFinaleNeverRepeatsTwoBars) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  uint32_t fromMs = 0, toMs = 0;
  for (const SectionScore& s : kSections) {
    if (std::string(s.name) == "finale") fromMs = s.startMs;
    if (std::string(s.name) == "stabs") toMs = s.startMs;
  }
  ASSERT_LT(fromMs, toMs);
  auto any = [](const PlayedRow&) { return true; };
  size_t first = rowNear(rows, fromMs, any), end = rowNear(rows, toMs, any);
  std::vector<std::multiset<std::string>> chunks;  // "row instrument note" of every tonal note
  for (size_t r = first; r + 64 <= end; r += 64) {
    std::multiset<std::string> chunk;
    for (size_t i = r; i < r + 64; i++)
      for (const Struck& s : rows[i].struck)
        if (s.instrument == "bass" || s.instrument == "pad" || s.instrument == "arp" ||
            s.instrument == "lead")
          chunk.insert(std::to_string(i - r) + " " + s.instrument + " " + std::to_string(s.note));
    for (size_t c = 0; c < chunks.size(); c++)
      EXPECT_NE(chunk, chunks[c])
          << "bars " << 2 * chunks.size() + 1 << "-" << 2 * chunks.size() + 2
          << " of the finale repeat bars " << 2 * c + 1 << "-" << 2 * c + 2;
    chunks.push_back(chunk);
  }
  EXPECT_GE(chunks.size(), 6u);
}

// Each of the five stabs and the last chord is a full chord: lead, arpeggio, the bass in
// octaves and a crash strike together.
TEST_F(ModuleTest, StabsAreFullChords) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  for (uint32_t ms : {148200u, 148600u, 149000u, 149400u, 149800u}) {
    size_t at = rowNear(rows, ms, [](const PlayedRow& r) { return r.accent; });
    std::multiset<std::string> struck;
    for (const Struck& s : rows[at].struck) struck.insert(s.instrument);
    for (const char* part : {"lead", "arp", "crash", "kick"})
      EXPECT_TRUE(struck.count(part)) << part << " at " << ms;
    EXPECT_GE(struck.count("bass"), 2u) << "no octave bass at " << ms;
  }
}

// Whenever the chord changes, the bass either strikes the new chord or has been released: no
// old root rings on under a new chord.
TEST_F(ModuleTest, BassDoesNotRingIntoTheNextChord) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  int bass = 0;  // the bass's last event
  int changes = 0;
  for (const PlayedRow& row : rows) {
    if (row.padNotes[0] && row.bassEvent == 0) {
      changes++;
      EXPECT_NE(bass, 1) << "the bass rings into the chord at " << row.ms << " ms";
    }
    if (row.bassEvent) bass = row.bassEvent;
  }
  EXPECT_GT(changes, 10);
}

// The five cuts and the last chord: each stab strikes its chord, ending E major to A minor.
TEST_F(ModuleTest, EndsOnADominantToTonicCadence) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  struct Stab {
    uint32_t ms;
    int pitchClasses[3];  // C = 0, sorted
  };
  const Stab stabs[] = {{148200, {0, 5, 9}}, {148600, {2, 7, 11}}, {149000, {4, 7, 11}},
                        {149400, {0, 5, 9}}, {149800, {4, 8, 11}}, {kLastCutMs, {0, 4, 9}}};
  for (const Stab& stab : stabs) {
    size_t at = rowNear(rows, stab.ms, [](const PlayedRow& r) { return r.padNotes[0] != 0; });
    ASSERT_LT(at, rows.size());
    const PlayedRow& row = rows[at];
    EXPECT_LE(std::fabs(row.ms - stab.ms), 25.0) << "no chord at " << stab.ms;
    std::vector<int> classes;
    for (int note : row.padNotes) classes.push_back((note - 1) % 12);
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, std::vector<int>(stab.pitchClasses, stab.pitchClasses + 3))
        << "the chord at " << stab.ms;
  }
}

// The harmony moves on: no more than half the bars play an earlier bar's chords beat for beat,
// so that no long stretch sounds like one chord loop.
TEST_F(ModuleTest, HalfTheBarsBringNewHarmony) {
  ASSERT_FALSE(playedRows().empty());
  std::vector<Harmony> bars = barHarmonies();
  ASSERT_GE(bars.size(), 80u);
  EXPECT_LE(2 * repeatedHarmonies(bars), static_cast<int>(bars.size()))
      << repeatedHarmonies(bars) << " of " << bars.size() << " bars repeat an earlier bar";
}

// On the strong beats (1 and 3) the melody strikes a tone of the chord under it; a note held
// over the beat is free.
TEST_F(ModuleTest, TheMelodyStrikesChordTonesOnTheStrongBeats) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  const std::vector<std::set<int>>& chords = chordsOnRows();
  static const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  int struck = 0;
  for (size_t r = 0; r < rows.size(); r++) {
    if (rows[r].notes[chLead] <= 0 || rows[r].row % 16 != 0) continue;
    struck++;
    int pitchClass = (rows[r].notes[chLead] - 1) % 12;
    EXPECT_TRUE(chords[r].count(pitchClass))
        << "the melody's " << kNames[pitchClass] << " at " << rows[r].ms / 1000 << " s (bar "
        << rows[r].order + 1 << ", beat " << rows[r].row / 8 + 1 << ") is not in the chord";
  }
  EXPECT_GT(struck, 50);
}

// Nothing of the melody rubs a semitone against a tone its chord takes from outside the key
// (the G sharp of E major, the F sharp of D major, the B flat of B flat major): no G over E, no
// B or A over B flat, wherever a note of the lead, its echo or the arpeggio's echo (which
// carry notes over into the next chord) sounds, struck or held.
TEST_F(ModuleTest, TheMelodyKeepsClearOfBorrowedTones) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  const std::vector<std::set<int>>& chords = chordsOnRows();
  const std::set<int> key = {9, 11, 0, 2, 4, 5, 7};  // A minor, natural: pitch classes
  for (int channel : {chLead, chLeadEcho, chArpEcho}) {
    int sounding = -1, borrowed = 0;  // the pitch class sounding, -1 none
    std::string rubs;                 // where each rub starts, in s
    bool rubbing = false;
    for (size_t r = 0; r < rows.size(); r++) {
      int note = rows[r].notes[channel];
      if (note) sounding = note > 0 ? (note - 1) % 12 : -1;
      bool rub = false;
      for (int tone : chords[r]) {
        if (sounding < 0 || key.count(tone)) continue;
        borrowed++;
        int apart = (sounding - tone + 12) % 12;
        rub = rub || apart == 1 || apart == 11;
      }
      if (rub && !rubbing) rubs += " " + std::to_string(rows[r].ms / 1000);
      rubbing = rub;
    }
    EXPECT_EQ(rubs, "") << "channel " << channel
                        << " rubs against a borrowed tone from these times";
    EXPECT_GT(borrowed, 10);
  }
}

// The soundtrack as the show plays it, mixed once for the tests below.
const std::vector<int16_t>& showRender() {
  static std::vector<int16_t> samples;
  if (samples.empty()) renderSoundtrack(kMusicStopAfterMs, kShowEndAfterMs, samples);
  return samples;
}

// Peak and RMS of [fromMs, toMs), in dB of full scale.
struct Level {
  double peak, rms;
};
Level level(const std::vector<int16_t>& s, double fromMs, double toMs) {
  size_t a = 2 * static_cast<size_t>(fromMs * kRate / 1000),
         b = 2 * static_cast<size_t>(toMs * kRate / 1000);
  double peak = 0, sum = 0;
  for (size_t i = a; i < b; i++) {
    peak = std::max(peak, std::fabs(s[i] / 32768.0));
    sum += (s[i] / 32768.0) * (s[i] / 32768.0);
  }
  return {20 * std::log10(peak + 1e-9), 10 * std::log10(sum / (b - a) + 1e-12)};
}

TEST_F(ModuleTest, OfflineRenderIsRepeatableAndClean) {
  const std::vector<int16_t>& first = showRender();
  ASSERT_EQ(first.size(), 2u * 158 * kRate);
  std::vector<int16_t> second;
  ASSERT_TRUE(renderSoundtrack(kMusicStopAfterMs, kShowEndAfterMs, second));
  EXPECT_TRUE(first == second) << "two renders differ";
  EXPECT_LE(level(first, 0, kShowEndAfterMs).peak, -1.0);
  double mean[2] = {0, 0};
  for (size_t i = 0; i < first.size(); i++) mean[i % 2] += first[i] / 32768.0;
  for (double m : mean) EXPECT_LT(std::fabs(m / (first.size() / 2)), 0.002) << "DC offset";
}

TEST_F(ModuleTest, RenderFollowsThePicture) {
  const std::vector<int16_t>& s = showRender();
  ASSERT_FALSE(s.empty());
  double opening = level(s, 1000, 13000).rms, drop = level(s, 14500, 21000).rms;
  EXPECT_LT(opening, drop - 6) << "the opening is not quieter than the drop";
  EXPECT_LT(level(s, 29700, 30200).rms, level(s, 28000, 29400).rms - 10)
      << "the break does not hold its breath";
  EXPECT_LT(level(s, 112400, 112950).rms, level(s, 110000, 111900).rms - 6)
      << "no hush in the dark";
  EXPECT_GT(level(s, kLastCutMs, kLastCutMs + 400).peak, -20.0) << "no last chord";
  EXPECT_LT(level(s, 151800, kMusicStopAfterMs).rms, level(s, kLastCutMs, kLastCutMs + 400).rms - 15)
      << "the last chord does not die away";
  EXPECT_GE(level(s, 151800, kMusicStopAfterMs).rms, -45.0)
      << "the last chord is gone before the stop";
  EXPECT_LT(level(s, kMusicStopAfterMs, kMusicStopAfterMs + 20).peak,
            level(s, 151950, kMusicStopAfterMs).peak)
      << "the stop does not fade";
  EXPECT_LT(level(s, kMusicStopAfterMs + 20, kShowEndAfterMs).peak, -100.0)
      << "sound after the stop's fade";
}

// Loudness of the show's render in LUFS: of a span without gating, and integrated.
const LoudnessMeter& showMeter() {
  static LoudnessMeter meter = loudnessMeter(toFloat(showRender()));
  return meter;
}
double loudness(double fromMs, double toMs) { return loudness(showMeter(), fromMs, toMs); }
double integratedLoudness(double fromMs, double toMs) {
  return integratedLoudness(showMeter(), fromMs, toMs);
}

// The dynamic arc: a hushed opening and break; from the drop to the climax a ramp with one
// breath (the chequer sheet, 82 to 93 s) under the main theme and the knot; the knot over the
// main theme and building into the fade at 112 s; the tunnel and the finale not under the knot;
// the last 9 s before the stabs well over the drop and the loudest moment in the last act; the
// whole mix at -14 LUFS with its true peak at or under -1 dBFS.
TEST_F(ModuleTest, LoudnessFollowsTheShow) {
  const std::vector<int16_t>& s = showRender();
  ASSERT_FALSE(s.empty());
  double opening = loudness(1000, 13000), drop = loudness(14000, 29450),
         hush = loudness(29450, 30290);
  double main = loudness(59800, 82080), breath = loudness(82080, 93100),
         knot = loudness(96700, 112020);
  double tunnel = loudness(113000, 128100), finale = loudness(128100, 141530),
         lastNine = loudness(139200, 148200);
  EXPECT_LE(opening, drop - 6) << "the opening is not well under the drop";
  EXPECT_LE(hush, drop - 8) << "the break is not hushed";
  EXPECT_GE(main, drop - 1.5) << "the main theme drops back under the drop";
  EXPECT_LE(breath, std::min(main, knot) - 1.5) << "no breath before the knot";
  EXPECT_GE(knot, main + 1) << "the knot does not rise above the main theme";
  EXPECT_GE(tunnel, knot) << "the tunnel falls back under the knot";
  EXPECT_GE(finale, knot) << "the finale falls back under the knot";
  EXPECT_GE(lastNine, drop + 2) << "the climb into the stabs does not reach over the drop";
  EXPECT_GE(loudness(109020, 112020), loudness(96700, 99700) + 1.5)
      << "nothing builds into the fade";
  double loudest = -100, loudestAt = 0;
  for (double ms = 0; ms + 400 <= kMusicStopAfterMs; ms += 100)
    if (loudness(ms, ms + 400) > loudest) loudest = loudness(ms, ms + 400), loudestAt = ms;
  EXPECT_GE(loudestAt, 113000) << "the loudest 400 ms come before the last act";
  double whole = integratedLoudness(0, kMusicStopAfterMs);
  EXPECT_NEAR(whole, -14.0, 0.5) << "the whole mix";
  double peak = truePeakDb(toFloat(s));
  EXPECT_LE(peak, -1.0);
  std::printf(
      "opening %.1f drop %.1f break %.1f main %.1f breath %.1f knot %.1f tunnel %.1f finale %.1f last 9 s %.1f loudest %.1f at %.1f s whole %.1f LUFS, true peak %.1f dBFS\n",
      opening, drop, hush, main, breath, knot, tunnel, finale, lastNine, loudest,
      loudestAt / 1000, whole, peak);
}

// Crashes come one at a time: before the stabs no two within 2 s, so none is washed into the
// next.
TEST_F(ModuleTest, CrashesStandApart) {
  const std::vector<PlayedRow>& rows = playedRows();
  ASSERT_FALSE(rows.empty());
  double previous = -1e9;
  int crashes = 0;
  for (const PlayedRow& row : rows) {
    if (row.ms >= 148200) break;
    for (const Struck& s : row.struck)
      if (s.instrument == "crash") {
        EXPECT_GE(row.ms - previous, 2000.0)
            << "crashes at " << previous << " and " << row.ms << " ms";
        previous = row.ms, crashes++;
      }
  }
  EXPECT_GE(crashes, 8);
}

}  // namespace
