// The parts, written row by row from the score onto the grid.
#include "parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Where each channel sits in the stereo picture: 0 left, 128 centre, 255 right.
const int kChannelPan[kChannels] = {
    128, 128, 128, 128, 112,  // kick, snare, hats, crash, toms and swell
    128, 0,   128, 255,       // bass, the three pad voices spread to the sides
    24,  232, 128, 16,        // arpeggio left, its echo right; lead centre, its echo left
    128, 128,                 // the bass an octave up; the kick's second layer
};

constexpr int kSwellTop = 22;                 // volume a noise swell rises to
constexpr double kLastChordDbPerSecond = 11;  // how fast the last chord dies away
// The groove's snare and its ghost notes, in % of the section's drum volume: under the hits'
// snare, which plays at full volume.
constexpr int kGrooveSnarePercent = 64, kGhostSnarePercent = 36;

// Ducking curves: the percent of a note's volume on the rows from a trigger on (the rest full).
const int kBassUnderKick[] = {25, 25, 55, 55, 85, 85};  // the bass under every kick
const int kPadsUnderKick[] = {55, 55, 80, 80};          // the pads under the kicks on the beat
const int kMelodyUnderSnare[] = {45, 45, 70, 70};  // arpeggio and lead under the groove's snare

// What every part reads about the rows: the grid and its timing (where each row starts, where
// each hit is), the chord in force, where chords change, which rows carry a pinned hit, and the
// row of the last chord.
struct Context {
  const Grid& grid;
  const Timing& timing;
  std::vector<int> chordAt;        // index into kChords, at each row
  std::vector<bool> chordChanges;  // a chord starts at this row
  std::vector<bool> hitRow;        // a pinned hit starts on this row
  int lastChordRow;
};

bool isNote(const Cell& c) { return c.note != 0 && c.note != kKeyOff; }

void putNote(Rows& rows, int row, int ch, int midi, int ins, int vol) {
  Cell& c = rows[row][ch];
  c.note = static_cast<uint8_t>(xmNote(midi));
  c.ins = static_cast<uint8_t>(ins);
  c.vol = static_cast<uint8_t>(0x10 + std::clamp(vol, 0, 64));
  if (kChannelPan[ch] != 128) {  // a note resets the panning: set it again
    c.fx = 0x8;
    c.param = static_cast<uint8_t>(kChannelPan[ch]);
  }
}

void putKeyOff(Rows& rows, int row, int ch) {
  Cell& c = rows[row][ch];
  c = Cell{};
  c.note = kKeyOff;
}

// Chords: each section's bars in turn (cycled), a bar's chords sharing its beats evenly, and
// those of the hits; a chord that follows itself is held, not struck again.
void readChords(Context& ctx) {
  const Grid& grid = ctx.grid;
  std::vector<int> changeTo(grid.rows(), -1);
  for (const SectionSpan& s : grid.spans) {
    std::vector<std::string> bars = words(s.score->chords, '|');
    if (bars.empty() || words(bars[0])[0] == "-") continue;
    for (int r = s.first, bar = 0; r < s.end; r += kRowsPerBar, bar++) {
      std::vector<std::string> names = words(bars[bar % bars.size()]);
      if (kRowsPerBar % (names.size() * kRowsPerBeat)) {
        std::fprintf(stderr, "compose_soundtrack: %s: %zu chords do not share a bar's 4 beats\n",
                     s.score->name, names.size());
        std::exit(1);
      }
      int rowsEach = kRowsPerBar / static_cast<int>(names.size());
      for (size_t i = 0; i < names.size() && r + rowsEach * static_cast<int>(i) < s.end; i++)
        changeTo[r + rowsEach * i] = chordIndex(names[i]);
    }
  }
  const std::vector<Hit>& hits = scoreHits();
  for (size_t h = 0; h < hits.size(); h++)
    if (hits[h].chord[0]) changeTo[ctx.timing.hitRows[h]] = chordIndex(hits[h].chord);
  ctx.chordAt.assign(grid.rows(), 0);
  ctx.chordChanges.assign(grid.rows(), false);
  int current = -1;
  for (int r = 0; r < grid.rows(); r++) {
    if (changeTo[r] >= 0 && changeTo[r] != current) {
      ctx.chordChanges[r] = true;
      current = changeTo[r];
    }
    ctx.chordAt[r] = std::max(current, 0);
  }
}

