// compose_soundtrack OUT.xm: writes the show's soundtrack, an XM module, from the score in
// tools/score/soundtrack_score.h. Samples are synthesised here; the output is the same on
// every run. After writing the patterns it mixes the song once with libopenmpt and, should the
// mix peak above -1.5 dBFS, lowers the global volume (Gxx on the first row) until it does not.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "score/soundtrack_score.h"

// ---- Timing --------------------------------------------------------------------------------

constexpr int kStartBpm = 130;                    // the module's own tempo, the first bar's
constexpr int kDefaultSpeed = 3;                  // ticks per row
constexpr int kRowsPerBeat = 8;
constexpr int kRowsPerBar = 32;                   // 4 beats
constexpr int kRowsPerStep = 2;                   // a sixteenth note
constexpr int kMixRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Samples in one tick at a tempo: the player mixes 2.5 / bpm s a tick, cut to whole samples
// (848 at 130 BPM, so a tick there lasts 19.229 ms); row times are counted on that clock.
static int samplesPerTick(int bpm) { return kMixRate * 5 / (2 * bpm); }

// ---- Channels and instruments ----------------------------------------------------------------

enum Channel {
  chKick, chSnare, chHats, chCrash, chTom, chBass, chPad0, chPad1, chPad2, chArp, chArpEcho,
  chLead, chLeadEcho, kChannels
};  // chHats also carries the speed changes, chKick the tempo changes, chCrash the global volume

enum InstrumentId {
  insKick = 1, insSnare, insClosedHat, insOpenHat, insCrash, insTom, insBass, insPad, insArp,
  insLead, insSwell, kInstrumentCount = insSwell
};

constexpr int kKeyOff = 97;  // XM note "key off"
constexpr int kSwellTop = 22;  // volume a noise swell rises to

struct Cell {
  uint8_t note = 0;    // 1..96 (1 = C-0), 97 key off, 0 none
  uint8_t ins = 0;     // 1..kInstrumentCount, 0 none
  uint8_t vol = 0;     // volume column: 0x10 + 0..64, 0 none
  uint8_t fx = 0;      // effect and its parameter (fx 0 with param 0: none)
  uint8_t param = 0;
};

// Where each channel sits in the stereo picture: 0 left, 128 centre, 255 right.
static const int kChannelPan[kChannels] = {
  128, 128, 128, 128, 112,  // kick, snare, hats, crash, toms and swell
  128, 40, 128, 216,        // bass, the three pad voices spread wide
  84, 204, 128, 52,         // arpeggio left, its echo right; lead centre, its echo left
};

struct SectionSpan {
  const SectionScore* score;
  int first, end;  // rows [first, end)
};

// The whole song, row by row, and what is known about each row.
static struct {
  std::vector<std::array<Cell, kChannels>> rows;
  std::vector<int> bpm;            // tempo of each row
  std::vector<int> speed;          // ticks in each row
  std::vector<double> nominalMs;   // where each row starts on its section's steady grid
  std::vector<SectionSpan> spans;  // the sections, in order
  std::vector<int> chordAt;        // chord index in force at each row
  std::vector<bool> chordChanges;  // a chord starts at this row
  std::vector<bool> nearHit;       // within two rows of a pinned hit
} song;

static int xmNote(int midi) { return midi - 11; }  // MIDI 60 (C4) is the XM note C-4 (49)

static void putNote(int row, int ch, int midi, int ins, int vol) {
  Cell& c = song.rows[row][ch];
  c.note = static_cast<uint8_t>(xmNote(midi));
  c.ins = static_cast<uint8_t>(ins);
  c.vol = static_cast<uint8_t>(0x10 + std::clamp(vol, 0, 64));
  if (kChannelPan[ch] != 128) {  // a note resets the panning: set it again
    c.fx = 0x8;
    c.param = static_cast<uint8_t>(kChannelPan[ch]);
  }
}
static void putKeyOff(int row, int ch) {
  Cell& c = song.rows[row][ch];
  c = Cell{};
  c.note = kKeyOff;
}

// ---- Chords ---------------------------------------------------------------------------------

struct Chord {
  const char* name;
  int root;         // pitch class, C = 0
  int tones[3];     // pitch classes, root first
};

// The chords of A minor (E major from its harmonic form, for the turn back to Am).
static const Chord kChords[] = {
  {"Am", 9, {9, 0, 4}},   // i
  {"Dm", 2, {2, 5, 9}},   // iv
  {"Em", 4, {4, 7, 11}},  // v
  {"F", 5, {5, 9, 0}},    // VI
  {"G", 7, {7, 11, 2}},   // VII
  {"C", 0, {0, 4, 7}},    // III
  {"E", 4, {4, 8, 11}},   // V
};

static int chordIndex(const std::string& name) {
  for (size_t i = 0; i < std::size(kChords); i++)
    if (name == kChords[i].name) return static_cast<int>(i);
  std::fprintf(stderr, "compose_soundtrack: unknown chord %s\n", name.c_str());
  std::exit(1);
}

