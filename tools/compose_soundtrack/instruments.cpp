// The instruments: drums synthesised as one-shots, tonal waves built from harmonics.
#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "song.h"

namespace {

// White noise -1..1 from a xorshift generator: the same sequence on every run.
struct Noise {
  uint32_t state = 0x2545F491;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

constexpr double kDrumRate = 22314.0;  // Hz: played at C-4 with relative note 17
constexpr int kDrumRelativeNote = 17;

void normalise(std::vector<float>& w, float peak) {
  float m = 0;
  for (float v : w) m = std::max(m, std::fabs(v));
  double mean = 0;
  for (float v : w) mean += v;
  mean /= w.size();
  for (float& v : w) v = static_cast<float>((v - mean) * peak / m);
}

// The tail of a one-shot goes to silence over its last fadeSamples; the head starts at 0.
void taper(std::vector<float>& w, int fadeSamples) {
  int n = static_cast<int>(w.size());
  for (int i = 0; i < fadeSamples && i < n; i++) w[n - 1 - i] *= static_cast<float>(i) / fadeSamples;
  for (int i = 0; i < 16 && i < n; i++) w[i] *= static_cast<float>(i) / 16;
}

// A periodic wave turned so that it starts at its sample nearest to an upward zero crossing.
void startAtZeroCrossing(std::vector<float>& w) {
  size_t n = w.size(), best = 0;
  float bestValue = 2;
  for (size_t i = 0; i < n; i++) {
    float prev = w[(i + n - 1) % n];
    if (prev < 0 && w[i] >= 0 && std::fabs(w[i]) < bestValue) best = i, bestValue = std::fabs(w[i]);
  }
  std::rotate(w.begin(), w.begin() + best, w.end());
}

Sample oneShot(std::vector<float> w, bool sixteenBit) {
  normalise(w, 0.95f);
  taper(w, static_cast<int>(w.size() / 8));
  return {w, sixteenBit, false, 64, kDrumRelativeNote, 0, 96};
}

// Kick: a sine falling from about 180 Hz to 50 Hz with a long body, driven into a soft clip so
// it stays loud for longer, and a short click on top.
Sample kickSample(Noise& noise) {
  std::vector<float> w(static_cast<int>(0.45 * kDrumRate));
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    double freq = 50 + 130 * std::exp(-t / 0.05);
    phase += 2 * kPi * freq / kDrumRate;
    double body = std::sin(phase) * std::exp(-t / 0.24);
    w[i] = static_cast<float>(std::tanh(2.6 * body) / std::tanh(2.6) + 0.3 * noise.next() * std::exp(-t / 0.003));
  }
  return oneShot(w, true);
}

// Snare: a tuned body and high-passed noise with a long tail.
Sample snareSample(Noise& noise) {
  std::vector<float> w(static_cast<int>(0.32 * kDrumRate));
  double phase = 0;
  float low = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    phase += 2 * kPi * (185 + 45 * std::exp(-t / 0.02)) / kDrumRate;
    float n = noise.next();
    low += 0.35f * (n - low);
    float bright = n - low;  // high-passed noise
    double body = std::sin(phase) * std::exp(-t / 0.07);
    w[i] = static_cast<float>(std::tanh(1.8 * 0.7 * body) / std::tanh(1.8) +
                              0.8 * bright * (0.75 * std::exp(-t / 0.04) + 0.25 * std::exp(-t / 0.12)));
  }
  return oneShot(w, true);
}

Sample hatSample(Noise& noise, double seconds, double decay) {
  std::vector<float> w(static_cast<int>(seconds * kDrumRate));
  float low = 0;
  for (size_t i = 0; i < w.size(); i++) {
    float n = noise.next();
    low += 0.6f * (n - low);
    w[i] = static_cast<float>((n - low) * std::exp(-(i / kDrumRate) / decay));
  }
  return oneShot(w, false);
}

Sample tomSample(Noise& noise) {
  std::vector<float> w(static_cast<int>(0.28 * kDrumRate));
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    phase += 2 * kPi * (110 + 60 * std::exp(-t / 0.05)) / kDrumRate;
    w[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.09) + 0.1 * noise.next() * std::exp(-t / 0.01));
  }
  return oneShot(w, false);
}

// Looped noise made of sine partials with random phases: periodic, so it loops cleanly.
Sample noiseLoop(Noise& noise, int length, double lowHz, double highHz, double tilt) {
  std::vector<float> w(length, 0.0f);
  int k0 = static_cast<int>(lowHz * length / kDrumRate), k1 = static_cast<int>(highHz * length / kDrumRate);
  std::vector<double> acc(length, 0.0);
  for (int k = std::max(1, k0); k <= k1; k++) {
    double amp = std::pow(static_cast<double>(k) / k0, -tilt);
    double phi = (noise.next() + 1) * kPi;
    double step = 2 * kPi * k / length;
    for (int n = 0; n < length; n++) acc[n] += amp * std::sin(step * n + phi);
  }
  for (int n = 0; n < length; n++) w[n] = static_cast<float>(acc[n]);
  normalise(w, 0.95f);
  startAtZeroCrossing(w);
  return {w, false, true, 64, kDrumRelativeNote, 0, 96};
}

