// Measuring the soundtrack the way a mixing engineer would, on renders: 44100 Hz, interleaved
// stereo floats, full scale 1.
//
//   renderModule(module, audible, seconds)  the module mixed by libopenmpt as the show's player
//                       mixes it (default filter, no dither, its master gain), from its start
//                       for seconds; only the instruments named in audible sound, all when it
//                       is empty. Such stems add up to the whole mix.
//   renderChannels(module, audible, seconds)  the same with only the channels listed in
//                       audible sounding (0 = the first).
//   renderNote(module, instrument, note, seconds)  one note (XM note, 1 = C-0) of the named
//                       instrument struck alone at the start, every channel of the song muted.
//   toFloat(samples)    16-bit interleaved samples as floats.
//   monoOf(stereo)      (left + right) / 2.
//   at(ms)              the frame index at a time.
//   powerSpectrum(mono, from, size)  |FFT|^2 of size frames from from (size a power of two),
//                       Hann window, bins 0..size/2.
//   cleanSpectrum(mono, from, size)  the same with a 4-term Blackman-Harris window, whose
//                       leakage stays 92 dB down: for measuring what lies between partials.
//   bandPower(spectrum, size, loHz, hiHz)  the sum of a power spectrum's bins in [lo, hi).
//   averageSpectrum(mono, from, to, size)  Welch: power spectra of size frames, half
//                       overlapping, over [from, to), averaged.
//   windowBandPower(mono, from, count, loHz, hiHz)  power of [from, from + count) in a band:
//                       the window zero-padded to a power of two.
//   spectralFlux(mono, fromMs, toMs)  onset strength every millisecond: how much the
//                       magnitude spectrum (1024 frames, Hann) rose over the last 10 ms, the
//                       rises summed over bins; each point halfway between the two frames'
//                       centres. A lag of 10 ms rather than one frame keeps the frame-to-frame
//                       flicker of noisy sounds (snares, cymbals) well under a real onset.
//   loudnessMeter(stereo)  ITU-R BS.1770 on a render: each channel K-weighted (a high shelf
//                       of +4 dB above about 1.7 kHz, then a high pass at 38 Hz), the powers
//                       summed and kept as a running sum, so any span is one subtraction.
//   loudness(meter, fromMs, toMs)  LUFS of the span, without gating.
//   integratedLoudness(meter, fromMs, toMs)  LUFS with the absolute (-70 LUFS) and relative
//                       (-10 LU) gates over 400 ms blocks every 100 ms.
//   bandEnvelope(mono, loHz, hiHz, stepMs)  the power of a band every stepMs: the render
//                       band-passed (a Butterworth high pass at loHz and low pass at hiHz, each
//                       twice: 24 dB an octave) and its mean square taken over each step.
//   stereoImage(stereo, fromMs, toMs, loHz, hiHz)  how wide a span sounds in a band (the
//                       band-pass of bandEnvelope on each channel): the side's power, (L-R)/2,
//                       against the mid's, (L+R)/2, in dB, and the correlation of left and
//                       right (1 = mono, 0 = unrelated).
//   truePeakDb(stereo)  the peak between samples (4x windowed-sinc oversampling), dBFS.
//   dB(ratio)           10 log10 of a power ratio.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/embedded_assets.h"

constexpr int kAnalysisRate = 44100;

std::vector<float> renderModule(const EmbeddedAsset& module,
                                const std::vector<std::string>& audible, double seconds);
std::vector<float> renderChannels(const EmbeddedAsset& module, const std::vector<int>& audible,
                                  double seconds);
std::vector<float> renderNote(const EmbeddedAsset& module, const std::string& instrument,
                              int note, double seconds);
std::vector<float> toFloat(const std::vector<int16_t>& samples);
std::vector<float> monoOf(const std::vector<float>& stereo);
size_t at(double ms);

std::vector<double> powerSpectrum(const std::vector<float>& mono, size_t from, size_t size);
std::vector<double> cleanSpectrum(const std::vector<float>& mono, size_t from, size_t size);
double bandPower(const std::vector<double>& spectrum, size_t size, double loHz, double hiHz);
std::vector<double> averageSpectrum(const std::vector<float>& mono, size_t from, size_t to,
                                    size_t size);
double windowBandPower(const std::vector<float>& mono, size_t from, size_t count, double loHz,
                       double hiHz);

struct FluxPoint {
  double ms;    // centre of the frame
  double flux;  // rise of the magnitude spectrum from the frame 10 ms earlier
};
std::vector<FluxPoint> spectralFlux(const std::vector<float>& mono, double fromMs, double toMs);

struct LoudnessMeter {
  std::vector<double> sums;  // K-weighted power of both channels summed up to each frame
};
LoudnessMeter loudnessMeter(const std::vector<float>& stereo);
double loudness(const LoudnessMeter& meter, double fromMs, double toMs);
double integratedLoudness(const LoudnessMeter& meter, double fromMs, double toMs);

std::vector<double> bandEnvelope(const std::vector<float>& mono, double loHz, double hiHz,
                                 double stepMs);

struct StereoImage {
  double sideOverMidDb;
  double correlation;
};
StereoImage stereoImage(const std::vector<float>& stereo, double fromMs, double toMs, double loHz,
                        double hiHz);

double truePeakDb(const std::vector<float>& stereo);
double dB(double ratio);