// The chord's tones placed in [low, low + 12), upwards from the lowest.
static std::array<int, 3> voicing(const Chord& chord, int low) {
  std::array<int, 3> notes;
  for (int i = 0; i < 3; i++) notes[i] = low + ((chord.tones[i] - low) % 12 + 12) % 12;
  std::sort(notes.begin(), notes.end());
  return notes;
}
static int bassRoot(const Chord& chord) { return 33 + ((chord.root - 9) % 12 + 12) % 12; }  // A1..G#2

static std::vector<std::string> words(const std::string& text, char separator = ' ') {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string word;
  while (std::getline(in, word, separator))
    if (!word.empty() && word.find_first_not_of(' ') != std::string::npos) out.push_back(word);
  return out;
}

// "C#5" -> MIDI note.
static int parseNote(const std::string& token) {
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int pc = kSteps[token[0] - 'A'];
  size_t i = 1;
  if (token[i] == '#') pc++, i++;
  if (token[i] == 'b') pc--, i++;
  return 12 * (token[i] - '0' + 1) + pc;
}

// ---- The grid: sections, tempi, pins ---------------------------------------------------------

// The tempo of each bar of a section that is to fill durationMs: steady, or rising bar by bar
// from fromBpm; the one that fits best in whole ticks.
static std::vector<int> sectionTempi(const SectionScore& sc, double durationMs) {
  int bars = (sc.beats * kRowsPerBeat + kRowsPerBar - 1) / kRowsPerBar;
  std::vector<int> best;
  double bestError = 1e18;
  for (int to = 32; to <= 255; to++) {
    std::vector<int> tempi(bars);
    double samples = 0;
    for (int b = 0; b < bars; b++) {
      tempi[b] = sc.fromBpm == 0 || bars == 1
                     ? to
                     : static_cast<int>(std::lround(sc.fromBpm + (to - sc.fromBpm) * b / (bars - 1.0)));
      int rowsInBar = std::min(kRowsPerBar, sc.beats * kRowsPerBeat - b * kRowsPerBar);
      samples += rowsInBar * kDefaultSpeed * samplesPerTick(tempi[b]);
    }
    double error = std::fabs(samples * 1000 / kMixRate - durationMs);
    if (error < bestError) bestError = error, best = tempi;
  }
  return best;
}

// Lays the sections out row by row, each at its own tempo, and fills song.nominalMs.
static void layOutSections() {
  size_t count = std::size(kSections);
  for (size_t i = 0; i + 1 < count; i++) {
    const SectionScore& sc = kSections[i];
    double durationMs = kSections[i + 1].startMs - sc.startMs;
    std::vector<int> tempi = sectionTempi(sc, durationMs);
    int first = static_cast<int>(song.bpm.size());
    double ms = sc.startMs;
    for (int lr = 0; lr < sc.beats * kRowsPerBeat; lr++) {
      int bpm = tempi[lr / kRowsPerBar];
      song.bpm.push_back(bpm);
      song.nominalMs.push_back(ms);
      ms += kDefaultSpeed * samplesPerTick(bpm) * 1000.0 / kMixRate;
    }
    song.spans.push_back({&sc, first, static_cast<int>(song.bpm.size())});
  }
  song.rows.assign(song.bpm.size(), {});
}

// The row that starts at ms: the nearest on the steady grid of the section holding ms.
static int rowAt(uint32_t ms) {
  for (size_t i = 0; i < song.spans.size(); i++) {
    const SectionSpan& s = song.spans[i];
    bool inNext = i + 1 < song.spans.size() && ms >= song.spans[i + 1].score->startMs;
    if (ms < s.score->startMs || inNext) continue;
    int best = s.first;
    for (int r = s.first; r < s.end; r++)
      if (std::fabs(song.nominalMs[r] - ms) < std::fabs(song.nominalMs[best] - ms)) best = r;
    return best;
  }
  return static_cast<int>(song.rows.size()) - 1;
}

// Every row's length in ticks: 3, nudged by a tick just before each pinned row so that it
// starts on the tick nearest to its time; between pins the beat is steady. Speed changes go
// in the hats channel's effect column, tempo changes in the kick channel's.
static void buildSpeeds(std::vector<std::pair<int, uint32_t>> pins) {
  std::sort(pins.begin(), pins.end());
  song.speed.assign(song.rows.size(), kDefaultSpeed);
  int previousRow = 0;
  double previousStart = 0;  // samples
  for (const auto& [row, ms] : pins) {
    if (row <= previousRow) continue;
    double arrival = previousStart, target = ms * (kMixRate / 1000.0);
    for (int r = previousRow; r < row; r++) arrival += kDefaultSpeed * samplesPerTick(song.bpm[r]);
    for (int k = 0; k < 4 * (row - previousRow); k++) {
      int r = row - 1 - k % (row - previousRow);
      int tick = samplesPerTick(song.bpm[r]);
      if (arrival < target - tick / 2.0) song.speed[r]++, arrival += tick;
      else if (arrival > target + tick / 2.0) song.speed[r]--, arrival -= tick;
      else break;
    }
    previousRow = row;
    previousStart = arrival;
  }
  int speed = kDefaultSpeed, bpm = kStartBpm;
  for (size_t r = 0; r < song.rows.size(); r++) {
    if (song.speed[r] != speed) {
      song.rows[r][chHats].fx = 0xF;
      song.rows[r][chHats].param = static_cast<uint8_t>(song.speed[r]);
    }
    if (song.bpm[r] != bpm) {
      song.rows[r][chKick].fx = 0xF;
      song.rows[r][chKick].param = static_cast<uint8_t>(song.bpm[r]);
    }
    speed = song.speed[r], bpm = song.bpm[r];
  }
}

