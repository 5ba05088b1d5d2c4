// The XM file (FastTracker 2 Extended Module, version 0x0104).
//
//   writeModule(rows, patternRows, instruments)  the module's bytes: the song's rows cut into
//                       consecutive patterns of patternRows[i] rows (a pattern that repeats an
//                       earlier one exactly is stored once and played again from the order
//                       list), then the instruments, each with its samples (delta coded) and the map of
//                       which sample plays each note. Linear
//                       frequency table, kDefaultSpeed ticks a row, kStartBpm.
#pragma once
#include <cstdint>
#include <vector>

#include "instruments.h"
#include "song.h"

std::vector<uint8_t> writeModule(const Rows& rows, const std::vector<int>& patternRows,
                                 const std::vector<Instrument>& instruments);