// Where the section's ending (fill, roll or swell) starts.
int endingStart(const SectionSpan& s) {
  std::string ending = s.score->ending;
  int length = s.end - s.first;
  if (ending == "fill") return s.end - std::min(16, length);
  if (ending == "roll" || ending == "roll+swell") return s.end - std::min(32, length);
  if (ending == "swell") return length < 64 ? s.first : s.end - 32;
  return s.end;
}

// The section's part volumes at row r: steady, or rising bar by bar from risePercent of them.
SectionScore volumesAt(const SectionSpan& s, int r) {
  SectionScore sc = *s.score;
  int bars = (s.end - s.first + kRowsPerBar - 1) / kRowsPerBar, bar = (r - s.first) / kRowsPerBar;
  int percent = bars > 1 ? sc.risePercent + (100 - sc.risePercent) * bar / (bars - 1) : 100;
  for (int* vol : {&sc.drumVol, &sc.bassVol, &sc.padVol, &sc.arpVol, &sc.leadVol})
    if (*vol > 0) *vol = std::max(1, *vol * percent / 100);
  return sc;
}

// A row of the groove proper: not in the section's fill or roll.
bool inGroove(const SectionSpan& s, int r) {
  std::string ending = s.score->ending;
  return r < endingStart(s) || (ending != "fill" && ending != "roll" && ending != "roll+swell");
}

void writeDrums(const SectionSpan& s, Rows& rows) {
  int ending = endingStart(s);
  std::string endingKind = s.score->ending;
  for (int r = s.first; r < s.end; r++) {
    const SectionScore sc = volumesAt(s, r);
    int lr = r - s.first;
    bool inFill = r >= ending && endingKind == "fill";
    bool inRoll = r >= ending && (endingKind == "roll" || endingKind == "roll+swell");
    if (sc.drumVol > 0) {
      char k = stepChar(sc.kick, lr);
      if (k == 'x' || k == 'o')
        putNote(rows, r, chKick, kKickMidi, insKick, k == 'x' ? sc.drumVol : sc.drumVol * 6 / 10);
      char h = stepChar(sc.hats, lr);
      if (!inFill && !inRoll && h == 'x')
        putNote(rows, r, chHats, 60, insClosedHat, sc.drumVol * 6 / 10);
      if (!inFill && !inRoll && h == 'o')
        putNote(rows, r, chHats, 60, insOpenHat, sc.drumVol * 6 / 10);
      char sn = stepChar(sc.snare, lr);
      if (!inFill && !inRoll && (sn == 'x' || sn == 'o'))
        putNote(rows, r, chSnare, 60, insSnare,
                sc.drumVol * (sn == 'x' ? kGrooveSnarePercent : kGhostSnarePercent) / 100);
    }
    if (inFill) {
      // toms falling over the last half bar: steps 0, 2, 4, 5, 6, 7
      static const int kFillSteps[] = {0, 2, 4, 5, 6, 7};
      static const int kFillNotes[] = {67, 64, 62, 60, 57, 55};  // MIDI, high to low
      int fr = r - ending;
      for (int i = 0; i < 6; i++)
        if (fr == kFillSteps[i] * kRowsPerStep)
          putNote(rows, r, chTom, kFillNotes[i], insTom, std::max(sc.drumVol, 40));
    }
    if (inRoll) {
      // snare roll: quarter notes, then eighths, then sixteenths, then every row; rising
      int fr = r - ending, length = s.end - ending;
      int every = fr < length / 4 ? 8 : fr < length / 2 ? 4 : fr < 3 * length / 4 ? 2 : 1;
      int vol = 16 + (std::max(sc.drumVol, 44) - 16) * fr / length;
      if (fr % every == 0) putNote(rows, r, chSnare, 60, insSnare, vol);
    }
  }
  if (endingKind == "swell" || endingKind == "roll+swell") {
    // a noise swell rising through the ending, released on the next section's first row
    int start = ending;
    putNote(rows, start, chTom, 60, insSwell, 0);
    for (int r = start + 1; r < s.end; r++)
      rows[r][chTom].vol = static_cast<uint8_t>(0x10 + kSwellTop * (r - start) / (s.end - start));
    if (s.end < static_cast<int>(rows.size())) putKeyOff(rows, s.end, chTom);
  }
}