// ---- The song, part by part ------------------------------------------------------------------

static char stepChar(const char* pattern, int localRow) {
  size_t n = std::strlen(pattern);
  if (n == 0 || localRow % kRowsPerStep) return '.';
  return pattern[(localRow / kRowsPerStep) % n];
}

// Where the section's ending (fill, roll or swell) starts.
static int endingStart(const SectionSpan& s) {
  std::string ending = s.score->ending;
  int length = s.end - s.first;
  if (ending == "fill") return s.end - std::min(16, length);
  if (ending == "roll" || ending == "roll+swell") return s.end - std::min(32, length);
  if (ending == "swell") return length < 64 ? s.first : s.end - 32;
  return s.end;
}

static void buildChords() {
  std::vector<int> changeTo(song.rows.size(), -1);
  for (const SectionSpan& s : song.spans) {
    std::vector<std::string> names = words(s.score->chords);
    if (names.empty() || names[0] == "-") continue;
    for (int r = s.first, bar = 0; r < s.end; r += kRowsPerBar, bar++)
      changeTo[r] = chordIndex(names[bar % names.size()]);
  }
  for (const HitScore& hit : kHits)
    if (hit.chord[0]) changeTo[rowAt(hit.ms)] = chordIndex(hit.chord);
  song.chordAt.assign(song.rows.size(), 0);
  song.chordChanges.assign(song.rows.size(), false);
  // a chord that follows itself is held, not struck again
  int current = -1;
  for (size_t r = 0; r < song.rows.size(); r++) {
    if (changeTo[r] >= 0 && changeTo[r] != current) {
      song.chordChanges[r] = true;
      current = changeTo[r];
    }
    song.chordAt[r] = std::max(current, 0);
  }
}

// The groove gives way around each pinned hit, so no kick or snare of it doubles the hit.
static void markRowsNearHits() {
  song.nearHit.assign(song.rows.size(), false);
  for (const HitScore& hit : kHits) {
    int h = rowAt(hit.ms);
    for (int r = std::max(0, h - 2); r <= h + 2 && r < static_cast<int>(song.rows.size()); r++)
      if (r != h) song.nearHit[r] = true;
  }
}

// The section's part volumes at row r: steady, or rising bar by bar from risePercent of them.
static SectionScore volumesAt(const SectionSpan& s, int r) {
  SectionScore sc = *s.score;
  int bars = (s.end - s.first + kRowsPerBar - 1) / kRowsPerBar, bar = (r - s.first) / kRowsPerBar;
  int percent = bars > 1 ? sc.risePercent + (100 - sc.risePercent) * bar / (bars - 1) : 100;
  for (int* vol : {&sc.drumVol, &sc.bassVol, &sc.padVol, &sc.arpVol, &sc.leadVol})
    if (*vol > 0) *vol = std::max(1, *vol * percent / 100);
  return sc;
}

static void writeDrums(const SectionSpan& s) {
  int ending = endingStart(s);
  std::string endingKind = s.score->ending;
  for (int r = s.first; r < s.end; r++) {
    const SectionScore sc = volumesAt(s, r);
    int lr = r - s.first;
    bool inFill = r >= ending && endingKind == "fill";
    bool inRoll = r >= ending && (endingKind == "roll" || endingKind == "roll+swell");
    if (sc.drumVol > 0) {
      char k = stepChar(sc.kick, lr);
      if ((k == 'x' || k == 'o') && !song.nearHit[r])
        putNote(r, chKick, 60, insKick, k == 'x' ? sc.drumVol : sc.drumVol * 6 / 10);
      char h = stepChar(sc.hats, lr);
      if (!inFill && !inRoll && h == 'x') putNote(r, chHats, 60, insClosedHat, sc.drumVol * 6 / 10);
      if (!inFill && !inRoll && h == 'o') putNote(r, chHats, 60, insOpenHat, sc.drumVol * 6 / 10);
      char sn = stepChar(sc.snare, lr);
      if (!inFill && !inRoll && (sn == 'x' || sn == 'o') && !song.nearHit[r])
        putNote(r, chSnare, 60, insSnare, sn == 'x' ? sc.drumVol : sc.drumVol * 6 / 10);
    }
    if (inFill) {
      // toms falling over the last half bar: steps 0, 2, 4, 5, 6, 7
      static const int kFillSteps[] = {0, 2, 4, 5, 6, 7};
      static const int kFillNotes[] = {67, 64, 62, 60, 57, 55};  // high to low
      int fr = r - ending;
      for (int i = 0; i < 6; i++)
        if (fr == kFillSteps[i] * kRowsPerStep) putNote(r, chTom, kFillNotes[i], insTom, std::max(sc.drumVol, 40));
    }
    if (inRoll) {
      // snare roll: quarter notes, then eighths, then sixteenths, then every row; rising
      int fr = r - ending, length = s.end - ending;
      int every = fr < length / 4 ? 8 : fr < length / 2 ? 4 : fr < 3 * length / 4 ? 2 : 1;
      int vol = 16 + (std::max(sc.drumVol, 44) - 16) * fr / length;
      if (fr % every == 0) putNote(r, chSnare, 60, insSnare, vol);
    }
  }
  if (endingKind == "swell" || endingKind == "roll+swell") {
    // a noise swell rising through the ending, released on the next section's first row
    int start = ending;
    putNote(start, chTom, 60, insSwell, 0);
    for (int r = start + 1; r < s.end; r++)
      song.rows[r][chTom].vol = static_cast<uint8_t>(0x10 + kSwellTop * (r - start) / (s.end - start));
    if (s.end < static_cast<int>(song.rows.size())) putKeyOff(s.end, chTom);
  }
}

