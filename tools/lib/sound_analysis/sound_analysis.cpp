// Renders, spectra, onsets and loudness of the soundtrack.
#include "sound_analysis/sound_analysis.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "sound/module_player.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The module with its interactive interface; nullptr module when it does not load.
struct Player {
  // ext owns the module. The module pointer below is borrowed from it, so destroying ext ends
  // both, and a null ext is how callers recognise a failed load.
  openmpt_module_ext* ext = nullptr;
  openmpt_module* module = nullptr;
  openmpt_module_ext_interface_interactive interactive{};
};

Player openPlayer(const EmbeddedAsset& asset) {
  Player p;
  p.ext = openmpt_module_ext_create_from_memory(asset.bytes, asset.size, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!p.ext) return p;
  p.module = openmpt_module_ext_get_module(p.ext);
  openmpt_module_ctl_set_integer(p.module, "dither", 0);
  openmpt_module_set_render_param(p.module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                  kPlayerGainMillibel);
  // Fills the table of function pointers used for muting and for striking notes. Those functions
  // take ext, not the plain module handle.
  openmpt_module_ext_get_interface(p.ext, LIBOPENMPT_EXT_C_INTERFACE_INTERACTIVE, &p.interactive,
                                   sizeof(p.interactive));
  return p;
}

// Uses up the player: it renders from the current position and then destroys ext, so mutes and
// notes must be set before the call and p must not be used after it. The buffer starts as silence,
// so the length is fixed by seconds even when the song ends early; 0.5 s gives 22050 frames, 44100
// floats.
std::vector<float> mix(Player& p, double seconds) {
  std::vector<float> out(2 * static_cast<size_t>(seconds * kAnalysisRate), 0.0f);
  size_t done = 0, frames = out.size() / 2;
  while (done < frames) {
    size_t got = openmpt_module_read_interleaved_float_stereo(
        p.module, kAnalysisRate, std::min<size_t>(4096, frames - done), out.data() + 2 * done);
    if (got == 0) break;
    done += got;
  }
  openmpt_module_ext_destroy(p.ext);
  return out;
}

// Zero-based index of the first instrument with exactly this name, or -1 when none matches. The
// library allocates each name it returns, so the string is freed only after the comparison.
int instrumentIndex(openmpt_module* module, const std::string& name) {
  for (int i = 0; i < openmpt_module_get_num_instruments(module); i++) {
    const char* n = openmpt_module_get_instrument_name(module, i);
    bool same = name == n;
    openmpt_free_string(n);
    if (same) return i;
  }
  return -1;
}