// Bass, pad, arpeggio and lead of one section, up to the last chord.
void writeTonal(const Context& ctx, const SectionSpan& s, Rows& rows) {
  std::vector<std::string> bars = words(s.score->lead, '|');
  const bool doubles = std::strchr(s.score->bass, 'D') != nullptr;  // the bass an octave up too
  for (int r = s.first; r < s.end && r < ctx.lastChordRow; r++) {
    const SectionScore sc = volumesAt(s, r);
    int lr = r - s.first;
    const Chord& chord = kChords[ctx.chordAt[r]];
    if (sc.bassVol > 0) {
      // "*": the root on every chord change; otherwise the step pattern
      char b = std::strcmp(sc.bass, "*") == 0 ? (ctx.chordChanges[r] ? 'R' : '.')
                                              : stepChar(sc.bass, lr);
      int root = bassRoot(chord);
      if (b == 'R' || b == 'D') putNote(rows, r, chBass, root, insBass, sc.bassVol);
      if (b == 'O') putNote(rows, r, chBass, root + 12, insBass, sc.bassVol * 8 / 10);
      if (b == 'F') putNote(rows, r, chBass, root + 7, insBass, sc.bassVol * 9 / 10);
      if (b == '^') putKeyOff(rows, r, chBass);
      if (b == 'D') putNote(rows, r, chBassHigh, root + 12, insBass, sc.bassVol * 6 / 10);
      else if (b != '.' && doubles) putKeyOff(rows, r, chBassHigh);
      if (r == s.first && !doubles) putKeyOff(rows, r, chBassHigh);
    } else if (r == s.first) {
      putKeyOff(rows, r, chBass);
      putKeyOff(rows, r, chBassHigh);
    }
    if (sc.padVol > 0 && (ctx.chordChanges[r] || r == s.first)) {
      std::array<int, 3> notes = voicing(chord, 60);  // C4..B4
      for (int i = 0; i < 3; i++) putNote(rows, r, chPad0 + i, notes[i], insPad, sc.padVol);
    } else if (sc.padVol == 0 && r == s.first) {
      for (int i = 0; i < 3; i++) putKeyOff(rows, r, chPad0 + i);
    }
    if (sc.arpVol > 0) {
      char a = stepChar(sc.arp, lr);
      if (a >= '0' && a <= '3') {
        std::array<int, 3> notes = voicing(chord, 69);  // A4..G#5
        int note = a == '3' ? notes[0] + 12 : notes[a - '0'];
        putNote(rows, r, chArp, note, insArp, sc.arpVol);
      }
    }
    if (sc.leadVol > 0 && !bars.empty()) {
      if (lr % kRowsPerStep == 0) {
        int bar = lr / kRowsPerBar, step = (lr % kRowsPerBar) / kRowsPerStep;
        std::vector<std::string> tokens = words(bars[bar % bars.size()]);
        const std::string& t = tokens[step % tokens.size()];
        if (t == "^") putKeyOff(rows, r, chLead);
        else if (t != ".") putNote(rows, r, chLead, parseNote(t), insLead, sc.leadVol);
      }
    } else if (r == s.first) {
      putKeyOff(rows, r, chLead);
    }
  }
}

// A bass note still sounding when the chord changes under it is released two rows (a
// sixteenth) before the change, so that it has died away by the beat; the same for the bass an
// octave up.
void releaseBassBeforeChords(const Context& ctx, Rows& rows) {
  for (int ch : {chBass, chBassHigh}) {
    int lastNote = -1;  // row of the bass note sounding, -1 when none
    for (int r = 0; r < static_cast<int>(rows.size()); r++) {
      const Cell& c = rows[r][ch];
      if (ctx.chordChanges[r] && c.note == 0 && lastNote >= 0) {
        putKeyOff(rows, std::min(r, std::max(r - 2, lastNote + 1)), ch);
        lastNote = -1;
      }
      if (c.note == kKeyOff) lastNote = -1;
      else if (c.note) lastNote = r;
    }
  }
}

