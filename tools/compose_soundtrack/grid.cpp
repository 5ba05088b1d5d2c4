// The grid: sections, tempi, and the rows pinned to the picture.
#include "grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// A hit sounds from its row's start: its onset, found by spectral flux, comes up to 4 ms before
// the row or 3.5 ms after it. It is to come 0 to 15 ms after the cue, so the row starts 4.5 to
// 11.5 ms after; a section starts in the same window (within 12 ms of its time).
constexpr double kPinWindowMs[2] = {4.5, 11.5};
constexpr int kBpmReach = 6;        // a section may run this many BPM off its laid-out tempo
constexpr double kBpmCost = 2;      // cost of a BPM off, against ms from a window's middle
constexpr double kNudgeCost = 0.5;  // cost of a tick nudged
constexpr double kMissCost = 1000;  // cost of a ms outside a window
constexpr int kRowsPerEighth = kRowsPerBeat / 2;
// A hit that falls this near an eighth of the pulse (in ms outside its window) is struck on
// that row, which moves into the window; otherwise on a row between the eighths.
constexpr double kPulseGiveMs = 3;
constexpr int kFastestBpm = 255, kSlowestBpm = 32, kMostTicks = 31;
// Re-timed rows keep 3 ticks each unless another count comes nearer to the time they are to
// last by more than this many samples for each tick it is away from that.
constexpr double kTickOffSamples = 8;
constexpr size_t kPaths = 200;  // timings of the sections so far kept side by side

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

struct Window {
  double fromMs, toMs;  // demo time a row is to start in
  double middle() const { return (fromMs + toMs) / 2 * kMixRate / 1000; }  // samples
};
Window windowAfter(uint32_t ms) { return {ms + kPinWindowMs[0], ms + kPinWindowMs[1]}; }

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

double missMs(const Window& w, double startSamples) {
  double ms = startSamples * 1000 / kMixRate;
  return ms < w.fromMs ? w.fromMs - ms : ms > w.toMs ? ms - w.toMs : 0;
}
double offMiddleMs(const Window& w, double startSamples) {
  return std::fabs(startSamples - w.middle()) * 1000 / kMixRate;
}

// Re-times the rows [from, to), which start at start (samples), so that row `to` starts as
// near target as whole ticks allow: one tempo over them and as near 3 ticks a row as it can.
void fitRows(Timing& timing, int from, int to, double start, double target) {
  const int rows = to - from;
  const double span = target - start;
  double bestCost = 1e18;
  int bestTicks = 0, bestBpm = 0;
  for (int ticks = rows; ticks <= std::min(rows * kMostTicks, 2 * kDefaultSpeed * rows); ticks++) {
    // the tempi whose ticks come nearest to span / ticks
    int guess = std::clamp(static_cast<int>(kMixRate * 5 / 2 / std::max(span / ticks, 1.0)),
                           kSlowestBpm, kFastestBpm);
    for (int bpm = std::max(kSlowestBpm, guess - 2); bpm <= std::min(kFastestBpm, guess + 2);
         bpm++) {
      double cost = std::fabs(ticks * samplesPerTick(bpm) - span) +
                    kTickOffSamples * std::abs(ticks - kDefaultSpeed * rows);
      if (cost < bestCost) bestCost = cost, bestTicks = ticks, bestBpm = bpm;
    }
  }
  for (int r = from; r < to; r++) {
    int k = r - from;  // the last rows take the ticks left over
    timing.speed[r] = bestTicks / rows + (k >= rows - bestTicks % rows ? 1 : 0);
    timing.bpm[r] = bestBpm;
  }
}