static void writeHits() {
  for (const HitScore& hit : kHits) {
    int r = rowAt(hit.ms);
    switch (hit.kind) {
      case 'C':
        putNote(r, chCrash, 60, insCrash, 44);
        putNote(r, chKick, 60, insKick, 62);
        break;
      case 'X':
        putNote(r, chCrash, 60, insCrash, 44);
        break;
      case 'S':
        putNote(r, chSnare, 60, insSnare, 58);
        putNote(r, chKick, 60, insKick, 58);
        break;
      case 'T':
        putNote(r, chTom, 67, insTom, 52);
        break;
      case 'K':
        putNote(r, chKick, 60, insKick, 62);
        break;
    }
  }
}

// Bass, pad, arpeggio and lead of one section; notes after releaseRow are not played.
static void writeTonal(const SectionSpan& s, int releaseRow) {
  std::vector<std::string> bars = words(s.score->lead, '|');
  for (int r = s.first; r < s.end && r < releaseRow; r++) {
    const SectionScore sc = volumesAt(s, r);
    int lr = r - s.first;
    const Chord& chord = kChords[song.chordAt[r]];
    if (sc.bassVol > 0) {
      // "*": the root on every chord change; otherwise the step pattern
      char b = std::strcmp(sc.bass, "*") == 0 ? (song.chordChanges[r] ? 'R' : '.') : stepChar(sc.bass, lr);
      int root = bassRoot(chord);
      if (b == 'R') putNote(r, chBass, root, insBass, sc.bassVol);
      if (b == 'O') putNote(r, chBass, root + 12, insBass, sc.bassVol * 8 / 10);
      if (b == 'F') putNote(r, chBass, root + 7, insBass, sc.bassVol * 9 / 10);
      if (b == '^') putKeyOff(r, chBass);
    } else if (r == s.first) {
      putKeyOff(r, chBass);
    }
    if (sc.padVol > 0 && (song.chordChanges[r] || r == s.first)) {
      std::array<int, 3> notes = voicing(chord, 57);  // A3..G#4
      for (int i = 0; i < 3; i++) putNote(r, chPad0 + i, notes[i], insPad, sc.padVol);
    } else if (sc.padVol == 0 && r == s.first) {
      for (int i = 0; i < 3; i++) putKeyOff(r, chPad0 + i);
    }
    if (sc.arpVol > 0) {
      char a = stepChar(sc.arp, lr);
      if (a >= '0' && a <= '3') {
        std::array<int, 3> notes = voicing(chord, 69);  // A4..G#5
        int note = a == '3' ? notes[0] + 12 : notes[a - '0'];
        putNote(r, chArp, note, insArp, sc.arpVol);
      }
    }
    if (sc.leadVol > 0 && !bars.empty()) {
      if (lr % kRowsPerStep == 0) {
        int bar = lr / kRowsPerBar, step = (lr % kRowsPerBar) / kRowsPerStep;
        std::vector<std::string> tokens = words(bars[bar % bars.size()]);
        const std::string& t = tokens[step % tokens.size()];
        if (t == "^") putKeyOff(r, chLead);
        else if (t != ".") putNote(r, chLead, parseNote(t), insLead, sc.leadVol);
      }
    } else if (r == s.first) {
      putKeyOff(r, chLead);
    }
  }
}

// A bass note still sounding when the chord changes under it is released two rows (a
// sixteenth) before the change, so that it has died away by the beat.
static void releaseBassBeforeChords() {
  int lastNote = -1;  // row of the bass note sounding, -1 when none
  for (int r = 0; r < static_cast<int>(song.rows.size()); r++) {
    const Cell& c = song.rows[r][chBass];
    if (song.chordChanges[r] && c.note == 0 && lastNote >= 0) {
      putKeyOff(std::min(r, std::max(r - 2, lastNote + 1)), chBass);
      lastNote = -1;
    }
    if (c.note == kKeyOff) lastNote = -1;
    else if (c.note) lastNote = r;
  }
}