// Each kind of hit (see kHits): the volumes it strikes its drums at, 0 where it does not, and
// whether its kick is the impact (kImpactMidi) or the groove's own.
struct HitKit {
  char kind;
  int crash, kick, snare, tom;
  bool impact;
};
const HitKit kHitKits[] = {
    {'C', 64, 61, 64, 0, true},  // crash, kick and snare
    {'X', 36, 0, 0, 0, false},   // a soft crash alone
    {'S', 0, 56, 64, 0, true},   // snare and kick
    {'T', 0, 0, 64, 64, false},  // high tom and snare
    {'K', 0, 40, 0, 0, false},   // a soft kick alone (into the break)
    {'F', 24, 64, 0, 0, false},  // under a full chord (kFullChord)
};
// The full chord of an 'F' hit: the volumes of its pads, bass, bass an octave up, lead (on the
// chord's top note from D5) and arpeggio (on its lowest note from D5).
struct FullChord {
  int pads, bass, bassHigh, lead, arp;
};
constexpr FullChord kFullChord = {46, 40, 30, 40, 40};

void writeHits(const Context& ctx, Rows& rows) {
  const std::vector<Hit>& hits = scoreHits();
  for (size_t h = 0; h < hits.size(); h++) {
    const Hit& hit = hits[h];
    int r = ctx.timing.hitRows[h];
    const HitKit* kit = std::find_if(std::begin(kHitKits), std::end(kHitKits),
                                     [&](const HitKit& k) { return k.kind == hit.kind; });
    if (kit == std::end(kHitKits)) {
      std::fprintf(stderr, "compose_soundtrack: unknown hit kind %c\n", hit.kind);
      std::exit(1);
    }
    if (kit->crash) putNote(rows, r, chCrash, 60, insCrash, kit->crash);
    if (kit->kick)
      putNote(rows, r, chKick, kit->impact ? kImpactMidi : kKickMidi, insKick, kit->kick);
    if (kit->snare) putNote(rows, r, chSnare, 60, insSnare, kit->snare);
    if (kit->tom) putNote(rows, r, chTom, 67, insTom, kit->tom);
    if (hit.kind == 'F') {
      const Chord& chord = kChords[ctx.chordAt[r]];
      std::array<int, 3> pads = voicing(chord, 60), high = voicing(chord, 74);  // C4..B4, D5..C#6
      for (int i = 0; i < 3; i++) putNote(rows, r, chPad0 + i, pads[i], insPad, kFullChord.pads);
      putNote(rows, r, chBass, bassRoot(chord), insBass, kFullChord.bass);
      putNote(rows, r, chBassHigh, bassRoot(chord) + 12, insBass, kFullChord.bassHigh);
      putNote(rows, r, chLead, high[2], insLead, kFullChord.lead);
      putNote(rows, r, chArp, high[0], insArp, kFullChord.arp);
    }
  }
}

// Whether a note (XM note number) lies a semitone from a tone the chord takes from outside the
// key (the G sharp of E major, the F sharp of D major, the B flat of B flat major).
bool rubsBorrowedTone(const Chord& chord, int note) {
  static const int kKey[] = {9, 11, 0, 2, 4, 5, 7};  // A minor, natural: pitch classes
  int pitchClass = (note - 1) % 12;
  for (int tone : chord.tones) {
    if (std::find(std::begin(kKey), std::end(kKey), tone) != std::end(kKey)) continue;
    int apart = (pitchClass - tone + 12) % 12;
    if (apart == 1 || apart == 11) return true;
  }
  return false;
}

