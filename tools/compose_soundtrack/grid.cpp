// The grid: sections, tempi, pins.
#include "grid.h"

#include <algorithm>
#include <cmath>

namespace {

// The tempo of each bar of a section that is to fill durationMs: steady, or rising bar by bar
// from fromBpm; the one that fits best in whole ticks.
std::vector<int> sectionTempi(const SectionScore& sc, double durationMs) {
  int bars = (sc.beats * kRowsPerBeat + kRowsPerBar - 1) / kRowsPerBar;
  std::vector<int> best;
  double bestError = 1e18;
  for (int to = 32; to <= 255; to++) {
    std::vector<int> tempi(bars);
    double samples = 0;
    for (int b = 0; b < bars; b++) {
      tempi[b] = sc.fromBpm == 0 || bars == 1
                     ? to
                     : static_cast<int>(std::lround(sc.fromBpm + (to - sc.fromBpm) * b / (bars - 1.0)));
      int rowsInBar = std::min(kRowsPerBar, sc.beats * kRowsPerBeat - b * kRowsPerBar);
      samples += rowsInBar * kDefaultSpeed * samplesPerTick(tempi[b]);
    }
    double error = std::fabs(samples * 1000 / kMixRate - durationMs);
    if (error < bestError) bestError = error, best = tempi;
  }
  return best;
}

}  // namespace

Grid layOutGrid() {
  Grid grid;
  size_t count = std::size(kSections);
  for (size_t i = 0; i + 1 < count; i++) {
    const SectionScore& sc = kSections[i];
    double durationMs = kSections[i + 1].startMs - sc.startMs;
    std::vector<int> tempi = sectionTempi(sc, durationMs);
    int first = grid.rows();
    double ms = sc.startMs;
    for (int lr = 0; lr < sc.beats * kRowsPerBeat; lr++) {
      int bpm = tempi[lr / kRowsPerBar];
      grid.bpm.push_back(bpm);
      grid.nominalMs.push_back(ms);
      ms += kDefaultSpeed * samplesPerTick(bpm) * 1000.0 / kMixRate;
    }
    grid.spans.push_back({&sc, first, grid.rows()});
  }
  return grid;
}

int rowAt(const Grid& grid, uint32_t ms) {
  for (size_t i = 0; i < grid.spans.size(); i++) {
    const SectionSpan& s = grid.spans[i];
    bool inNext = i + 1 < grid.spans.size() && ms >= grid.spans[i + 1].score->startMs;
    if (ms < s.score->startMs || inNext) continue;
    int best = s.first;
    for (int r = s.first; r < s.end; r++)
      if (std::fabs(grid.nominalMs[r] - ms) < std::fabs(grid.nominalMs[best] - ms)) best = r;
    return best;
  }
  return grid.rows() - 1;
}

std::vector<Pin> scorePins(const Grid& grid) {
  std::vector<Pin> pins;
  for (const SectionSpan& s : grid.spans) pins.push_back({s.first, s.score->startMs});
  for (const HitScore& hit : kHits) pins.push_back({rowAt(grid, hit.ms), hit.ms});
  return pins;
}

std::vector<int> rowSpeeds(const Grid& grid, std::vector<Pin> pins) {
  std::sort(pins.begin(), pins.end(), [](const Pin& a, const Pin& b) {
    return a.row != b.row ? a.row < b.row : a.ms < b.ms;
  });
  std::vector<int> speed(grid.rows(), kDefaultSpeed);
  int previousRow = 0;
  double previousStart = 0;  // samples
  for (const Pin& pin : pins) {
    if (pin.row <= previousRow) continue;
    double arrival = previousStart, target = pin.ms * (kMixRate / 1000.0);
    for (int r = previousRow; r < pin.row; r++) arrival += kDefaultSpeed * samplesPerTick(grid.bpm[r]);
    for (int k = 0; k < 4 * (pin.row - previousRow); k++) {
      int r = pin.row - 1 - k % (pin.row - previousRow);
      int tick = samplesPerTick(grid.bpm[r]);
      if (arrival < target - tick / 2.0) speed[r]++, arrival += tick;
      else if (arrival > target + tick / 2.0) speed[r]--, arrival -= tick;
      else break;
    }
    previousRow = pin.row;
    previousStart = arrival;
  }
  return speed;
}

void writeTiming(const Grid& grid, const std::vector<int>& speeds, Rows& rows) {
  int speed = kDefaultSpeed, bpm = kStartBpm;
  for (int r = 0; r < grid.rows(); r++) {
    if (speeds[r] != speed) {
      rows[r][chHats].fx = 0xF;
      rows[r][chHats].param = static_cast<uint8_t>(speeds[r]);
    }
    if (grid.bpm[r] != bpm) {
      rows[r][chKick].fx = 0xF;
      rows[r][chKick].param = static_cast<uint8_t>(grid.bpm[r]);
    }
    speed = speeds[r], bpm = grid.bpm[r];
  }
}

std::vector<int> patternLengths(const Grid& grid) {
  std::vector<int> lengths;
  for (const SectionSpan& s : grid.spans)
    for (int left = s.end - s.first; left > 0; left -= kRowsPerBar) lengths.push_back(std::min(left, kRowsPerBar));
  return lengths;
}
