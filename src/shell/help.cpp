#include "shell/help.h"

#include <vector>

#include "shell/live_controls.h"

namespace {

constexpr size_t kHelpTextColumn = 30;  // where the text of a row starts, characters
constexpr size_t kHelpWidth = 80;       // longest line of --help, characters

// "  usage" then text from kHelpTextColumn (or two spaces after a longer usage), wrapped
// between words so that no line passes kHelpWidth.
void appendHelpRow(std::string& out, const std::string& usage, const std::string& text) {
  std::string line = "  " + usage;
  line += line.size() + 2 <= kHelpTextColumn ? std::string(kHelpTextColumn - line.size(), ' ')
                                             : std::string(2, ' ');
  const size_t textStart = line.size();
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (line.size() > textStart && line.size() + 1 + word.size() > kHelpWidth) {
      out += line + "\n";
      line = std::string(kHelpTextColumn, ' ');
    }
    if (line.size() > kHelpTextColumn && line.back() != ' ') line += ' ';
    line += word;
    at = end + 1;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line + "\n";
}

// The texts of the seek keys' rows: a step back and the same step on in one row ("Left,
// Right", "seek 5 seconds back or on"), the start in one of its own.
struct SeekRowTexts {
  std::string keys, text;
};

std::vector<SeekRowTexts> seekRowTexts() {
  std::vector<SeekRowTexts> rows;
  const std::span<const SeekKey> seeks = seekKeyRows();
  for (size_t n = 0; n < seeks.size(); ++n) {
    if (seeks[n].toStart) {
      rows.push_back({seeks[n].name, "goes back to the start"});
    } else if (n + 1 < seeks.size() && seeks[n].stepMs < 0 &&
               seeks[n + 1].stepMs == -seeks[n].stepMs) {
      rows.push_back(
          {std::string(seeks[n].name) + ", " + seeks[n + 1].name,
           "seek " + std::to_string(seeks[n + 1].stepMs / 1000) + " seconds back or on"});
      ++n;
    }
  }
  return rows;
}

// The texts of the volume keys' rows: the keys down in one row, the keys up in another.
struct VolumeRowTexts {
  std::string keys, text;
};

std::vector<VolumeRowTexts> volumeRowTexts() {
  std::vector<VolumeRowTexts> rows;
  for (const int step : {-1, +1}) {
    VolumeRowTexts row;
    for (const VolumeKey& key : volumeKeyRows()) {
      if (key.step != step) continue;
      row.keys += (row.keys.empty() ? "" : ", ") + std::string(key.name);
    }
    row.text = std::string(step < 0 ? "lower" : "raise") + " the volume by " +
               std::to_string(kVolumeStepPercent) + " %";
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::string optionUsage(const OptionRow& row) { return std::string(row.name) + row.after; }

std::span<const KeyRow> keyRows() {
  static const std::vector<SeekRowTexts> seeks = seekRowTexts();
  static const std::vector<VolumeRowTexts> volumes = volumeRowTexts();
  static const std::vector<KeyRow> rows = [] {
    std::vector<KeyRow> made = {{"Escape", "ends the show"},
                                {"Alt+Enter, F11", "switches between fullscreen and a window"}};
    for (const SeekRowTexts& seek : seeks) made.push_back({seek.keys.c_str(), seek.text.c_str()});
    made.push_back({"Space", "pauses and resumes picture and music"});
    for (const VolumeRowTexts& row : volumes)
      made.push_back({row.keys.c_str(), row.text.c_str()});
    made.push_back({"M", "mutes and unmutes the music"});
    made.push_back({"I", "shows or hides a line with the frame rate, the drawing size, N and "
                         "the GL renderer"});
    return made;
  }();
  return rows;
}

const char* usageText() {
  static const std::string text = [] {
    std::string out = "usage: quartzmoth [options]\n";
    for (const OptionRow& row : optionRows())
      if (row.text != nullptr) appendHelpRow(out, optionUsage(row), row.text);
    out += "Offline modes (--record, --shot, --trace, --soundtrack) use no display and no\n"
           "sound card; N defaults to 60 frames a second and changes only how often the\n"
           "show is drawn (with --pace frames, also how fast flashes and captions move).\n"
           "Keys while the show plays:\n";
    for (const KeyRow& row : keyRows()) appendHelpRow(out, row.keys, row.text);
    out += "Every other key is ignored.\n";
    return out;
  }();
  return text.c_str();
}