// Echoes: the arpeggio and the lead again a dotted eighth later, softer, up to the last chord.
// An echo carries notes of one chord into the next: where that would sound a semitone from a
// tone the new chord borrows (a G into E major), the echo is released instead.
void writeEchoes(const Context& ctx, Rows& rows) {
  const int delay = 6;
  const int echoes[] = {chArpEcho, chLeadEcho};
  for (int r = static_cast<int>(rows.size()) - 1; r >= delay; r--) {
    const Cell* sources[] = {&rows[r - delay][chArp], &rows[r - delay][chLead]};
    const int percent[] = {50, 40};
    for (int i = 0; i < 2; i++) {
      Cell c = *sources[i];
      if (r >= ctx.lastChordRow || c.note == 0) continue;
      if (c.vol) c.vol = static_cast<uint8_t>(0x10 + (c.vol - 0x10) * percent[i] / 100);
      if (c.note < kKeyOff) c.fx = 0x8, c.param = static_cast<uint8_t>(kChannelPan[echoes[i]]);
      rows[r][echoes[i]] = c;
    }
  }
  for (int ch : echoes) {
    int sounding = 0;  // the echo's note, 0 when none
    for (int r = 0; r < ctx.lastChordRow; r++) {
      const Cell& c = rows[r][ch];
      if (c.note) sounding = c.note < kKeyOff ? c.note : 0;
      if (sounding && rubsBorrowedTone(kChords[ctx.chordAt[r]], sounding)) {
        putKeyOff(rows, r, ch);
        sounding = 0;
      }
    }
  }
}

// Nothing starts in the two rows either side of a hit but other hits: a bass, pad or lead note
// there moves onto the hit's row (when that row has none of its own), anything else is dropped.
// So the hit is the one onset around its time.
void clearAroundHits(const Context& ctx, Rows& rows) {
  const int rowCount = static_cast<int>(rows.size());
  for (int h = 0; h < rowCount; h++) {
    if (!ctx.hitRow[h]) continue;
    for (int d : {-2, -1, 1, 2}) {
      int r = h + d;
      if (r < 0 || r >= rowCount || ctx.hitRow[r]) continue;
      for (int ch = 0; ch < kChannels; ch++) {
        Cell& c = rows[r][ch];
        if (!isNote(c)) continue;
        bool movable = ch == chBass || ch == chBassHigh || ch == chLead ||
                       (ch >= chPad0 && ch <= chPad2);
        if (movable && rows[h][ch].note == 0) rows[h][ch] = c;
        c.note = c.ins = c.vol = 0;
        if (c.fx == 0x8) c.fx = c.param = 0;
      }
    }
  }
}

// No kick of the groove comes within kKickGapMs of a hit's kick, so no hit is a double kick.
void spaceKicks(const Context& ctx, Rows& rows) {
  const double kKickGapMs = 230;
  const std::vector<double>& ms = ctx.timing.ms;
  for (int h = 0; h < static_cast<int>(rows.size()); h++) {
    if (!ctx.hitRow[h] || !isNote(rows[h][chKick])) continue;
    for (int r = h - 1; r >= 0 && ms[h] - ms[r] < kKickGapMs; r--)
      if (!ctx.hitRow[r]) rows[r][chKick] = Cell{};
    for (int r = h + 1; r < static_cast<int>(rows.size()) && ms[r] - ms[h] < kKickGapMs; r++)
      if (!ctx.hitRow[r]) rows[r][chKick] = Cell{};
  }
}

// A channel's notes ducked after trigger rows: on the rows from a trigger on, the volume
// column holds the sounding note's volume times the curve's percent; the row after the curve
// puts it back. A note struck inside the curve is ducked as well.
template <size_t N>
void duck(Rows& rows, int ch, const std::vector<bool>& trigger, const int (&curve)[N]) {
  int noteVol = -1;     // volume of the note sounding; -1 when none
  int since = 1 << 20;  // rows since the last trigger
  for (int r = 0; r < static_cast<int>(rows.size()); r++) {
    Cell& c = rows[r][ch];
    since = trigger[r] ? 0 : since + 1;
    if (c.note == kKeyOff) noteVol = -1;
    else if (c.note) noteVol = c.vol ? c.vol - 0x10 : 64;
    if (noteVol < 0) continue;
    if (since < static_cast<int>(N))
      c.vol = static_cast<uint8_t>(0x10 + noteVol * curve[since] / 100);
    else if (since == static_cast<int>(N) && c.note == 0)
      c.vol = static_cast<uint8_t>(0x10 + noteVol);
  }
}

