// WAV files: the soundtrack as a plain 16-bit PCM WAV (interleaved stereo, 44100 Hz), written
// a block at a time: the header first, sized ahead, then the samples.
//
//   wavHeader(sampleCount)  the 44-byte RIFF/WAVE header of a file of sampleCount samples
//                           (16-bit values, both channels counted).
//   appendWavSamples(samples, count, out)  appends count samples to out as the file holds
//                           them: little-endian, 2 bytes each.
//   encodeWav(samples)      a whole file in memory: the header, then the samples.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<unsigned char> wavHeader(uint64_t sampleCount);
void appendWavSamples(const int16_t* samples, size_t count, std::vector<unsigned char>& out);
std::vector<unsigned char> encodeWav(const std::vector<int16_t>& stereo44100);