// The hits inside one section placed over its steady pulse: each on the row nearest to it (a
// row between the pulse's eighths, or an eighth itself when the hit falls within kPulseGiveMs
// of it), and the rows from the pulse's eighth before it to the one after it re-timed so that
// it starts in its window while those eighths keep their times. Returns the ms of the hits'
// rows outside their windows; sets hitRows.
double placeHits(Timing& timing, const SectionSpan& s, double start,
                 const std::vector<std::pair<size_t, Window>>& hits) {
  if (hits.empty()) return 0;
  std::vector<double> at(s.end - s.first + 1, start);  // each row's start as the pulse puts it
  for (int r = s.first; r < s.end; r++)
    at[r - s.first + 1] = at[r - s.first] + timing.speed[r] * samplesPerTick(timing.bpm[r]);
  auto startOf = [&](int r) { return at[r - s.first]; };
  const int lastBeat = s.first + (s.end - s.first - 1) / kRowsPerBeat * kRowsPerBeat;
  auto onPulse = [&](int r) { return (r - s.first) % kRowsPerEighth == 0 && r <= lastBeat; };
  // the rows whose start is fixed, and where: the pulse's eighths, the section's end, the hits
  std::map<int, double> fixed;
  std::set<int> hitRows;
  for (int r = s.first; r <= s.end; r++)
    if (r == s.end || onPulse(r)) fixed[r] = startOf(r);
  for (const auto& [index, w] : hits) {
    const double lo = w.fromMs * kMixRate / 1000, hi = w.toMs * kMixRate / 1000,
                 give = kPulseGiveMs * kMixRate / 1000;
    int h = s.first + 1;
    for (int r = s.first + 1; r < s.end; r++)
      if (std::fabs(startOf(r) - w.middle()) < std::fabs(startOf(h) - w.middle())) h = r;
    if (onPulse(h) && (startOf(h) < lo - give || startOf(h) > hi + give))
      h += startOf(h) < lo ? 1 : -1;
    if (h <= s.first || h >= s.end || hitRows.count(h)) {
      std::fprintf(stderr, "compose_soundtrack: %s: no row of its own for the hit at %.0f ms\n",
                   s.score->name, w.fromMs - kPinWindowMs[0]);
      std::exit(1);
    }
    const double margin = 0.5 * kMixRate / 1000;
    fixed[h] = onPulse(h) ? std::clamp(startOf(h), lo + margin, hi - margin) : w.middle();
    hitRows.insert(h);
    timing.hitRows[index] = h;
  }
  // a row lasts at least a tick at the highest tempo: a hit keeps that far from its neighbours
  const double shortest = samplesPerTick(kFastestBpm) + 0.5 * kMixRate / 1000;
  for (auto h = std::next(fixed.begin()); std::next(h) != fixed.end(); ++h) {
    if (!hitRows.count(h->first)) continue;
    auto a = std::prev(h), b = std::next(h);
    h->second = std::clamp(h->second, a->second + (h->first - a->first) * shortest,
                           b->second - (b->first - h->first) * shortest);
  }
  for (auto b = std::next(fixed.begin()); b != fixed.end(); ++b) {
    auto a = std::prev(b);
    if (!hitRows.count(a->first) && !hitRows.count(b->first)) continue;
    fitRows(timing, a->first, b->first, start + samplesBetween(timing, s.first, a->first),
            b->second);
  }
  double miss = 0;
  for (const auto& [index, w] : hits)
    miss += missMs(w, start + samplesBetween(timing, s.first, timing.hitRows[index]));
  return miss;
}

// How one section is timed: its tempo moved as a whole by d BPM and n ticks nudged in its last
// beat (a section with a groove), or the rows of its last beat after the first fitted to end
// at endTarget (samples; a section without one, which has no pulse to keep).
struct Choice {
  int d, n;
  double endTarget;
};

// Times the rows of section s, which starts at start (samples), as the choice says, and places
// its hits; returns the ms of the hits outside their windows.
double timeSection(Timing& timing, const Grid& grid, const SectionSpan& s, double start,
                   const Choice& c, const std::vector<std::pair<size_t, Window>>& inside) {
  for (int r = s.first; r < s.end; r++) {
    timing.bpm[r] = std::clamp(grid.bpm[r] + c.d, kSlowestBpm, kFastestBpm);
    timing.speed[r] = kDefaultSpeed;
  }
  nudge(timing, s.first, s.end, c.n);
  if (c.endTarget > 0) {
    const int lastBeat = s.first + (s.end - s.first - 1) / kRowsPerBeat * kRowsPerBeat;
    fitRows(timing, lastBeat + 1, s.end, start + samplesBetween(timing, s.first, lastBeat + 1),
            c.endTarget);
  }
  return placeHits(timing, s, start, inside);
}

// The hits of the score inside section i (after its first row, before the next section's).
std::vector<std::pair<size_t, Window>> hitsInside(const Grid& grid, size_t i) {
  const std::vector<Hit>& hits = scoreHits();
  const uint32_t from = grid.spans[i].score->startMs,
                 to = i + 1 < grid.spans.size() ? grid.spans[i + 1].score->startMs : UINT32_MAX;
  std::vector<std::pair<size_t, Window>> inside;
  for (size_t h = 0; h < hits.size(); h++)
    if (hits[h].ms > from && hits[h].ms < to) inside.push_back({h, windowAfter(hits[h].ms)});
  return inside;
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
    for (int lr = 0; lr < sc.beats * kRowsPerBeat; lr++)
      grid.bpm.push_back(tempi[lr / kRowsPerBar]);
    grid.spans.push_back({&sc, first, grid.rows()});
  }
  return grid;
}