// The grooves breathe with their drums: the bass ducks under every kick, the pads under the
// kicks on the beat, the arpeggio and the lead (and their echoes) under the groove's snare.
void duckUnderDrums(const Context& ctx, Rows& rows) {
  const int rowCount = static_cast<int>(rows.size());
  std::vector<bool> kicks(rowCount), beatKicks(rowCount), snares(rowCount);
  for (const SectionSpan& s : ctx.grid.spans)
    for (int r = s.first; r < s.end && s.score->kick[0]; r++) {
      int lr = r - s.first;
      kicks[r] = isNote(rows[r][chKick]);
      beatKicks[r] = kicks[r] && lr % kRowsPerBeat == 0 && s.score->drumVol > 0;
      snares[r] = isNote(rows[r][chSnare]) && stepChar(s.score->snare, lr) == 'x' &&
                  inGroove(s, r);
    }
  duck(rows, chBass, kicks, kBassUnderKick);
  duck(rows, chBassHigh, kicks, kBassUnderKick);
  for (int ch = chPad0; ch <= chPad2; ch++) duck(rows, ch, beatKicks, kPadsUnderKick);
  for (int ch : {chArp, chArpEcho, chLead, chLeadEcho}) duck(rows, ch, snares, kMelodyUnderSnare);
}

// Every kick doubled on a channel of its own: one channel plays a sample no louder than full
// scale, and the kick is to stand over the rest of the mix. A hit without a kick (the toms of
// the flashes) has its snare doubled there instead, at two fifths of its volume: enough to lift
// the flash over the beat, not so much that a run of flashes outshouts the last act.
void layerKicks(const Context& ctx, Rows& rows) {
  for (int r = 0; r < static_cast<int>(rows.size()); r++) {
    Row& row = rows[r];
    const Cell &kick = row[chKick], &snare = row[chSnare];
    if (isNote(kick) && kick.ins == insKick)
      row[chKickLayer] = Cell{kick.note, kick.ins, kick.vol};
    else if (ctx.hitRow[r] && isNote(snare))
      row[chKickLayer] =
          Cell{snare.note, snare.ins, static_cast<uint8_t>(0x10 + (snare.vol - 0x10) * 2 / 5)};
  }
}

// The last chord rings and dies away by itself: from its row to the end of the song, everything
// still sounding falls by kLastChordDbPerSecond on its channel's volume column; the show's stop
// (kMusicStopAfterMs) comes while it still rings. The fall is on the volume column alone, which
// every player applies alike, not on the global volume, which some apply late.
void decayLastChord(const Context& ctx, Rows& rows) {
  const std::vector<double>& ms = ctx.timing.ms;
  const int first = ctx.lastChordRow, end = static_cast<int>(rows.size());
  auto gain = [&](int r) {
    return std::pow(10.0, -kLastChordDbPerSecond * (ms[r] - ms[first]) / 1000 / 20);
  };
  for (int ch = 0; ch < kChannels; ch++) {
    int noteVol = -1;
    for (int r = 0; r < end; r++) {
      const Cell& c = rows[r][ch];
      if (c.note == kKeyOff) noteVol = -1;
      else if (c.note) noteVol = c.vol ? c.vol - 0x10 : 64;
      if (r >= first && noteVol >= 0)
        rows[r][ch].vol = static_cast<uint8_t>(0x10 + std::lround(noteVol * gain(r)));
    }
  }
}

}  // namespace

Rows composeRows(const Grid& grid, const Timing& timing) {
  const std::vector<Hit>& hits = scoreHits();
  auto lastChord = std::find_if(hits.begin(), hits.end(),
                                [](const Hit& hit) { return hit.ms == kLastChordMs; });
  if (lastChord == hits.end()) {
    std::fprintf(stderr, "compose_soundtrack: no hit for the last chord\n");
    std::exit(1);
  }
  Context ctx{grid,
              timing,
              {},
              {},
              std::vector<bool>(grid.rows(), false),
              timing.hitRows[lastChord - hits.begin()]};
  readChords(ctx);
  for (int r : timing.hitRows) ctx.hitRow[r] = true;
  Rows rows(grid.rows());
  for (const SectionSpan& s : grid.spans) {
    writeDrums(s, rows);
    writeTonal(ctx, s, rows);
  }
  releaseBassBeforeChords(ctx, rows);
  writeHits(ctx, rows);
  writeEchoes(ctx, rows);
  clearAroundHits(ctx, rows);
  spaceKicks(ctx, rows);
  duckUnderDrums(ctx, rows);
  layerKicks(ctx, rows);
  decayLastChord(ctx, rows);
  return rows;
}
