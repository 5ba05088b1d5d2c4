// The --help text, made from the options table (options.h) and the keys while the show plays.
//
//   usageText()       the --help text: each option row that has a text of its own, its usage
//                     and text wrapped to 80 columns, then the keys.
//   optionUsage(row)  a row's usage as --help shows it, the name first: "--from MS [--fps N]".
//   keyRows()         the keys while the show plays: the one text of each that --help prints
//                     and that README.md, the manual page and the Windows README.txt must
//                     each contain (a test holds them to it); the seek keys' rows made from
//                     their table (live_controls.h).
#pragma once
#include <span>
#include <string>

#include "shell/options.h"

// Keys while the show plays.
struct KeyRow {
  const char* keys;  // one key, or several alike separated by ", ": "Left, Right"
  const char* text;  // what they do, one sentence without a final stop
};

const char* usageText();
std::string optionUsage(const OptionRow& row);
std::span<const KeyRow> keyRows();
