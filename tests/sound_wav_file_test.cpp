// WAV files: the header the encoder writes before the samples.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/wav_file.h"

namespace {

TEST(WavFile, HeaderDescribesTheSamples) {
  const std::vector<int16_t> samples = {1, -1, 0x1234, -32768};
  const std::vector<unsigned char> wav = encodeWav(samples);
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file, so 52 bytes in all give 44: 36 left of
  // the header plus 8 of samples.
  EXPECT_EQ(wav[4] | wav[5] << 8 | wav[6] << 16 | wav[7] << 24, 36 + 8);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(wav[22], 2) << "stereo";
  EXPECT_EQ(wav[24] | wav[25] << 8 | wav[26] << 16, 44100);
  EXPECT_EQ(wav[34], 16) << "bits per sample";
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(wav[40], 8) << "data bytes";
  const std::vector<unsigned char> data(wav.begin() + 44, wav.end());
  // Each sample is stored low byte first: 0x1234 becomes 0x34, 0x12, and -32768, which is 0x8000,
  // becomes 0x00, 0x80.
  EXPECT_EQ(data, (std::vector<unsigned char>{1, 0, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80}));
}

}  // namespace
