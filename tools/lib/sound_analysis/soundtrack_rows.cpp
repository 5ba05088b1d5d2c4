// Reading the song's rows through libopenmpt and timing them by playing it.
#include "sound_analysis/soundtrack_rows.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstdint>

#include "platform/embedded_assets.h"

namespace {

constexpr int kRate = 44100;
constexpr int kRowsPerBeat = 8;

// Walks the orders as stored and leaves ms at 0; playedRows fills it in by playing.
std::vector<PlayedRow> readRows(openmpt_module* m) {
  std::vector<std::string> names;
  for (int i = 0; i < openmpt_module_get_num_instruments(m); i++) {
    const char* name = openmpt_module_get_instrument_name(m, i);
    names.push_back(name);
    openmpt_free_string(name);
  }
  // Instrument numbers start at 1; 0 or one out of range gives an empty name, which matches none
  // of the tests below.
  auto nameOf = [&](int ins) {
    return ins >= 1 && ins <= static_cast<int>(names.size()) ? names[ins - 1] : "";
  };
  std::vector<PlayedRow> out;
  // These carry over from row to row, so a row without a command inherits the last values.
  int speed = 3, bpm = 130, bassChannel = -1;
  int channels = openmpt_module_get_num_channels(m);
  for (int o = 0; o < openmpt_module_get_num_orders(m); o++) {
    int p = openmpt_module_get_order_pattern(m, o);
    for (int r = 0; r < openmpt_module_get_pattern_num_rows(m, p); r++) {
      PlayedRow row{o, r, 0, 0, 0, false, false, 0, {0, 0, 0}, std::vector<int>(channels), {}};
      int pads = 0;
      for (int c = 0; c < channels; c++) {
        const char* fx = openmpt_module_format_pattern_row_channel_command(
            m, p, r, c, OPENMPT_MODULE_COMMAND_EFFECT);
        const char* param = openmpt_module_format_pattern_row_channel_command(
            m, p, r, c, OPENMPT_MODULE_COMMAND_PARAMETER);
        // The parameter is hexadecimal: 06 sets the speed to 6, 82 sets the tempo to 130, and 00
        // changes nothing.
        if (std::string(fx) == "F") {
          int value = std::stoi(param, nullptr, 16);
          if (value >= 0x20) bpm = value;
          else if (value > 0) speed = value;
        }
        openmpt_free_string(fx);
        openmpt_free_string(param);
        int note = openmpt_module_get_pattern_row_channel_command(m, p, r, c,
                                                                  OPENMPT_MODULE_COMMAND_NOTE);
        int ins = openmpt_module_get_pattern_row_channel_command(
            m, p, r, c, OPENMPT_MODULE_COMMAND_INSTRUMENT);
        std::string name = nameOf(ins);
        bool struck = note >= 1 && note <= 120;
        if (struck)
          row.struck.push_back({name, note - 12});  // libopenmpt counts an octave above the XM
        if (struck && (name == "kick" || name == "snare" || name == "crash" || name == "tom" ||
                       name == "pad"))
          row.accent = true;
        if (struck && name == "kick") row.kick = true;
        if (struck && name == "bass") bassChannel = c, row.bassEvent = 1;
        // A key off counts only on the channel of the latest bass note; before the first one, -1
        // matches no channel.
        if (!struck && note > 120 && c == bassChannel) row.bassEvent = -1;
        // Pad notes fill the slots in channel order, and those after the third are dropped.
        if (struck && name == "pad" && pads < 3) row.padNotes[pads++] = note;
        row.notes[c] = struck ? note : note > 120 ? -1 : 0;
      }
      // Stored after the channel loop, so a command on any channel applies to its own whole row.
      row.speed = speed, row.bpm = bpm;
      out.push_back(row);
    }
  }
  return out;
}

}  // namespace

const std::vector<PlayedRow>& playedRows() {
  static std::vector<PlayedRow> rows;
  // An empty result is not remembered as a failure: the next call tries to load again.
  if (!rows.empty()) return rows;
  EmbeddedAsset module = findEmbeddedAsset("soundtrack.xm");
  openmpt_module* m = openmpt_module_create_from_memory2(
      module.bytes, module.size, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!m) return rows;
  openmpt_module_set_render_param(m, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                  1);  // only the clock matters
  rows = readRows(m);
  std::vector<int16_t> block(2 * 32);
  size_t mixed = 0, next = 0;
  while (next < rows.size()) {
    int order = openmpt_module_get_current_order(m), row = openmpt_module_get_current_row(m);
    // The position is checked before each block is mixed, so a newly reported row began within the
    // last 32 samples. The middle of that block is taken: with 4128 samples mixed, the row gets
    // 4112 * 1000 / 44100 = 93.2 ms.
    if (order == rows[next].order && row == rows[next].row)
      rows[next++].ms = (mixed > 16 ? mixed - 16 : 0) * 1000.0 / kRate;
    size_t got = openmpt_module_read_interleaved_stereo(m, kRate, 32, block.data());
    if (got == 0) break;
    mixed += got;
  }
  openmpt_module_destroy(m);
  // Rows that playback did not reach in stored order have no time, so the whole list is discarded.
  if (next < rows.size()) rows.clear();
  return rows;
}

const std::vector<std::set<int>>& chordsOnRows() {
  static std::vector<std::set<int>> chords;
  if (!chords.empty()) return chords;
  std::set<int> current;
  for (const PlayedRow& row : playedRows()) {
    // Slots fill from the first, so testing it alone tells whether a new chord starts; otherwise
    // the previous one is held.
    if (row.padNotes[0]) {
      current.clear();
      // Note 61 gives pitch class 0 and note 65 gives 4; octaves drop out, and the set merges
      // doubled notes.
      for (int note : row.padNotes)
        if (note) current.insert((note - 1) % 12);
    }
    chords.push_back(current);
  }
  return chords;
}

std::vector<Harmony> barHarmonies() {
  const std::vector<PlayedRow>& rows = playedRows();
  const std::vector<std::set<int>>& chords = chordsOnRows();
  std::vector<Harmony> bars;
  for (size_t r = 0; r < rows.size(); r++) {
    // Each pattern's row 0 opens its bar before any beat is added; 32 rows give beats at rows 0,
    // 8, 16 and 24.
    if (rows[r].row == 0) bars.emplace_back();
    if (rows[r].row % kRowsPerBeat == 0) bars.back().push_back(chords[r]);
  }
  return bars;
}

int repeatedHarmonies(const std::vector<Harmony>& bars) {
  int repeats = 0;
  // Only the bars before b are searched, so a first appearance is not counted: A B A A gives 2.
  for (size_t b = 0; b < bars.size(); b++)
    repeats += std::find(bars.begin(), bars.begin() + b, bars[b]) != bars.begin() + b;
  return repeats;
}
