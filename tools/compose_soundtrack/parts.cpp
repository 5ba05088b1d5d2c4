// The parts, written row by row from the score onto the grid.
#include "parts.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Where each channel sits in the stereo picture: 0 left, 128 centre, 255 right.
const int kChannelPan[kChannels] = {
  128, 128, 128, 128, 112,  // kick, snare, hats, crash, toms and swell
  128, 40, 128, 216,        // bass, the three pad voices spread wide
  84, 204, 128, 52,         // arpeggio left, its echo right; lead centre, its echo left
};

constexpr int kSwellTop = 22;  // volume a noise swell rises to

// What every part reads about the rows: the grid, the chord in force, where chords change,
// the rows beside a pinned hit, and the row where the last chord is released.
struct Context {
  const Grid& grid;
  std::vector<int> chordAt;        // index into kChords, at each row
  std::vector<bool> chordChanges;  // a chord starts at this row
  std::vector<bool> nearHit;       // within two rows of a pinned hit, not on it
  int releaseRow;
};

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

// Chords: one a bar from each section's list, and those of the hits; a chord that follows
// itself is held, not struck again.
void readChords(Context& ctx) {
  const Grid& grid = ctx.grid;
  std::vector<int> changeTo(grid.rows(), -1);
  for (const SectionSpan& s : grid.spans) {
    std::vector<std::string> names = words(s.score->chords);
    if (names.empty() || names[0] == "-") continue;
    for (int r = s.first, bar = 0; r < s.end; r += kRowsPerBar, bar++)
      changeTo[r] = chordIndex(names[bar % names.size()]);
  }
  for (const HitScore& hit : kHits)
    if (hit.chord[0]) changeTo[rowAt(grid, hit.ms)] = chordIndex(hit.chord);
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

// The groove gives way around each pinned hit, so no kick or snare of it doubles the hit.
void markRowsNearHits(Context& ctx) {
  int rows = ctx.grid.rows();
  ctx.nearHit.assign(rows, false);
  for (const HitScore& hit : kHits) {
    int h = rowAt(ctx.grid, hit.ms);
    for (int r = std::max(0, h - 2); r <= h + 2 && r < rows; r++)
      if (r != h) ctx.nearHit[r] = true;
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

void writeDrums(const Context& ctx, const SectionSpan& s, Rows& rows) {
  int ending = endingStart(s);
  std::string endingKind = s.score->ending;
  for (int r = s.first; r < s.end; r++) {
    const SectionScore sc = volumesAt(s, r);
    int lr = r - s.first;
    bool inFill = r >= ending && endingKind == "fill";
    bool inRoll = r >= ending && (endingKind == "roll" || endingKind == "roll+swell");
    if (sc.drumVol > 0) {
      char k = stepChar(sc.kick, lr);
      if ((k == 'x' || k == 'o') && !ctx.nearHit[r])
        putNote(rows, r, chKick, 60, insKick, k == 'x' ? sc.drumVol : sc.drumVol * 6 / 10);
      char h = stepChar(sc.hats, lr);
      if (!inFill && !inRoll && h == 'x') putNote(rows, r, chHats, 60, insClosedHat, sc.drumVol * 6 / 10);
      if (!inFill && !inRoll && h == 'o') putNote(rows, r, chHats, 60, insOpenHat, sc.drumVol * 6 / 10);
      char sn = stepChar(sc.snare, lr);
      if (!inFill && !inRoll && (sn == 'x' || sn == 'o') && !ctx.nearHit[r])
        putNote(rows, r, chSnare, 60, insSnare, sn == 'x' ? sc.drumVol : sc.drumVol * 6 / 10);
    }
    if (inFill) {
      // toms falling over the last half bar: steps 0, 2, 4, 5, 6, 7
      static const int kFillSteps[] = {0, 2, 4, 5, 6, 7};
      static const int kFillNotes[] = {67, 64, 62, 60, 57, 55};  // MIDI, high to low
      int fr = r - ending;
      for (int i = 0; i < 6; i++)
        if (fr == kFillSteps[i] * kRowsPerStep) putNote(rows, r, chTom, kFillNotes[i], insTom, std::max(sc.drumVol, 40));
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

// Bass, pad, arpeggio and lead of one section; notes from the release row on are not played.
void writeTonal(const Context& ctx, const SectionSpan& s, Rows& rows) {
  std::vector<std::string> bars = words(s.score->lead, '|');
  for (int r = s.first; r < s.end && r < ctx.releaseRow; r++) {
    const SectionScore sc = volumesAt(s, r);
    int lr = r - s.first;
    const Chord& chord = kChords[ctx.chordAt[r]];
    if (sc.bassVol > 0) {
      // "*": the root on every chord change; otherwise the step pattern
      char b = std::strcmp(sc.bass, "*") == 0 ? (ctx.chordChanges[r] ? 'R' : '.') : stepChar(sc.bass, lr);
      int root = bassRoot(chord);
      if (b == 'R') putNote(rows, r, chBass, root, insBass, sc.bassVol);
      if (b == 'O') putNote(rows, r, chBass, root + 12, insBass, sc.bassVol * 8 / 10);
      if (b == 'F') putNote(rows, r, chBass, root + 7, insBass, sc.bassVol * 9 / 10);
      if (b == '^') putKeyOff(rows, r, chBass);
    } else if (r == s.first) {
      putKeyOff(rows, r, chBass);
    }
    if (sc.padVol > 0 && (ctx.chordChanges[r] || r == s.first)) {
      std::array<int, 3> notes = voicing(chord, 57);  // A3..G#4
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

// The pads duck under each kick on a beat and swell back within the beat (a quarter of the
// beat at 55 %, the next at 80 %, then full), so the chords breathe with the drums.
void writePadPump(const Context& ctx, const SectionSpan& s, Rows& rows) {
  if (s.score->padVol == 0 || s.score->drumVol == 0) return;
  static const int kPumpPercent[] = {55, 80, 100};  // at 0, 2 and 4 rows into the beat
  for (int r = s.first; r < s.end && r < ctx.releaseRow; r++) {
    const SectionScore sc = volumesAt(s, r);
    int lr = r - s.first;
    if (lr % kRowsPerBeat != 0 || stepChar(sc.kick, lr) != 'x') continue;
    for (int i = 0; i < 3 && r + 2 * i < s.end; i++)
      for (int ch = chPad0; ch <= chPad2; ch++)
        rows[r + 2 * i][ch].vol = static_cast<uint8_t>(0x10 + sc.padVol * kPumpPercent[i] / 100);
  }
}

// A bass note still sounding when the chord changes under it is released two rows (a
// sixteenth) before the change, so that it has died away by the beat.
void releaseBassBeforeChords(const Context& ctx, Rows& rows) {
  int lastNote = -1;  // row of the bass note sounding, -1 when none
  for (int r = 0; r < static_cast<int>(rows.size()); r++) {
    const Cell& c = rows[r][chBass];
    if (ctx.chordChanges[r] && c.note == 0 && lastNote >= 0) {
      putKeyOff(rows, std::min(r, std::max(r - 2, lastNote + 1)), chBass);
      lastNote = -1;
    }
    if (c.note == kKeyOff) lastNote = -1;
    else if (c.note) lastNote = r;
  }
}

void writeHits(const Context& ctx, Rows& rows) {
  for (const HitScore& hit : kHits) {
    int r = rowAt(ctx.grid, hit.ms);
    switch (hit.kind) {
      case 'C':
        putNote(rows, r, chCrash, 60, insCrash, 44);
        putNote(rows, r, chKick, 60, insKick, 62);
        break;
      case 'X':
        putNote(rows, r, chCrash, 60, insCrash, 44);
        break;
      case 'S':
        putNote(rows, r, chSnare, 60, insSnare, 58);
        putNote(rows, r, chKick, 60, insKick, 58);
        break;
      case 'T':
        putNote(rows, r, chTom, 67, insTom, 52);
        break;
      case 'K':
        putNote(rows, r, chKick, 60, insKick, 62);
        break;
    }
  }
}

// Echoes: the arpeggio and the lead again a dotted eighth later, softer.
void writeEchoes(const Context& ctx, Rows& rows) {
  const int delay = 6;
  for (int r = static_cast<int>(rows.size()) - 1; r >= delay; r--) {
    const Cell* sources[] = {&rows[r - delay][chArp], &rows[r - delay][chLead]};
    const int echoes[] = {chArpEcho, chLeadEcho};
    const int percent[] = {45, 40};
    for (int i = 0; i < 2; i++) {
      Cell c = *sources[i];
      if (r >= ctx.releaseRow || c.note == 0) continue;
      if (c.vol) c.vol = static_cast<uint8_t>(0x10 + (c.vol - 0x10) * percent[i] / 100);
      if (c.note < kKeyOff) c.fx = 0x8, c.param = static_cast<uint8_t>(kChannelPan[echoes[i]]);
      rows[r][echoes[i]] = c;
    }
  }
}

}  // namespace

Rows composeRows(const Grid& grid) {
  Context ctx{grid, {}, {}, {}, rowAt(grid, kLastChordReleaseMs)};
  readChords(ctx);
  markRowsNearHits(ctx);
  Rows rows(grid.rows());
  for (const SectionSpan& s : grid.spans) {
    writeDrums(ctx, s, rows);
    writeTonal(ctx, s, rows);
    writePadPump(ctx, s, rows);
  }
  releaseBassBeforeChords(ctx, rows);
  writeHits(ctx, rows);
  writeEchoes(ctx, rows);
  for (int ch : {chBass, chPad0, chPad1, chPad2, chArp, chArpEcho, chLead, chLeadEcho})
    putKeyOff(rows, ctx.releaseRow, ch);
  return rows;
}
