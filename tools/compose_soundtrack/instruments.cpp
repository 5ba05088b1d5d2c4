// The instruments: drums synthesised as one-shots at 44.1 kHz, tonal waves built from
// harmonics, the lead and the arpeggio as one band-limited wave per few semitones.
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

// Drums play at C-4 with this relative note and fine tune: 8363 Hz * 2^((28 + 101/128) / 12),
// 44 121 Hz, the nearest the XM tuning comes to 44.1 kHz. They are synthesised at that rate,
// so their pitches come out as written.
constexpr int kDrumRelativeNote = 28, kDrumFineTune = 101;
const double kDrumRate = 8363.0 * std::pow(2.0, (kDrumRelativeNote + kDrumFineTune / 128.0) / 12);

constexpr double kMiddleC = 261.6256;   // Hz, the XM note C-4
constexpr double kBandTop = 19000;      // Hz: no harmonic of a band-limited wave goes higher
constexpr double kLoopRateTop = 50000;  // Hz: a band-limited wave's loop is never played faster

// The frequency of an XM note (1 = C-0) on the instruments' tuning.
double noteHz(int xmNote) { return kMiddleC * std::pow(2.0, (xmNote - 49) / 12.0); }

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
  for (int i = 0; i < fadeSamples && i < n; i++)
    w[n - 1 - i] *= static_cast<float>(i) / fadeSamples;
  for (int i = 0; i < 16 && i < n; i++) w[i] *= static_cast<float>(i) / 16;
}

// A periodic wave turned so that it starts at its sample nearest to an upward zero crossing.
void startAtZeroCrossing(std::vector<float>& w) {
  size_t n = w.size(), best = 0;
  float bestValue = 2;
  for (size_t i = 0; i < n; i++) {
    float prev = w[(i + n - 1) % n];
    if (prev < 0 && w[i] >= 0 && std::fabs(w[i]) < bestValue)
      best = i, bestValue = std::fabs(w[i]);
  }
  std::rotate(w.begin(), w.begin() + best, w.end());
}

Sample oneShot(std::vector<float> w, bool sixteenBit) {
  normalise(w, 0.95f);
  taper(w, static_cast<int>(w.size() / 8));
  return {w, sixteenBit, false, 64, kDrumRelativeNote, kDrumFineTune, 96};
}

// A two-pole filter (RBJ biquad) at the drum rate: low or high pass at hz.
struct Filter {
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  float run(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
  }
};
Filter pass(bool high, double hz, double q = 0.7071) {
  double w = 2 * kPi * hz / kDrumRate, alpha = std::sin(w) / (2 * q), c = std::cos(w),
         a0 = 1 + alpha;
  double b1 = high ? -(1 + c) : 1 - c, b0 = (high ? 1 + c : 1 - c) / 2;
  return {b0 / a0, b1 / a0, b0 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// Kick: a sine dropping from 225 Hz onto A1 (55 Hz), the tonic, within 20 Hz of it in 25 ms, so
// its attack sweeps through 120-300 Hz and knocks and most of its body sits in the lowest octave;
// the body then dies away (13 dB in 200 ms) rather than droning under the next beat. Softly
// clipped, harder at the start, with a short click on top.
Sample kickSample(Noise& noise) {
  std::vector<float> w(static_cast<int>(0.4 * kDrumRate));
  Filter clickTone = pass(false, 4000);
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    phase += 2 * kPi * (55 + 200 * std::exp(-t / 0.011)) / kDrumRate;
    double body = std::sin(phase) * std::exp(-t / 0.072);
    double click = clickTone.run(noise.next()) * std::exp(-t / 0.003);
    double knock = std::sin(2 * kPi * 180 * t) * std::exp(-t / 0.015);
    w[i] = static_cast<float>(std::tanh(3.5 * body + 1.2 * knock) / std::tanh(3.5) + 0.4 * click);
  }
  Sample s = oneShot(w, true);
  s.highestNote = xmNote(kKickMidi);  // the impact plays the notes above
  return s;
}

// The kick the picture's hits strike (an impact): the same drop onto A1, slower, and a body
// that holds through the first tenth of a second before it dies away (10 dB in about 200 ms),
// driven harder, so the hit is louder than a beat of the groove at the same peak. It has noise
// of its own, so the other drums stay as they are.
Sample impactSample() {
  Noise noise{0x6C8E9CF5};
  std::vector<float> w(static_cast<int>(0.5 * kDrumRate));
  Filter clickTone = pass(false, 4000);
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    phase += 2 * kPi * (55 + 200 * std::exp(-t / 0.025)) / kDrumRate;
    double body = std::sin(phase) * (t < 0.08 ? 1.0 : std::exp(-(t - 0.08) / 0.12));
    double click = clickTone.run(noise.next()) * std::exp(-t / 0.004);
    double knock = std::sin(2 * kPi * 180 * t) * std::exp(-t / 0.02);
    w[i] = static_cast<float>(std::tanh(4.0 * body + 1.2 * knock) / std::tanh(4.0) + 0.4 * click);
  }
  Sample s = oneShot(w, true);
  s.relativeNote = kDrumRelativeNote + kKickMidi - kImpactMidi;  // so it plays at the same rate
  return s;
}

