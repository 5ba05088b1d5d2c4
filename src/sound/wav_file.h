// WAV files: the soundtrack written as a plain 16-bit PCM WAV.
//
//   writeWavFile(path, samples)  writes samples (interleaved stereo, 44100 Hz, 16-bit) as a
//                                RIFF/WAVE file; false when the file can't be written.
#pragma once
#include <cstdint>
#include <vector>

bool writeWavFile(const char* path, const std::vector<int16_t>& stereo44100);
