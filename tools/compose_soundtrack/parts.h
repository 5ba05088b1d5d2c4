// The parts: every note of the song written into its rows from the score.
//
//   composeRows(grid, timing)  the song's cells on the grid: drums (with each section's fill,
//                       roll or swell), bass, pads, arpeggio and lead, the hits on their rows
//                       of timing with nothing else starting in the two rows either side and
//                       no kick of the groove near theirs, the echoes of the arpeggio and the
//                       lead, the ducking under the drums, and the last chord dying away into
//                       the show's stop. Timing (tempo and speed changes) is not written here.
#pragma once
#include "grid.h"
#include "song.h"

Rows composeRows(const Grid& grid, const Timing& timing);