// Snare: a tuned body and noise between 1 and 9 kHz that holds for 40 ms before it fades, so
// its crack fills the first 80 ms; softly clipped to stay dense. Under it a room: noise of 600 Hz
// to 7 kHz, darker than the crack, that swells in over the first 25 ms (the first reflections)
// and dies away 40 dB in about half a second, so the snare sounds in a space rather than dry.
// The room has noise of its own, so the other drums stay as they are.
Sample snareSample(Noise& noise) {
  std::vector<float> w(static_cast<int>(0.55 * kDrumRate));
  Filter low = pass(true, 1400), high = pass(false, 9000);
  Noise roomNoise{0x3B9F1A27};
  Filter roomLow = pass(true, 600), roomHigh = pass(false, 7000);
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    phase += 2 * kPi * (190 + 50 * std::exp(-t / 0.015)) / kDrumRate;
    double crack = high.run(low.run(noise.next()));
    double crackLevel = t < 0.04 ? 1.0 : std::exp(-(t - 0.04) / 0.05);
    double body = std::sin(phase) * std::exp(-t / 0.05);
    double room = roomHigh.run(roomLow.run(roomNoise.next()));
    double roomLevel = t < 0.04 ? 0.0 : t < 0.09 ? (t - 0.04) / 0.05 : std::exp(-(t - 0.09) / 0.13);
    w[i] = static_cast<float>(std::tanh(1.6 * (0.6 * body + 1.5 * crack * crackLevel)) +
                              0.2 * room * roomLevel);
  }
  return oneShot(w, true);
}

// Hats: noise over 7 kHz, twice high-passed, its very top rolled off over 13 kHz, dying away
// with the given time constant: bright, but not a hiss over the whole band.
Sample hatSample(Noise& noise, double seconds, double decay) {
  std::vector<float> w(static_cast<int>(seconds * kDrumRate));
  Filter first = pass(true, 7000), second = pass(true, 7000), top = pass(false, 13000);
  for (size_t i = 0; i < w.size(); i++)
    w[i] = static_cast<float>(top.run(second.run(first.run(noise.next()))) *
                              std::exp(-(i / kDrumRate) / decay));
  return oneShot(w, false);
}

Sample tomSample(Noise& noise) {
  std::vector<float> w(static_cast<int>(0.3 * kDrumRate));
  double phase = 0;
  for (size_t i = 0; i < w.size(); i++) {
    double t = i / kDrumRate;
    phase += 2 * kPi * (110 + 60 * std::exp(-t / 0.05)) / kDrumRate;
    w[i] = static_cast<float>(std::tanh(1.5 * std::sin(phase) * std::exp(-t / 0.11)) +
                              0.15 * noise.next() * std::exp(-t / 0.012));
  }
  return oneShot(w, false);
}

