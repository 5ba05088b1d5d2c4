// The show's sound format: 16-bit interleaved stereo at kSoundRate frames a second. The player
// mixes and plays at it, the soundtrack is counted in its frames, its WAV files hold it.
#pragma once

constexpr int kSoundRate = 44100;        // frames a second, Hz
constexpr int kSoundChannels = 2;        // interleaved left, right
constexpr int kSoundBytesPerSample = 2;  // signed 16-bit
