// WAV files: the soundtrack as a plain 16-bit PCM WAV.
//
//   encodeWav(samples)  samples (interleaved stereo, 44100 Hz, 16-bit) as the bytes of a
//                       RIFF/WAVE file: the 44-byte header, then the samples little-endian.
#pragma once
#include <cstdint>
#include <vector>

std::vector<unsigned char> encodeWav(const std::vector<int16_t>& stereo44100);