// Looped noise made of sine partials with random phases: periodic, so it loops cleanly. A drive
// over 0 clips it softly (tanh), so it is denser: louder for the same peak.
Sample noiseLoop(Noise& noise, int length, double lowHz, double highHz, double tilt,
                 double drive = 0) {
  std::vector<float> w(length, 0.0f);
  int k0 = static_cast<int>(lowHz * length / kDrumRate),
      k1 = static_cast<int>(highHz * length / kDrumRate);
  std::vector<double> acc(length, 0.0);
  for (int k = std::max(1, k0); k <= k1; k++) {
    double amp = std::pow(static_cast<double>(k) / k0, -tilt);
    double phi = (noise.next() + 1) * kPi;
    double step = 2 * kPi * k / length;
    for (int n = 0; n < length; n++) acc[n] += amp * std::sin(step * n + phi);
  }
  for (int n = 0; n < length; n++) w[n] = static_cast<float>(acc[n]);
  normalise(w, 1.0f);
  if (drive > 0)
    for (float& v : w) v = static_cast<float>(std::tanh(drive * v) / std::tanh(drive));
  normalise(w, 0.95f);
  startAtZeroCrossing(w);
  return {w, false, true, 64, kDrumRelativeNote, kDrumFineTune, 96};
}

// A looped wave with the given period in samples, tuned so the XM note C-4 sounds as middle
// C, played for the notes up to highestNote.
Sample tonalLoop(std::vector<float> w, int periodSamples, int highestNote = 96) {
  normalise(w, 0.95f);
  startAtZeroCrossing(w);
  double semitones = 12.0 * std::log2(kMiddleC * periodSamples / 8363.0);
  int relative = static_cast<int>(std::lround(semitones));
  int fine = static_cast<int>(std::lround((semitones - relative) * 128));
  return {w, true, true, 64, relative, fine, highestNote};
}

// Sum of harmonics amp(k) * sin(2 pi k cycles n / length), for k from 1 to harmonics, and
// never at or past half the sample's own rate.
template <class Amp>
std::vector<float> additive(int length, int cycles, Amp amp, int harmonics = 1 << 20) {
  std::vector<float> w(length, 0.0f);
  for (int k = 1; k <= harmonics && k * cycles < length / 2; k++) {
    double a = amp(k);
    for (int n = 0; n < length; n++)
      w[n] += static_cast<float>(a * std::sin(2 * kPi * k * cycles * n / length));
  }
  return w;
}

// A band-limited wave: one cycle for every three semitones from lowestNote (XM) up, the first
// also playing every note below. Each cycle is the longest (16 to 128 samples) that its highest
// note plays at no more than kLoopRateTop, so the player resamples it hardly faster than it
// mixes; it holds only the harmonics that stay under kBandTop on that note and under 30 % of
// its own length (far enough from its own Nyquist that resampling leaves no images).
// Harmonics fade out gently over the top octave of the band, so the timbre does not jump from
// one wave to the next.
template <class Amp>
std::vector<Sample> bandLimited(int lowestNote, Amp amp) {
  std::vector<Sample> samples;
  for (int top = lowestNote + 2; top - 2 <= 96; top += 3) {
    double topHz = noteHz(std::min(top, 96));
    int length = 128;
    while (length > 16 && length * topHz > kLoopRateTop) length /= 2;
    int harmonics = std::min(static_cast<int>(kBandTop / topHz), length * 30 / 100);
    auto limited = [&](int k) {
      double share = k * topHz / kBandTop;  // 1 at the top of the band
      return amp(k) * (share < 0.5 ? 1.0 : std::cos(kPi * (share - 0.5)));
    };
    samples.push_back(
        tonalLoop(additive(length, 1, limited, harmonics), length, std::min(top, 96)));
  }
  return samples;
}

