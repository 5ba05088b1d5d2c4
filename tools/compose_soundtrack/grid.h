// The song's grid of rows: the sections of the score laid out row by row, each at a tempo of
// its own, and the rows pinned to times of the picture.
//
//   layOutGrid()          every section but the last (the end), row by row: each at the whole
//                         tempo (steady, or rising bar by bar from its fromBpm) whose beats
//                         come nearest to filling the time to the next section.
//   rowAt(grid, ms)       the row that starts at ms: the nearest on the steady grid of the
//                         section holding ms; the last row for a time past the song.
//   scorePins(grid)       the rows pinned to a time: every section's first row and every hit's,
//                         each with the window its row is to start in.
//   pinTiming(grid, pins) every row's tempo and length in ticks so that each pinned row starts
//                         inside its window: rows last 3 ticks, but for a few nudged by a tick
//                         just before a pin, and a bar may run a few BPM faster or slower than
//                         its section (tempo changes only on bar lines, so the groove stays
//                         whole bars). Each pin is placed looking ahead at the pins after it that
//                         only nudges can still move (those with no bar line between them), so a
//                         run of hits inside one bar fits as a whole.
//   writeTiming(timing, rows)  the speed changes into the hats channel's effect column and the
//                         tempo changes into the kick channel's, wherever they change.
//   patternLengths(grid)  rows per pattern: each section cut into bars (a shorter last block
//                         for a section of odd beats), so that bars that repeat can be stored
//                         once.
#pragma once
#include <cstdint>
#include <vector>

#include "score.h"
#include "song.h"

struct SectionSpan {
  const SectionScore* score;
  int first, end;  // rows [first, end)
};

struct Grid {
  std::vector<int> bpm;            // tempo of each row
  std::vector<double> nominalMs;   // where each row starts on its section's steady grid
  std::vector<SectionSpan> spans;  // the sections, in order
  int rows() const { return static_cast<int>(bpm.size()); }
};

struct Pin {
  int row;
  double fromMs, toMs;  // demo time the row is to start in
};

struct Timing {
  std::vector<int> bpm;    // tempo of each row
  std::vector<int> speed;  // ticks in each row
};

Grid layOutGrid();
int rowAt(const Grid& grid, uint32_t ms);
std::vector<Pin> scorePins(const Grid& grid);
Timing pinTiming(const Grid& grid, std::vector<Pin> pins);
void writeTiming(const Timing& timing, Rows& rows);
std::vector<int> patternLengths(const Grid& grid);