// The pads duck under each kick on a beat and swell back within the beat (a quarter of the
// beat at 55 %, the next at 80 %, then full), so the chords breathe with the drums.
static void writePadPump(const SectionSpan& s, int releaseRow) {
  if (s.score->padVol == 0 || s.score->drumVol == 0) return;
  static const int kPumpPercent[] = {55, 80, 100};  // at 0, 2 and 4 rows into the beat
  for (int r = s.first; r < s.end && r < releaseRow; r++) {
    const SectionScore sc = volumesAt(s, r);
    int lr = r - s.first;
    if (lr % kRowsPerBeat != 0 || stepChar(sc.kick, lr) != 'x') continue;
    for (int i = 0; i < 3 && r + 2 * i < s.end; i++)
      for (int ch = chPad0; ch <= chPad2; ch++)
        song.rows[r + 2 * i][ch].vol = static_cast<uint8_t>(0x10 + sc.padVol * kPumpPercent[i] / 100);
  }
}

// Echoes: the arpeggio and the lead again a dotted eighth later, softer.
static void writeEchoes(int releaseRow) {
  const int delay = 6;
  for (int r = static_cast<int>(song.rows.size()) - 1; r >= delay; r--) {
    const Cell* sources[] = {&song.rows[r - delay][chArp], &song.rows[r - delay][chLead]};
    const int echoes[] = {chArpEcho, chLeadEcho};
    const int percent[] = {45, 40};
    for (int i = 0; i < 2; i++) {
      Cell c = *sources[i];
      if (r >= releaseRow || c.note == 0) continue;
      if (c.vol) c.vol = static_cast<uint8_t>(0x10 + (c.vol - 0x10) * percent[i] / 100);
      if (c.note < kKeyOff) c.fx = 0x8, c.param = static_cast<uint8_t>(kChannelPan[echoes[i]]);
      song.rows[r][echoes[i]] = c;
    }
  }
}

static void composeSong() {
  layOutSections();
  buildChords();
  markRowsNearHits();
  int releaseRow = rowAt(kLastChordReleaseMs);
  for (const SectionSpan& s : song.spans) {
    writeDrums(s);
    writeTonal(s, releaseRow);
    writePadPump(s, releaseRow);
  }
  releaseBassBeforeChords();
  writeHits();
  writeEchoes(releaseRow);
  for (int ch : {chBass, chPad0, chPad1, chPad2, chArp, chArpEcho, chLead, chLeadEcho})
    putKeyOff(releaseRow, ch);
  std::vector<std::pair<int, uint32_t>> pins;
  for (const SectionSpan& s : song.spans) pins.push_back({s.first, s.score->startMs});
  for (const HitScore& hit : kHits) pins.push_back({rowAt(hit.ms), hit.ms});
  buildSpeeds(pins);
}

// ---- Samples ----------------------------------------------------------------------------------

struct Sample {
  std::vector<float> wave;  // -1..1
  bool sixteenBit;
  bool looped;              // the whole wave loops (forward)
  int volume;               // 0..64
  int relativeNote, fineTune;
};

struct Instrument {
  const char* name;
  Sample sample;
  std::vector<std::pair<int, int>> envelope;  // (tick, level 0..64); empty = none
  int sustain;                                // envelope point held until key off; -1 = none
  int fadeout;                                // 0..0xFFF, volume lost per tick after key off
  int vibratoDepth, vibratoRate, vibratoSweep;
};

static uint32_t noiseState = 0x2545F491;
static float noise() {  // white noise -1..1, the same sequence every run
  noiseState ^= noiseState << 13;
  noiseState ^= noiseState >> 17;
  noiseState ^= noiseState << 5;
  return static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
}

constexpr double kDrumRate = 22314.0;  // Hz: played at C-4 with relative note 17
constexpr int kDrumRelativeNote = 17;

static void normalise(std::vector<float>& w, float peak) {
  float m = 0;
  for (float v : w) m = std::max(m, std::fabs(v));
  double mean = 0;
  for (float v : w) mean += v;
  mean /= w.size();
  for (float& v : w) v = static_cast<float>((v - mean) * peak / m);
}

// The tail of a one-shot goes to silence over its last fadeSamples; the head starts at 0.
static void taper(std::vector<float>& w, int fadeSamples) {
  int n = static_cast<int>(w.size());
  for (int i = 0; i < fadeSamples && i < n; i++) w[n - 1 - i] *= static_cast<float>(i) / fadeSamples;
  for (int i = 0; i < 16 && i < n; i++) w[i] *= static_cast<float>(i) / 16;
}

// A periodic wave turned so that it starts at its sample nearest to an upward zero crossing.
static void startAtZeroCrossing(std::vector<float>& w) {
  size_t n = w.size(), best = 0;
  float bestValue = 2;
  for (size_t i = 0; i < n; i++) {
    float prev = w[(i + n - 1) % n];
    if (prev < 0 && w[i] >= 0 && std::fabs(w[i]) < bestValue) best = i, bestValue = std::fabs(w[i]);
  }
  std::rotate(w.begin(), w.begin() + best, w.end());
}

static Sample oneShot(std::vector<float> w, bool sixteenBit) {
  normalise(w, 0.95f);
  taper(w, static_cast<int>(w.size() / 8));
  return {w, sixteenBit, false, 64, kDrumRelativeNote, 0};
}

