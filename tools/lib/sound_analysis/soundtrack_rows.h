// The rows of the embedded soundtrack as libopenmpt reads and plays them.
//
//   playedRows()        every row of the song in play order, each with where it starts when
//                       played: the song is mixed in blocks of 32 samples (0.7 ms) and a row
//                       starts in the block after which libopenmpt first reports it, the clock
//                       the show hears (whole samples per tick). Read once; empty when the
//                       song does not load or play through.
//   chordsOnRows()      the chord sounding on each row of playedRows() as the pads play it:
//                       the pitch classes (C = 0) of the pads' last notes, empty before them.
//   barHarmonies()      the chord on each beat of every bar, a bar a pattern in play order
//                       (every section is stored a bar a pattern; a short section's bar has
//                       fewer beats).
//   repeatedHarmonies(bars)  how many bars have the same chord on every beat as an earlier bar.
//   rowNear(rows, ms, test)  the index of the row nearest to a time among those that pass a
//                       test; rows.size() when none does.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct Struck {
  std::string instrument;  // its name
  int note;                // XM note, 1 = C-0
};

struct PlayedRow {
  int order, row;
  int speed, bpm;          // ticks in the row and its tempo, from the speed and tempo commands
  double ms;               // where the row starts in the mix, measured by playing the song
  bool accent;             // a drum hit or a chord (pad) note starts on it
  bool kick;               // a kick starts on it
  int bassEvent;           // on the bass's channel: 1 a note starts, -1 a key off, 0 nothing
  int padNotes[3];         // the pad notes that start on it (XM note numbers), 0 where none
  std::vector<int> notes;  // on each channel: the note struck (XM note number), -1 a release,
                           // 0 nothing
  std::vector<Struck> struck;  // every note that starts on it
};

const std::vector<PlayedRow>& playedRows();

using Harmony = std::vector<std::set<int>>;  // a bar: the chord on each beat, pitch classes
const std::vector<std::set<int>>& chordsOnRows();
std::vector<Harmony> barHarmonies();
int repeatedHarmonies(const std::vector<Harmony>& bars);

template <class Test>
size_t rowNear(const std::vector<PlayedRow>& rows, double ms, Test test) {
  size_t best = rows.size();
  for (size_t i = 0; i < rows.size(); i++)
    if (test(rows[i]) &&
        (best == rows.size() || std::fabs(rows[i].ms - ms) < std::fabs(rows[best].ms - ms)))
      best = i;
  return best;
}
