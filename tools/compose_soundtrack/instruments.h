// The instruments: every sample synthesised here, the same on every run.
//
//   makeInstruments()   the instruments in the order of InstrumentId, each with its samples,
//                       volume envelope, fadeout and vibrato. Drums are one sample made at
//                       44.1 kHz and played at C-4; the lead and the arpeggio have a wave for
//                       every few semitones, each holding only the harmonics that stay under
//                       19 kHz on the notes it plays.
#pragma once
#include <utility>
#include <vector>

struct Sample {
  std::vector<float> wave;  // -1..1
  bool sixteenBit;
  bool looped;                 // the whole wave loops (forward)
  int volume;                  // 0..64
  int relativeNote, fineTune;  // semitones and 1/128 semitones from C-4 at 8363 Hz
  int highestNote;             // XM note: plays the notes above the previous sample's, up to this
};

struct Instrument {
  const char* name;
  std::vector<Sample> samples;                // by rising highestNote, the last one's 96
  std::vector<std::pair<int, int>> envelope;  // (tick, level 0..64); empty = none
  int sustain;                                // envelope point held until key off; -1 = none
  int fadeout;                                // 0..0xFFF, volume lost per tick after key off
  int vibratoDepth, vibratoRate, vibratoSweep;
};

std::vector<Instrument> makeInstruments();