// Kick: a sine falling from about 180 Hz to 50 Hz with a long body, driven into a soft clip so
// it stays loud for longer, and a short click on top.
static Sample kickSample() {
  std::vector<float> w(static_cast<int>(0.45 * kDrumRate));
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    double freq = 50 + 130 * std::exp(-t / 0.05);
    phase += 2 * kPi * freq / kDrumRate;
    double body = std::sin(phase) * std::exp(-t / 0.24);
    w[i] = static_cast<float>(std::tanh(2.6 * body) / std::tanh(2.6) + 0.3 * noise() * std::exp(-t / 0.003));
  }
  return oneShot(w, true);
}

// Snare: a tuned body and high-passed noise with a long tail.
static Sample snareSample() {
  std::vector<float> w(static_cast<int>(0.32 * kDrumRate));
  double phase = 0;
  float low = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    phase += 2 * kPi * (185 + 45 * std::exp(-t / 0.02)) / kDrumRate;
    float n = noise();
    low += 0.35f * (n - low);
    float bright = n - low;  // high-passed noise
    double body = std::sin(phase) * std::exp(-t / 0.07);
    w[i] = static_cast<float>(std::tanh(1.8 * 0.7 * body) / std::tanh(1.8) +
                              0.8 * bright * (0.75 * std::exp(-t / 0.04) + 0.25 * std::exp(-t / 0.12)));
  }
  return oneShot(w, true);
}

static Sample hatSample(double seconds, double decay) {
  std::vector<float> w(static_cast<int>(seconds * kDrumRate));
  float low = 0;
  for (size_t i = 0; i < w.size(); i++) {
    float n = noise();
    low += 0.6f * (n - low);
    w[i] = static_cast<float>((n - low) * std::exp(-(i / kDrumRate) / decay));
  }
  return oneShot(w, false);
}

static Sample tomSample() {
  std::vector<float> w(static_cast<int>(0.28 * kDrumRate));
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    phase += 2 * kPi * (110 + 60 * std::exp(-t / 0.05)) / kDrumRate;
    w[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.09) + 0.1 * noise() * std::exp(-t / 0.01));
  }
  return oneShot(w, false);
}

// Looped noise made of sine partials with random phases: periodic, so it loops cleanly.
static Sample noiseLoop(int length, double lowHz, double highHz, double tilt) {
  std::vector<float> w(length, 0.0f);
  int k0 = static_cast<int>(lowHz * length / kDrumRate), k1 = static_cast<int>(highHz * length / kDrumRate);
  std::vector<double> acc(length, 0.0);
  for (int k = std::max(1, k0); k <= k1; k++) {
    double amp = std::pow(static_cast<double>(k) / k0, -tilt);
    double phi = (noise() + 1) * kPi;
    double step = 2 * kPi * k / length;
    for (int n = 0; n < length; n++) acc[n] += amp * std::sin(step * n + phi);
  }
  for (int n = 0; n < length; n++) w[n] = static_cast<float>(acc[n]);
  normalise(w, 0.95f);
  startAtZeroCrossing(w);
  return {w, false, true, 64, kDrumRelativeNote, 0};
}

// A looped wave with the given period in samples, tuned so the XM note C-4 sounds as middle C.
static Sample tonalLoop(std::vector<float> w, int periodSamples) {
  normalise(w, 0.95f);
  startAtZeroCrossing(w);
  double semitones = 12.0 * std::log2(261.6256 * periodSamples / 8363.0);
  int relative = static_cast<int>(std::lround(semitones));
  int fine = static_cast<int>(std::lround((semitones - relative) * 128));
  return {w, true, true, 64, relative, fine};
}

// Sum of harmonics amp(k) * sin(2 pi k cycles n / length), for k while below half the rate.
template <class Amp>
static std::vector<float> additive(int length, int cycles, Amp amp) {
  std::vector<float> w(length, 0.0f);
  for (int k = 1; k * cycles < length / 2; k++) {
    double a = amp(k);
    for (int n = 0; n < length; n++) w[n] += static_cast<float>(a * std::sin(2 * kPi * k * cycles * n / length));
  }
  return w;
}

// Bass, arpeggio and lead: one cycle of 64 samples each, built from harmonics.
static std::vector<float> bassCycle() {
  return additive(64, 1, [](int k) { return (k == 1 ? 2.0 : 1.0) / std::pow(k, 1.4); });
}
static std::vector<float> arpCycle() {  // square-ish: odd harmonics strong, even ones half
  return additive(64, 1, [](int k) { return (k % 2 ? 1.0 : 0.45) / k; });
}
static std::vector<float> leadCycle() {  // a 30 % pulse with some saw in it
  return additive(64, 1, [](int k) { return std::fabs(std::sin(kPi * k * 0.3)) / k + 0.3 / k; });
}
// Pad: three soft saws 13.5 cents apart (127, 128 and 129 cycles in the loop), a soft chorus.
static std::vector<float> padLoop() {
  std::vector<float> w(4096, 0.0f);
  for (int cycles : {127, 128, 129}) {
    std::vector<float> v = additive(4096, cycles, [](int k) { return 1.0 / std::pow(k, 1.7); });
    for (size_t n = 0; n < w.size(); n++) w[n] += v[n];
  }
  return w;
}