// A looped wave with the given period in samples, tuned so the XM note C-4 sounds as middle C.
Sample tonalLoop(std::vector<float> w, int periodSamples) {
  normalise(w, 0.95f);
  startAtZeroCrossing(w);
  double semitones = 12.0 * std::log2(261.6256 * periodSamples / 8363.0);
  int relative = static_cast<int>(std::lround(semitones));
  int fine = static_cast<int>(std::lround((semitones - relative) * 128));
  return {w, true, true, 64, relative, fine, 96};
}

// Sum of harmonics amp(k) * sin(2 pi k cycles n / length), for k while below half the rate.
template <class Amp>
std::vector<float> additive(int length, int cycles, Amp amp) {
  std::vector<float> w(length, 0.0f);
  for (int k = 1; k * cycles < length / 2; k++) {
    double a = amp(k);
    for (int n = 0; n < length; n++) w[n] += static_cast<float>(a * std::sin(2 * kPi * k * cycles * n / length));
  }
  return w;
}

// Bass, arpeggio and lead: one cycle of 64 samples each, built from harmonics.
std::vector<float> bassCycle() {
  return additive(64, 1, [](int k) { return (k == 1 ? 2.0 : 1.0) / std::pow(k, 1.4); });
}
std::vector<float> arpCycle() {  // square-ish: odd harmonics strong, even ones half
  return additive(64, 1, [](int k) { return (k % 2 ? 1.0 : 0.45) / k; });
}
std::vector<float> leadCycle() {  // a 30 % pulse with some saw in it
  return additive(64, 1, [](int k) { return std::fabs(std::sin(kPi * k * 0.3)) / k + 0.3 / k; });
}
// Pad: three soft saws 13.5 cents apart (127, 128 and 129 cycles in the loop), a soft chorus.
std::vector<float> padLoop() {
  std::vector<float> w(4096, 0.0f);
  for (int cycles : {127, 128, 129}) {
    std::vector<float> v = additive(4096, cycles, [](int k) { return 1.0 / std::pow(k, 1.7); });
    for (size_t n = 0; n < w.size(); n++) w[n] += v[n];
  }
  return w;
}

}  // namespace

// The instruments in the order of InstrumentId. Envelope points are (tick, level); the
// sustain point is held until key off. Fadeout is volume lost per tick after key off.
std::vector<Instrument> makeInstruments() {
  Noise noise;
  return {
      //  name          sample                                   envelope                     sustain fadeout vibrato d/r/sweep
      {"kick",       {kickSample(noise)},                         {},                                   -1, 0,     0, 0, 0},
      {"snare",      {snareSample(noise)},                        {},                                   -1, 0,     0, 0, 0},
      {"closed hat", {hatSample(noise, 0.05, 0.012)},               {},                                   -1, 0,     0, 0, 0},
      {"open hat",   {hatSample(noise, 0.25, 0.08)},                {},                                   -1, 0,     0, 0, 0},
      {"crash",      {noiseLoop(noise, 8192, 2500, 10000, 0.5)},    {{0, 64}, {3, 52}, {16, 26}, {50, 10}, {88, 0}},
                                                                                                  -1, 0,     0, 0, 0},
      {"tom",        {tomSample(noise)},                          {},                                   -1, 0,     0, 0, 0},
      {"bass",       {tonalLoop(bassCycle(), 64)},           {{0, 48}, {1, 64}, {6, 50}, {12, 0}},  2, 0x400, 0, 0, 0},
      {"pad",        {tonalLoop(padLoop(), 32)},             {{0, 0}, {6, 64}, {8, 62}, {44, 0}},  2, 0x100, 3, 8, 40},
      {"arp",        {tonalLoop(arpCycle(), 64)},            {{0, 52}, {1, 64}, {3, 44}, {8, 22}, {18, 8}, {30, 0}},
                                                                                                  -1, 0x200, 0, 0, 0},
      {"lead",       {tonalLoop(leadCycle(), 64)},           {{0, 40}, {1, 64}, {6, 52}, {16, 0}},  2, 0x300, 4, 12, 20},
      {"swell",      {noiseLoop(noise, 4096, 300, 7000, 0.7)},      {{0, 64}, {8, 0}},                     0, 0x800, 0, 0, 0},
  };
}