Timing pinTiming(const Grid& grid) {
  const std::vector<Hit>& hits = scoreHits();
  Timing timing{grid.bpm,
                std::vector<int>(grid.rows(), kDefaultSpeed),
                {},
                std::vector<int>(hits.size(), -1)};
  // One section's timing decides where the next one starts, and a tick is longer than a
  // window, so the section's choices are searched as a beam: the timings of the sections so
  // far that land every start inside its window are kept side by side (one for each start)
  // until the sections after them have been fitted.
  struct Path {
    std::vector<Choice> choices;  // one a section so far
    double start;                 // samples: where the next section's first row starts
    double cost;
  };
  std::vector<Path> paths{{{}, 0, 0}};
  for (size_t i = 0; i < grid.spans.size(); i++) {
    const SectionSpan& s = grid.spans[i];
    const bool last = i + 1 == grid.spans.size(), groove = s.score->kick[0] != 0;
    const std::vector<std::pair<size_t, Window>> inside = hitsInside(grid, i);
    const Window next = last ? Window{} : windowAfter(grid.spans[i + 1].score->startMs);
    std::vector<Choice> choices;
    if (last) choices.push_back({0, 0, 0});
    else if (groove)
      for (int d = -kBpmReach; d <= kBpmReach; d++)
        for (int n = 1 - kRowsPerBeat; n < kRowsPerBeat; n++) choices.push_back({d, n, 0});
    else
      for (double ms = next.fromMs + 0.5; ms <= next.toMs - 0.5; ms += 0.5)
        choices.push_back({0, 0, ms * kMixRate / 1000});
    std::map<long, Path> found;  // by the start they lead to
    for (const Path& path : paths)
      for (const Choice& c : choices) {
        // a cheap look first: the section's length without its hits, which keep it
        double end = c.endTarget;
        if (c.endTarget == 0) {
          end = path.start;
          for (int r = s.first; r < s.end; r++)
            end += kDefaultSpeed *
                   samplesPerTick(std::clamp(grid.bpm[r] + c.d, kSlowestBpm, kFastestBpm));
          end += c.n *
                 samplesPerTick(std::clamp(grid.bpm[s.end - 1] + c.d, kSlowestBpm, kFastestBpm));
        }
        if (!last && missMs(next, end) > 0.5) continue;
        double miss = timeSection(timing, grid, s, path.start, c, inside);
        end = path.start + samplesBetween(timing, s.first, s.end);
        double cost =
            path.cost + kBpmCost * std::abs(c.d) + kNudgeCost * std::abs(c.n) + kMissCost * miss;
        if (!last) cost += kMissCost * missMs(next, end) + offMiddleMs(next, end);
        auto at = found.find(std::lround(end));
        if (at != found.end() && at->second.cost <= cost) continue;
        Path p{path.choices, end, cost};
        p.choices.push_back(c);
        found[std::lround(end)] = std::move(p);
      }
    if (found.empty()) {
      std::fprintf(stderr, "compose_soundtrack: %s cannot meet the next section's start\n",
                   s.score->name);
      std::exit(1);
    }
    paths.clear();
    for (auto& [end, path] : found) paths.push_back(std::move(path));
    std::stable_sort(paths.begin(), paths.end(),
                     [](const Path& a, const Path& b) { return a.cost < b.cost; });
    if (paths.size() > kPaths) paths.resize(kPaths);
  }
  double start = 0;
  for (size_t i = 0; i < grid.spans.size(); i++) {
    const SectionSpan& s = grid.spans[i];
    timeSection(timing, grid, s, start, paths.front().choices[i], hitsInside(grid, i));
    start += samplesBetween(timing, s.first, s.end);
    for (size_t h = 0; h < hits.size(); h++)
      if (hits[h].ms == s.score->startMs) timing.hitRows[h] = s.first;
  }
  double at = 0;
  for (int r = 0; r < grid.rows(); r++) {
    timing.ms.push_back(at * 1000 / kMixRate);
    at += timing.speed[r] * samplesPerTick(timing.bpm[r]);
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
