// Measuring the soundtrack on renders: 44100 Hz, interleaved stereo floats, full scale 1.
//
//   toFloat(samples)    16-bit interleaved samples as floats.
//   loudnessMeter(stereo)  ITU-R BS.1770 on a render: each channel K-weighted (a high shelf
//                       of +4 dB above about 1.7 kHz, then a high pass at 38 Hz), the powers
//                       summed and kept as a running sum, so any span is one subtraction.
//   loudness(meter, fromMs, toMs)  LUFS of the span, without gating.
//   integratedLoudness(meter, fromMs, toMs)  LUFS with the absolute (-70 LUFS) and relative
//                       (-10 LU) gates over 400 ms blocks every 100 ms.
//   truePeakDb(stereo)  the peak between samples (4x windowed-sinc oversampling), dBFS.
#pragma once
#include <cstdint>
#include <vector>

constexpr int kAnalysisRate = 44100;

std::vector<float> toFloat(const std::vector<int16_t>& samples);

struct LoudnessMeter {
  std::vector<double> sums;  // K-weighted power of both channels summed up to each frame
};
LoudnessMeter loudnessMeter(const std::vector<float>& stereo);
double loudness(const LoudnessMeter& meter, double fromMs, double toMs);
double integratedLoudness(const LoudnessMeter& meter, double fromMs, double toMs);

double truePeakDb(const std::vector<float>& stereo);