// Bass: a round tone, nearly all fundamental; its third and fifth harmonics in phase flatten its
// top, so the fundamental comes out as loud as the sample's peak allows, and a touch of second
// harmonic (26 dB under: more would fill the 250 Hz octave, where the pads sit) and of the
// rest keep it speaking.
std::vector<float> bassCycle() {
  return additive(64, 1, [](int k) {
    static const double kLow[] = {0, 1.0, 0.05, 0.2, 0.03, 0.05};  // harmonics 1..5
    return k < 6 ? kLow[k] : 0.3 / (k * k);
  });
}
double arpHarmonic(int k) { return (k % 2 ? 1.0 : 0.45) / std::pow(k, 0.95); }  // square-ish
double leadHarmonic(int k) {  // a 30 % pulse with some saw in it, softened at the top
  return (std::fabs(std::sin(kPi * k * 0.25)) + 0.3) / std::pow(k, 0.95);
}
// Pad: three saws 13.5 cents apart (127, 128 and 129 cycles in the loop), a soft chorus; their
// fundamental held back and their overtones falling as 1/k^2.5, so the chord sits in the upper
// mids rather than thickening the low ones, and stays under the melody around 1 kHz.
std::vector<float> padLoop() {
  std::vector<float> w(4096, 0.0f);
  for (int cycles : {127, 128, 129}) {
    std::vector<float> v =
        additive(4096, cycles, [](int k) { return k == 1 ? 0.5 : 1.0 / std::pow(k, 2.5); });
    for (size_t n = 0; n < w.size(); n++) w[n] += v[n];
  }
  return w;
}

constexpr int kLowestMelodyNote = 58;  // XM A-4: the arpeggio and the lead play from here up

}  // namespace

// The instruments in the order of InstrumentId. Envelope points are (tick, level); the
// sustain point is held until key off. Fadeout is volume lost per tick after key off.
std::vector<Instrument> makeInstruments() {
  Noise noise;
  return {
      //  name        samples                                            envelope                     sustain fadeout vibrato d/r/sweep
      {"kick", {kickSample(noise), impactSample()}, {}, -1, 0, 0, 0, 0},
      {"snare", {snareSample(noise)}, {}, -1, 0, 0, 0, 0},
      {"closed hat", {hatSample(noise, 0.06, 0.014)}, {}, -1, 0, 0, 0, 0},
      {"open hat", {hatSample(noise, 0.3, 0.08)}, {}, -1, 0, 0, 0, 0},
      {"crash",
       {noiseLoop(noise, 8192, 3000, 15000, 0.9, 3)},
       {{0, 64}, {2, 44}, {10, 20}, {26, 7}, {52, 0}},
       -1,
       0,
       0,
       0,
       0},
      {"tom", {tomSample(noise)}, {}, -1, 0, 0, 0, 0},
      {"bass",
       {tonalLoop(bassCycle(), 64)},
       {{0, 48}, {1, 64}, {4, 58}, {12, 44}, {30, 28}, {60, 12}, {96, 0}},
       -1,
       0x400,
       0,
       0,
       0},
      {"pad", {tonalLoop(padLoop(), 32)}, {{0, 0}, {6, 64}, {8, 62}, {44, 0}}, 2, 0x100, 3, 8, 40},
      {"arp",
       bandLimited(kLowestMelodyNote, arpHarmonic),
       {{0, 52}, {1, 64}, {3, 44}, {8, 22}, {18, 8}, {30, 0}},
       -1,
       0x200,
       0,
       0,
       0},
      {"lead",
       bandLimited(kLowestMelodyNote, leadHarmonic),
       {{0, 44}, {1, 64}, {6, 60}, {16, 0}},
       2,
       0x300,
       4,
       12,
       20},
      {"swell", {noiseLoop(noise, 4096, 300, 7000, 0.7)}, {{0, 64}, {8, 0}}, 0, 0x800, 0, 0, 0},
  };
}
