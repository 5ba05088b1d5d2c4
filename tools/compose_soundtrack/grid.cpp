// The grid: sections, tempi, and the rows pinned to the picture.
#include "grid.h"

#include <algorithm>
#include <cmath>

namespace {

// A hit sounds from its row's start: its onset, found by spectral flux, comes up to 4 ms before
// the row or 3.5 ms after it. It is to come 0 to 15 ms after the cue, so the row starts 4.5 to
// 11.5 ms after; a section starts in the same window (within 12 ms of its time).
constexpr double kPinWindowMs[2] = {4.5, 11.5};
constexpr int kBpmReach = 6;        // a bar may run this many BPM off its section's tempo
constexpr double kBpmCost = 2;      // cost of a BPM off, against ms from a window's middle
constexpr double kNudgeCost = 0.5;  // cost of a tick nudged
constexpr double kMissCost = 1000;  // cost of a ms outside a window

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
      tempi[b] =
          sc.fromBpm == 0 || bars == 1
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


// The first row of every bar: each section cut into 32-row bars from its start.
std::vector<int> barStarts(const Grid& grid) {
  std::vector<int> starts;
  for (const SectionSpan& s : grid.spans)
    for (int r = s.first; r < s.end; r += kRowsPerBar) starts.push_back(r);
  return starts;
}

// A bar starts in [from, to): the rows from..to can be moved apart by a change of tempo.
bool barBetween(const std::vector<int>& bars, int from, int to) {
  for (int b : bars)
    if (b >= from && b < to) return true;
  return false;
}

void retempoBar(Timing& timing, const std::vector<int>& bars, int first, int delta) {
  auto next = std::upper_bound(bars.begin(), bars.end(), first);
  int end = next == bars.end() ? static_cast<int>(timing.bpm.size()) : *next;
  for (int r = first; r < end; r++) timing.bpm[r] = std::clamp(timing.bpm[r] + delta, 32, 255);
}

void retempoRows(Timing& timing, int from, int to, int delta) {
  for (int r = from; r < to; r++) timing.bpm[r] = std::clamp(timing.bpm[r] + delta, 32, 255);
}

double samplesBetween(const Timing& timing, int from, int to) {
  double samples = 0;
  for (int r = from; r < to; r++) samples += timing.speed[r] * samplesPerTick(timing.bpm[r]);
  return samples;
}

// Lengthens (n > 0) or shortens the rows [from, to) by n ticks in all: one a row from the last
// backwards, then round again.
void nudge(Timing& timing, int from, int to, int n) {
  for (int k = 0; k < std::abs(n); k++) timing.speed[to - 1 - k % (to - from)] += n > 0 ? 1 : -1;
}

double missMs(const Pin& pin, double startSamples) {
  double ms = startSamples * 1000 / kMixRate;
  return ms < pin.fromMs ? pin.fromMs - ms : ms > pin.toMs ? ms - pin.toMs : 0;
}
double offMiddleMs(const Pin& pin, double startSamples) {
  return std::fabs(startSamples * 1000 / kMixRate - (pin.fromMs + pin.toMs) / 2);
}

// A pin placed by nudges alone: the best count of ticks over the rows since the previous pin.
struct Placement {
  Timing timing;
  double start;  // samples
  double cost;
};
Placement nudgeInto(const Timing& timing, int previousRow, double previousStart, const Pin& pin,
                    int most = 1 << 20) {
  int rows = pin.row - previousRow;
  double base = previousStart + samplesBetween(timing, previousRow, pin.row);
  double tick = samplesPerTick(timing.bpm[pin.row - 1]);
  double middle = (pin.fromMs + pin.toMs) / 2 * kMixRate / 1000;
  int guess = static_cast<int>(std::lround((middle - base) / tick));
  Placement best{timing, 0, 1e18};
  for (int n = guess - 1; n <= guess + 1; n++) {
    if (std::abs(n) > std::min(2 * rows, most)) continue;
    Timing trial = timing;
    nudge(trial, previousRow, pin.row, n);
    double start = previousStart + samplesBetween(trial, previousRow, pin.row);
    double cost =
        kMissCost * missMs(pin, start) + offMiddleMs(pin, start) + kNudgeCost * std::abs(n);
    if (cost < best.cost) best = {trial, start, cost};
  }
  return best;
}

// A pin placed by nudges, with the pins locked to it after it placed the same way in turn; the
// cost is the worst of theirs, so a run of hits is placed as a whole.
Placement place(const Timing& timing, int previousRow, double previousStart, const Pin& pin,
                const std::vector<Pin>& locked, int most) {
  Placement first = nudgeInto(timing, previousRow, previousStart, pin, most);
  Placement after = first;
  int row = pin.row;
  double worst = first.cost;
  for (const Pin& next : locked) {
    after = nudgeInto(after.timing, row, after.start, next);
    worst = std::max(worst, after.cost);
    row = next.row;
  }
  return {first.timing, first.start, worst};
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
  for (const SectionSpan& s : grid.spans)
    pins.push_back(
        {s.first, s.score->startMs + kPinWindowMs[0], s.score->startMs + kPinWindowMs[1]});
  for (const Hit& hit : scoreHits())
    pins.push_back({rowAt(grid, hit.ms), hit.ms + kPinWindowMs[0], hit.ms + kPinWindowMs[1]});
  return pins;
}

Timing pinTiming(const Grid& grid, std::vector<Pin> pins) {
  std::sort(pins.begin(), pins.end(), [](const Pin& a, const Pin& b) { return a.row < b.row; });
  // one pin a row: the narrowest window that satisfies all of that row's
  std::vector<Pin> merged;
  for (const Pin& pin : pins) {
    if (!merged.empty() && merged.back().row == pin.row) {
      merged.back().fromMs = std::max(merged.back().fromMs, pin.fromMs);
      merged.back().toMs = std::min(merged.back().toMs, pin.toMs);
    } else if (pin.row > 0) {
      merged.push_back(pin);
    }
  }
  std::vector<int> bars = barStarts(grid);
  Timing timing{grid.bpm, std::vector<int>(grid.rows(), kDefaultSpeed)};
  int previousRow = 0;
  double previousStart = 0;  // samples
  for (size_t i = 0; i < merged.size(); i++) {
    const Pin& pin = merged[i];
    // the pins after this one that no bar line separates from it
    size_t lockedEnd = i + 1;
    while (lockedEnd < merged.size() &&
           !barBetween(bars, merged[lockedEnd - 1].row, merged[lockedEnd].row))
      lockedEnd++;
    std::vector<Pin> locked(merged.begin() + i + 1, merged.begin() + lockedEnd);
    // A section with no pin inside it keeps one tempo: the whole section's tempo is the lever,
    // and ticks are nudged only in its last beat (the shortened bar its cut asks for), so no
    // beat of it moves. Elsewhere the bars before the pin that start at or after the previous
    // one may change tempo.
    const SectionSpan* whole = nullptr;
    for (const SectionSpan& span : grid.spans)
      if (span.end == pin.row && span.first == previousRow) whole = &span;
    std::vector<int> levers;
    for (auto b = bars.rbegin(); b != bars.rend() && levers.size() < 2 && !whole; ++b)
      if (*b < pin.row && *b >= previousRow) levers.push_back(*b);
    const int most = whole ? kRowsPerBeat - 1 : 1 << 20;
    Placement best{timing, 0, 1e18};
    for (int d1 = -kBpmReach; d1 <= kBpmReach; d1++)
      for (int d2 = -kBpmReach; d2 <= kBpmReach; d2++) {
        if ((d1 && levers.empty() && !whole) || (d2 && levers.size() < 2)) continue;
        Timing trial = timing;
        if (whole) retempoRows(trial, whole->first, whole->end, d1);
        if (!levers.empty()) retempoBar(trial, bars, levers[0], d1);
        if (levers.size() > 1) retempoBar(trial, bars, levers[1], d2);
        Placement p = place(trial, previousRow, previousStart, pin, locked, most);
        p.cost += kBpmCost * (std::abs(d1) + std::abs(d2));
        if (p.cost < best.cost) best = p;
      }
    timing = best.timing;
    previousRow = pin.row;
    previousStart = best.start;
  }
  return timing;
}

void writeTiming(const Timing& timing, Rows& rows) {
  int speed = kDefaultSpeed, bpm = kStartBpm;
  for (size_t r = 0; r < rows.size(); r++) {
    if (timing.speed[r] != speed) {
      rows[r][chHats].fx = 0xF;
      rows[r][chHats].param = static_cast<uint8_t>(timing.speed[r]);
    }
    if (timing.bpm[r] != bpm) {
      rows[r][chKick].fx = 0xF;
      rows[r][chKick].param = static_cast<uint8_t>(timing.bpm[r]);
    }
    speed = timing.speed[r], bpm = timing.bpm[r];
  }
}

std::vector<int> patternLengths(const Grid& grid) {
  std::vector<int> lengths;
  for (const SectionSpan& s : grid.spans)
    for (int left = s.end - s.first; left > 0; left -= kRowsPerBar)
      lengths.push_back(std::min(left, kRowsPerBar));
  return lengths;
}