// In-place, unnormalised radix-2 transform. The size must be a power of two, because both the
// reordering and the doubling of len rely on it.
void fft(std::vector<std::complex<double>>& a) {
  size_t n = a.size();
  // Bit-reversal order: j counts up with the carry running from the top bit down. For n = 8, i =
  // 1..7 gives j = 4, 2, 6, 1, 5, 3, 7. Swapping only when i < j exchanges each pair once; without
  // the test the second visit would undo the first.
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Merges transforms of len / 2 into transforms of len, with w stepping through the roots of
  // unity for each block.
  for (size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> step = std::polar(1.0, -2 * kPi / len);
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; k++, w *= step) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

enum Window { kHann, kBlackmanHarris };

double windowAt(Window window, size_t i, size_t count) {
  // Sampling at frame centres keeps the window symmetric and off zero at its ends: a Hann window
  // of 4 frames is 0.146, 0.854, 0.854, 0.146.
  double x = 2 * kPi * (i + 0.5) / count;
  if (window == kHann) return 0.5 * (1 - std::cos(x));
  return 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
}

// Windowed magnitude or power spectrum of count frames from from, zero-padded to size (and
// zero past the end of the render).
std::vector<double> spectrum(const std::vector<float>& mono, size_t from, size_t size,
                             size_t count, bool power, Window window = kHann) {
  // count must not exceed size. The window spans count rather than size, so zero-padding never
  // cuts its fade-out short.
  std::vector<std::complex<double>> a(size, 0.0);
  for (size_t i = 0; i < count && from + i < mono.size(); i++)
    a[i] = mono[from + i] * windowAt(window, i, count);
  fft(a);
  // The input is real, so the bins above size / 2 only mirror those below. Nothing is divided by
  // size or window gain, so levels compare only between spectra taken with the same settings.
  std::vector<double> out(size / 2 + 1);
  for (size_t k = 0; k < out.size(); k++) out[k] = power ? std::norm(a[k]) : std::abs(a[k]);
  return out;
}

// Second-order filter section with a0 already scaled to 1. z1 and z2 carry the signal's past, so
// each channel and each stage needs its own copy, fed in time order.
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

std::vector<float> renderModule(const EmbeddedAsset& module,
                                const std::vector<std::string>& audible, double seconds) {
  Player p = openPlayer(module);
  if (!p.ext) return {};
  // Everything is muted first and the named instruments are then opened again. An empty list skips
  // both loops and leaves the full mix.
  if (!audible.empty())
    for (int i = 0; i < openmpt_module_get_num_instruments(p.module); i++)
      p.interactive.set_instrument_mute_status(p.ext, i, 1);
  for (const std::string& name : audible)
    p.interactive.set_instrument_mute_status(p.ext, instrumentIndex(p.module, name), 0);
  return mix(p, seconds);
}

// Each channel is set explicitly, so an empty list gives silence here, unlike in renderModule.
std::vector<float> renderChannels(const EmbeddedAsset& module, const std::vector<int>& audible,
                                  double seconds) {
  Player p = openPlayer(module);
  if (!p.ext) return {};
  for (int c = 0; c < openmpt_module_get_num_channels(p.module); c++)
    p.interactive.set_channel_mute_status(
        p.ext, c, std::find(audible.begin(), audible.end(), c) == audible.end());
  return mix(p, seconds);
}

std::vector<float> renderNote(const EmbeddedAsset& module, const std::string& instrument,
                              int note, double seconds) {
  Player p = openPlayer(module);
  if (!p.ext) return {};
  for (int c = 0; c < openmpt_module_get_num_channels(p.module); c++)
    p.interactive.set_channel_mute_status(p.ext, c, 1);
  // play_note counts notes from libopenmpt's own C-0, an octave under the XM's
  p.interactive.play_note(p.ext, instrumentIndex(p.module, instrument), note + 11, 1.0, 0.0);
  return mix(p, seconds);
}

std::vector<float> toFloat(const std::vector<int16_t>& samples) {
  std::vector<float> out(samples.size());
  for (size_t i = 0; i < samples.size(); i++) out[i] = samples[i] / 32768.0f;
  return out;
}

std::vector<float> monoOf(const std::vector<float>& stereo) {
  std::vector<float> out(stereo.size() / 2);
  for (size_t i = 0; i < out.size(); i++) out[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return out;
}

// Rounds to the nearest frame: 10 ms is 441, 1 ms is 44 (from 44.1).
size_t at(double ms) { return static_cast<size_t>(std::llround(ms * kAnalysisRate / 1000)); }

std::vector<double> powerSpectrum(const std::vector<float>& mono, size_t from, size_t size) {
  return spectrum(mono, from, size, size, true);
}

std::vector<double> cleanSpectrum(const std::vector<float>& mono, size_t from, size_t size) {
  return spectrum(mono, from, size, size, true, kBlackmanHarris);
}

double bandPower(const std::vector<double>& spectrum, size_t size, double loHz, double hiHz) {
  double sum = 0;
  for (size_t k = 0; k < spectrum.size(); k++) {
    // size is the FFT length, not the number of bins. At 1024 the bins lie 43.07 Hz apart, so 100
    // to 200 Hz takes bins 3 and 4. The half-open range keeps neighbouring bands from counting a
    // bin twice.
    double hz = static_cast<double>(k) * kAnalysisRate / size;
    if (hz >= loHz && hz < hiHz) sum += spectrum[k];
  }
  return sum;
}

std::vector<double> averageSpectrum(const std::vector<float>& mono, size_t from, size_t to,
                                    size_t size) {
  std::vector<double> sum(size / 2 + 1, 0.0);
  int count = 0;
  // Only frames that fit whole are used: 4096 frames at size 2048 give starts 0, 1024 and 2048.
  // When none fits, the result stays all zeros.
  for (size_t start = from; start + size <= to; start += size / 2, count++) {
    std::vector<double> s = powerSpectrum(mono, start, size);
    for (size_t k = 0; k < sum.size(); k++) sum[k] += s[k];
  }
  for (double& v : sum) v /= std::max(count, 1);
  return sum;
}

double windowBandPower(const std::vector<float>& mono, size_t from, size_t count, double loHz,
                       double hiHz) {
  size_t size = 1;
  while (size < count) size <<= 1;
  return bandPower(spectrum(mono, from, size, count, true), size, loHz, hiHz);
}

std::vector<FluxPoint> spectralFlux(const std::vector<float>& mono, double fromMs, double toMs) {
  const size_t frame = 1024;
  const int lagMs = 10;
  std::vector<FluxPoint> out;
  std::vector<std::vector<double>> frames;  // the magnitude spectra of the last lagMs + 1 ms
  // Runs 5 ms past both ends because a point sits midway between its two frames. For fromMs = 100
  // the spectra start at 95 ms, and the eleventh, at 105 ms, yields the point at 100.
  for (double ms = fromMs - lagMs / 2.0; ms <= toMs + lagMs / 2.0; ms += 1) {
    size_t centre = at(ms);
    // A centre this close to the start has no room for half a frame before it, and the unsigned
    // subtraction below would wrap.
    if (centre < frame / 2) continue;
    frames.push_back(spectrum(mono, centre - frame / 2, frame, frame, false));
    if (frames.size() <= static_cast<size_t>(lagMs)) continue;
    const std::vector<double>&now = frames.back(), &before = frames[frames.size() - 1 - lagMs];
    double rise = 0;
    // Falling bins count as zero, so the decay of one sound can't cancel the onset of another.
    for (size_t k = 0; k < now.size(); k++) rise += std::max(0.0, now[k] - before[k]);
    out.push_back({ms - lagMs / 2.0, rise});
  }
  return out;
}

LoudnessMeter loudnessMeter(const std::vector<float>& stereo) {
  // The tangent prewarps the corner frequency so that the bilinear transform puts it in the right
  // place at this sample rate.
  double k = std::tan(kPi * 1681.974450955533 / kAnalysisRate), q = 0.7071752369554196;
  double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416),
         a0 = 1 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
               (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(kPi * 38.13547087602444 / kAnalysisRate), q = 0.5003270373238773,
  a0 = 1 + k / q + k * k;
  Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  // The sections are copied for each channel, so left and right keep separate filter state.
  Biquad filters[2][2] = {{shelf, highPass}, {shelf, highPass}};
  LoudnessMeter meter;
  meter.sums.assign(stereo.size() / 2 + 1, 0);
  for (size_t i = 0; i < stereo.size() / 2; i++) {
    double power = 0;
    for (int c = 0; c < 2; c++) {
      double y = filters[c][1].run(filters[c][0].run(stereo[2 * i + c]));
      power += y * y;
    }
    // sums[i + 1] includes frame i and sums[0] is 0, so frames [a, b) sum to sums[b] - sums[a].
    meter.sums[i + 1] = meter.sums[i] + power;
  }
  return meter;
}

// The span must hold at least one frame and end within the render, as the sums are indexed
// directly. The tiny term keeps digital silence near -200.7 instead of minus infinity.
double loudness(const LoudnessMeter& meter, double fromMs, double toMs) {
  size_t a = static_cast<size_t>(fromMs * kAnalysisRate / 1000),
         b = static_cast<size_t>(toMs * kAnalysisRate / 1000);
  return -0.691 + 10 * std::log10((meter.sums[b] - meter.sums[a]) / (b - a) + 1e-20);
}

double integratedLoudness(const LoudnessMeter& meter, double fromMs, double toMs) {
  std::vector<double> blocks;
  for (double t = fromMs; t + 400 <= toMs; t += 100)
    blocks.push_back(loudness(meter, t, t + 400));
  double gate = -70;
  // The first pass averages the blocks above -70 and sets the gate 10 below that mean; the second
  // averages what passes it. Blocks of -20, -20 and -50 first average -21.8, the gate becomes
  // -31.8, the -50 drops out and the result is -20. Averaging is done on powers, not decibels.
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
  for (size_t i = taps; i + taps < frames; i++)
    for (int c = 0; c < 2; c++) {
      // 0.7 is about -3.1 dB. Quieter samples skip the costly interpolation.
      if (std::fabs(s[2 * i + c]) < samplePeak * 0.7) continue;
      // Looks on both sides of the sample. No offset is a whole number, so u is never 0 and the
      // sinc never divides by zero.
      for (double f : {-0.75, -0.5, -0.25, 0.25, 0.5, 0.75}) {
        double y = 0;
        for (int k = -taps + 1; k <= taps; k++) {
          double u = f - k;
          double sinc = std::sin(kPi * u) / (kPi * u),
                 window = 0.5 * (1 + std::cos(kPi * u / taps));
          y += s[2 * (i + k) + c] * sinc * window;
        }
        peak = std::max(peak, std::fabs(y));
      }
    }
  return 20 * std::log10(peak);
}

double dB(double ratio) { return 10 * std::log10(ratio + 1e-30); }

// The frames [from, to) of a signal band-passed: a Butterworth high pass at loHz and low pass
// at hiHz, each twice (24 dB an octave); every stride-th value from offset (a channel of an
// interleaved signal).
static std::vector<double> bandPassed(const std::vector<float>& signal, size_t offset,
                                      size_t stride, double loHz, double hiHz) {
  auto butterworth = [](bool high, double hz) {
    double w = 2 * kPi * hz / kAnalysisRate, alpha = std::sin(w) / (2 * 0.7071067811865476),
           c = std::cos(w), a0 = 1 + alpha;
    double b0 = (high ? 1 + c : 1 - c) / 2, b1 = high ? -(1 + c) : 1 - c;
    return Biquad{b0 / a0, b1 / a0, b0 / a0, -2 * c / a0, (1 - alpha) / a0};
  };
  // Two identical sections in a row double the slope and also the loss at the corner, which is 6
  // dB there instead of 3.
  Biquad filters[] = {butterworth(true, loHz), butterworth(true, loHz), butterworth(false, hiHz),
                      butterworth(false, hiHz)};
  std::vector<double> out;
  for (size_t i = offset; i < signal.size(); i += stride) {
    double y = signal[i];
    for (Biquad& f : filters) y = f.run(y);
    out.push_back(y);
  }
  return out;
}

std::vector<double> bandEnvelope(const std::vector<float>& mono, double loHz, double hiHz,
                                 double stepMs) {
  const std::vector<double> band = bandPassed(mono, 0, 1, loHz, hiHz);
  // A step is a whole number of frames, so 1 ms really lasts 44 frames, 0.998 ms, and long
  // envelopes drift from nominal time. The minimum of 1 protects the modulo and the division; an
  // incomplete last step is dropped.
  const size_t step = std::max<size_t>(1, at(stepMs));
  std::vector<double> out;
  double sum = 0;
  for (size_t i = 0; i < band.size(); i++) {
    sum += band[i] * band[i];
    if ((i + 1) % step == 0) out.push_back(sum / step), sum = 0;
  }
  return out;
}

StereoImage stereoImage(const std::vector<float>& stereo, double fromMs, double toMs, double loHz,
                        double hiHz) {
  // The whole render is filtered from its start, so the filters have already settled on the
  // earlier audio when the span begins.
  const std::vector<double> left = bandPassed(stereo, 0, 2, loHz, hiHz),
                            right = bandPassed(stereo, 1, 2, loHz, hiHz);
  double mid = 0, side = 0, ll = 0, rr = 0, lr = 0;
  for (size_t i = at(fromMs); i < std::min(left.size(), at(toMs)); i++) {
    double l = left[i], r = right[i];
    // The 4 comes from squaring the halves in (L+R)/2 and (L-R)/2. Sound in the left channel alone
    // gives equal mid and side, 0 dB, and correlation 0.
    mid += (l + r) * (l + r) / 4, side += (l - r) * (l - r) / 4;
    ll += l * l, rr += r * r, lr += l * r;
  }
  return {dB(side / mid), lr / std::sqrt(ll * rr + 1e-30)};
}