// The instruments in the order of InstrumentId. Envelope points are (tick, level); the
// sustain point is held until key off. Fadeout is volume lost per tick after key off.
static std::vector<Instrument> makeInstruments() {
  return {
      //  name          sample                                   envelope                     sustain fadeout vibrato d/r/sweep
      {"kick",       kickSample(),                           {},                                   -1, 0,     0, 0, 0},
      {"snare",      snareSample(),                          {},                                   -1, 0,     0, 0, 0},
      {"closed hat", hatSample(0.05, 0.012),                 {},                                   -1, 0,     0, 0, 0},
      {"open hat",   hatSample(0.25, 0.08),                  {},                                   -1, 0,     0, 0, 0},
      {"crash",      noiseLoop(8192, 2500, 10000, 0.5),      {{0, 64}, {3, 52}, {16, 26}, {50, 10}, {88, 0}},
                                                                                                  -1, 0,     0, 0, 0},
      {"tom",        tomSample(),                            {},                                   -1, 0,     0, 0, 0},
      {"bass",       tonalLoop(bassCycle(), 64),             {{0, 48}, {1, 64}, {6, 50}, {12, 0}},  2, 0x400, 0, 0, 0},
      {"pad",        tonalLoop(padLoop(), 32),               {{0, 0}, {6, 64}, {8, 62}, {44, 0}},  2, 0x100, 3, 8, 40},
      {"arp",        tonalLoop(arpCycle(), 64),              {{0, 52}, {1, 64}, {3, 44}, {8, 22}, {18, 8}, {30, 0}},
                                                                                                  -1, 0x200, 0, 0, 0},
      {"lead",       tonalLoop(leadCycle(), 64),             {{0, 40}, {1, 64}, {6, 52}, {16, 0}},  2, 0x300, 4, 12, 20},
      {"swell",      noiseLoop(4096, 300, 7000, 0.7),        {{0, 64}, {8, 0}},                     0, 0x800, 0, 0, 0},
  };
}

// ---- The XM file ------------------------------------------------------------------------------

static void put8(std::vector<uint8_t>& out, int v) { out.push_back(static_cast<uint8_t>(v)); }
static void put16(std::vector<uint8_t>& out, int v) { put8(out, v & 0xFF), put8(out, (v >> 8) & 0xFF); }
static void put32(std::vector<uint8_t>& out, uint32_t v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }
static void putText(std::vector<uint8_t>& out, const char* text, size_t width) {
  for (size_t i = 0; i < width; i++) put8(out, i < std::strlen(text) ? text[i] : 0);
}

static std::vector<uint8_t> packPattern(int first, int count) {
  std::vector<uint8_t> data;
  for (int r = first; r < first + count; r++)
    for (const Cell& c : song.rows[r]) {
      int flags = 0x80 | (c.note ? 1 : 0) | (c.ins ? 2 : 0) | (c.vol ? 4 : 0) | (c.fx ? 8 : 0) | (c.param ? 16 : 0);
      put8(data, flags);
      if (c.note) put8(data, c.note);
      if (c.ins) put8(data, c.ins);
      if (c.vol) put8(data, c.vol);
      if (c.fx) put8(data, c.fx);
      if (c.param) put8(data, c.param);
    }
  return data;
}

