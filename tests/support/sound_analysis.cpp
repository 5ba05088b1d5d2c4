// Loudness and true peak of the soundtrack's render.
#include "support/sound_analysis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A second-order filter whose coefficients are already divided by a0. z1 and z2 carry its memory
// from sample to sample, so samples must go in order and each channel needs its own copy.
struct Biquad {
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  double run(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

}  // namespace

std::vector<float> toFloat(const std::vector<int16_t>& samples) {
  std::vector<float> out(samples.size());
  // -32768 becomes exactly -1, while 32767 stays just under 1.
  for (size_t i = 0; i < samples.size(); i++) out[i] = samples[i] / 32768.0f;
  return out;
}

LoudnessMeter loudnessMeter(const std::vector<float>& stereo) {
  double k = std::tan(kPi * 1681.974450955533 / kAnalysisRate), q = 0.7071752369554196;
  double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416), a0 = 1 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  // The shelf already holds its coefficients, so k, q and a0 are reused; a0 comes last because it
  // needs the new k and q.
  k = std::tan(kPi * 38.13547087602444 / kAnalysisRate), q = 0.5003270373238773, a0 = 1 + k / q + k * k;
  Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  Biquad filters[2][2] = {{shelf, highPass}, {shelf, highPass}};
  LoudnessMeter meter;
  // One entry more than there are frames, starting at 0, so frames a to b - 1 hold sums[b] -
  // sums[a].
  meter.sums.assign(stereo.size() / 2 + 1, 0);
  for (size_t i = 0; i < stereo.size() / 2; i++) {
    double power = 0;
    for (int c = 0; c < 2; c++) {
      double y = filters[c][1].run(filters[c][0].run(stereo[2 * i + c]));
      power += y * y;
    }
    meter.sums[i + 1] = meter.sums[i] + power;
  }
  return meter;
}

// The span must cover at least one frame and end within the render: 0 to 400 ms is frames 0 to
// 17639. The 1e-20 keeps the logarithm finite, so silence reads about -200.7.
double loudness(const LoudnessMeter& meter, double fromMs, double toMs) {
  size_t a = static_cast<size_t>(fromMs * kAnalysisRate / 1000), b = static_cast<size_t>(toMs * kAnalysisRate / 1000);
  return -0.691 + 10 * std::log10((meter.sums[b] - meter.sums[a]) / (b - a) + 1e-20);
}

double integratedLoudness(const LoudnessMeter& meter, double fromMs, double toMs) {
  std::vector<double> blocks;
  // Only whole blocks count; a span under 400 ms has none and ends as minus infinity.
  for (double t = fromMs; t + 400 <= toMs; t += 100) blocks.push_back(loudness(meter, t, t + 400));
  double gate = -70;
  // The first pass finds the mean that sets the relative gate, the second gives the result. Blocks
  // of -20, -20 and -40 average -21.7, the gate becomes -31.7, the -40 drops out and the result is
  // -20.
  for (int pass = 0; pass < 2; pass++) {
    double power = 0;
    int count = 0;
    for (double l : blocks)
      if (l > gate) power += std::pow(10, (l + 0.691) / 10), count++;
    double mean = -0.691 + 10 * std::log10(power / std::max(count, 1));
    if (pass == 1) return mean;
    gate = mean - 10;
  }
  return 0;
}

// Looked at wherever a sample comes within 3 dB of the loudest one.
double truePeakDb(const std::vector<float>& s) {
  const int taps = 16;
  double samplePeak = 0;
  for (float v : s) samplePeak = std::max(samplePeak, static_cast<double>(std::fabs(v)));
  double peak = samplePeak;
  size_t frames = s.size() / 2;
  // The kernel reaches 15 frames back and 16 ahead, so the outer 16 frames at either end count
  // only through samplePeak.
  for (size_t i = taps; i + taps < frames; i++)
    for (int c = 0; c < 2; c++) {
      if (std::fabs(s[2 * i + c]) < samplePeak * 0.7) continue;
      // No offset is whole, so u is never 0 and the sinc never divides by zero.
      for (double f : {-0.75, -0.5, -0.25, 0.25, 0.5, 0.75}) {
        double y = 0;
        for (int k = -taps + 1; k <= taps; k++) {
          double u = f - k;
          double sinc = std::sin(kPi * u) / (kPi * u), window = 0.5 * (1 + std::cos(kPi * u / taps));
          y += s[2 * (i + k) + c] * sinc * window;
        }
        peak = std::max(peak, std::fabs(y));
      }
    }
  // A peak of 1 reads 0 dB, 0.5 about -6 dB, and silence minus infinity.
  return 20 * std::log10(peak);
}
