// The song as the composer writes it: its clock, its channels and instruments, and its cells
// row by row (the patterns before they are packed into the module).
//
//   samplesPerTick(bpm)   samples the player mixes in one tick at a tempo: 2.5 / bpm s cut to
//                         whole samples (848 at 130 BPM, a tick of 19.229 ms); the composer
//                         counts row times on that clock.
//   xmNote(midi)          the XM note number of a MIDI note (C4 = 60 is the XM note C-4, 49).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

constexpr int kStartBpm = 130;    // the module's own tempo, the first bar's
constexpr int kDefaultSpeed = 3;  // ticks per row
constexpr int kRowsPerBeat = 8;
constexpr int kRowsPerBar = 32;  // 4 beats
constexpr int kRowsPerStep = 2;  // a sixteenth note
constexpr int kMixRate = 44100;  // Hz, the player's
constexpr double kPi = 3.14159265358979323846;

inline int samplesPerTick(int bpm) { return kMixRate * 5 / (2 * bpm); }
inline int xmNote(int midi) { return midi - 11; }

// chHats also carries the speed changes, chKick the tempo changes;
// chBassHigh doubles the bass an octave up where the score asks for it; chKickLayer doubles
// every kick, so that it stands 6 dB over what one channel can play, and, softly, the snare of
// a hit that has no kick.
enum Channel {
  chKick,
  chSnare,
  chHats,
  chCrash,
  chTom,
  chBass,
  chPad0,
  chPad1,
  chPad2,
  chArp,
  chArpEcho,
  chLead,
  chLeadEcho,
  chBassHigh,
  chKickLayer,
  kChannels
};

enum InstrumentId {
  insKick = 1,
  insSnare,
  insClosedHat,
  insOpenHat,
  insCrash,
  insTom,
  insBass,
  insPad,
  insArp,
  insLead,
  insSwell,
  kInstrumentCount = insSwell
};

constexpr int kKeyOff = 97;  // XM note "key off"

// The kick instrument holds two drums: the groove's kick on kKickMidi and, on kImpactMidi, the
// heavier one the picture's hits strike (MIDI notes).
constexpr int kKickMidi = 60, kImpactMidi = 61;

struct Cell {
  uint8_t note = 0;  // 1..96 (1 = C-0), 97 key off, 0 none
  uint8_t ins = 0;   // 1..kInstrumentCount, 0 none
  uint8_t vol = 0;   // volume column: 0x10 + 0..64, 0 none
  uint8_t fx = 0;    // effect and its parameter (fx 0 with param 0: none)
  uint8_t param = 0;
};

using Row = std::array<Cell, kChannels>;
using Rows = std::vector<Row>;  // the whole song, first row first