static std::vector<uint8_t> writeModule(const std::vector<Instrument>& instruments,
                                        const std::vector<int>& patternRows) {
  // patterns: consecutive row blocks; identical blocks are stored once
  std::vector<std::vector<uint8_t>> patterns;
  std::vector<int> patternLength, order;
  int first = 0;
  for (int count : patternRows) {
    std::vector<uint8_t> packed = packPattern(first, count);
    int found = -1;
    for (size_t p = 0; p < patterns.size(); p++)
      if (patterns[p] == packed && patternLength[p] == count) found = static_cast<int>(p);
    if (found < 0) {
      found = static_cast<int>(patterns.size());
      patterns.push_back(packed);
      patternLength.push_back(count);
    }
    order.push_back(found);
    first += count;
  }
  std::vector<uint8_t> out;
  putText(out, "Extended Module: ", 17);
  putText(out, "moth in quartz", 20);
  put8(out, 0x1A);
  putText(out, "quartzmoth composer", 20);
  put16(out, 0x0104);
  put32(out, 276);                                   // header size from this field on
  put16(out, static_cast<int>(order.size()));        // song length in orders
  put16(out, 0);                                     // restart position
  put16(out, kChannels);
  put16(out, static_cast<int>(patterns.size()));
  put16(out, static_cast<int>(instruments.size()));
  put16(out, 1);                                     // linear frequency table
  put16(out, kDefaultSpeed);
  put16(out, kStartBpm);
  for (int i = 0; i < 256; i++) put8(out, i < static_cast<int>(order.size()) ? order[i] : 0);
  for (size_t p = 0; p < patterns.size(); p++) {
    put32(out, 9);                                   // pattern header size
    put8(out, 0);                                    // packing type
    put16(out, patternLength[p]);
    put16(out, static_cast<int>(patterns[p].size()));
    out.insert(out.end(), patterns[p].begin(), patterns[p].end());
  }
  for (const Instrument& in : instruments) {
    put32(out, 263);                                 // instrument header size
    putText(out, in.name, 22);
    put8(out, 0);
    put16(out, 1);                                   // one sample
    put32(out, 40);                                  // sample header size
    for (int i = 0; i < 96; i++) put8(out, 0);       // every note plays sample 0
    for (int i = 0; i < 12; i++) {
      bool used = i < static_cast<int>(in.envelope.size());
      put16(out, used ? in.envelope[i].first : 0);
      put16(out, used ? in.envelope[i].second : 0);
    }
    for (int i = 0; i < 12; i++) put32(out, 0);      // panning envelope: none
    put8(out, static_cast<int>(in.envelope.size()));
    put8(out, 0);
    put8(out, std::max(in.sustain, 0));
    put8(out, 0), put8(out, 0);                      // volume loop: none
    put8(out, 0), put8(out, 0), put8(out, 0);        // panning sustain and loop
    put8(out, in.envelope.empty() ? 0 : 1 | (in.sustain >= 0 ? 2 : 0));
    put8(out, 0);
    put8(out, 0);                                    // vibrato: sine
    put8(out, in.vibratoSweep), put8(out, in.vibratoDepth), put8(out, in.vibratoRate);
    put16(out, in.fadeout);
    for (int i = 0; i < 22; i++) put8(out, 0);       // reserved
    const Sample& s = in.sample;
    int bytesPerSample = s.sixteenBit ? 2 : 1;
    uint32_t length = static_cast<uint32_t>(s.wave.size() * bytesPerSample);
    put32(out, length);
    put32(out, 0);                                   // loop start
    put32(out, s.looped ? length : 0);               // loop length
    put8(out, s.volume);
    put8(out, s.fineTune & 0xFF);
    put8(out, (s.looped ? 1 : 0) | (s.sixteenBit ? 0x10 : 0));
    put8(out, 128);                                  // panning: centre
    put8(out, s.relativeNote & 0xFF);
    put8(out, 0);
    putText(out, in.name, 22);
    int previous = 0;                                // sample data, delta coded
    for (float v : in.sample.wave) {
      int q = in.sample.sixteenBit ? static_cast<int>(std::lround(v * 32767)) : static_cast<int>(std::lround(v * 127));
      if (in.sample.sixteenBit) put16(out, (q - previous) & 0xFFFF);
      else put8(out, (q - previous) & 0xFF);
      previous = q;
    }
  }
  return out;
}

// Pattern lengths: each section split into bars (a shorter block for a section of odd beats),
// so that bars that repeat are stored once.
static std::vector<int> patternLengths() {
  std::vector<int> lengths;
  for (const SectionSpan& s : song.spans)
    for (int left = s.end - s.first; left > 0; left -= kRowsPerBar) lengths.push_back(std::min(left, kRowsPerBar));
  return lengths;
}

// Mixes the module as the show does and returns its peak (1.0 = full scale) and length.
static double measurePeak(const std::vector<uint8_t>& module, double* seconds) {
  openmpt_module* m = openmpt_module_create_from_memory2(module.data(), module.size(), openmpt_log_func_silent,
                                                         nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                                         nullptr, nullptr);
  if (!m) {
    std::fprintf(stderr, "compose_soundtrack: libopenmpt does not load the module\n");
    std::exit(1);
  }
  *seconds = openmpt_module_get_duration_seconds(m);
  std::vector<float> buffer(2 * 4096);
  double peak = 0;
  size_t got;
  while ((got = openmpt_module_read_interleaved_float_stereo(m, 44100, 4096, buffer.data())) > 0)
    for (size_t i = 0; i < 2 * got; i++) peak = std::max(peak, static_cast<double>(std::fabs(buffer[i])));
  openmpt_module_destroy(m);
  return peak;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: compose_soundtrack OUT.xm\n");
    return 2;
  }
  composeSong();
  std::vector<Instrument> instruments = makeInstruments();
  std::vector<int> lengths = patternLengths();
  // global volume: full at first, then lowered so the mix peaks near -1.5 dBFS
  song.rows[0][chCrash].fx = 0x10;
  song.rows[0][chCrash].param = 64;
  double seconds = 0;
  double peak = measurePeak(writeModule(instruments, lengths), &seconds);
  int global = std::min(64, static_cast<int>(64 * std::pow(10.0, -1.5 / 20) / peak));
  song.rows[0][chCrash].param = static_cast<uint8_t>(global);
  std::vector<uint8_t> module = writeModule(instruments, lengths);
  double finalPeak = measurePeak(module, &seconds);
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(module.data(), 1, module.size(), f) != module.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "compose_soundtrack: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %zu bytes, %zu rows, %.2f s, global volume %d, peak %.2f dBFS\n", argv[1],
              module.size(), song.rows.size(), seconds, global, 20 * std::log10(finalPeak));
  return 0;
}
