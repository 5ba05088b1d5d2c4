// The song's grid of rows: the sections of the score laid out row by row, each at a tempo of
// its own, and the rows pinned to times of the picture.
//
//   layOutGrid()          every section but the last (the end), row by row: each at the whole
//                         tempo (steady, or rising bar by bar from its fromBpm) whose beats
//                         come nearest to filling the time to the next section.
//   pinTiming(grid)      every row's tempo and length in ticks, and the row of every hit. Each
//                         section keeps one tempo (or its ramp), moved as a whole by a few BPM,
//                         and meets the next section's start (a row starting 4.5 to 11.5 ms
//                         after its time) by ticks nudged in its last beat alone, the shortened
//                         bar its cut asks for: so its pulse, the rows of its eighths, stays on
//                         one straight grid. A hit inside a section is struck on a row of its
//                         own between the pulse's eighths (or on an eighth it falls on), and
//                         only the rows from the eighth before it to the eighth after it are
//                         re-timed (tempo and ticks) so that it starts in its window: the eighths
//                         keep their times, so the hit is a stab over a steady beat.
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
  std::vector<int> bpm;            // tempo of each row, as laid out
  std::vector<SectionSpan> spans;  // the sections, in order
  int rows() const { return static_cast<int>(bpm.size()); }
};

struct Timing {
  std::vector<int> bpm;      // tempo of each row
  std::vector<int> speed;    // ticks in each row
  std::vector<double> ms;    // where each row starts, in ms of demo time
  std::vector<int> hitRows;  // the row of each of scoreHits(), in their order
};

Grid layOutGrid();
Timing pinTiming(const Grid& grid);
void writeTiming(const Timing& timing, Rows& rows);
std::vector<int> patternLengths(const Grid& grid);
