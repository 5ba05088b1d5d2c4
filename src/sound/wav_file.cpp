/*
 * Builds 16-bit PCM WAV data in memory. The header is fixed from the sample count before any
 * sample is seen, so a caller can write it first and then convert blocks one by one; the count
 * must match what follows.
 */
#include "sound/wav_file.h"

#include "sound/sound_format.h"

namespace {

constexpr size_t kHeaderBytes = 44;

// Little-endian fields of the RIFF header, written at out[at].
void putU32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
  // Writes in place: out must already reach at + 4, since indexing doesn't grow it.
  for (int i = 0; i < 4; i++) out[at + i] = (v >> (8 * i)) & 0xFF;
}
void putU16(std::vector<unsigned char>& out, size_t at, uint16_t v) {
  out[at] = v & 0xFF;
  out[at + 1] = v >> 8;
}
void putTag(std::vector<unsigned char>& out, size_t at, const char* tag) {
  for (int i = 0; i < 4; i++) out[at + i] = static_cast<unsigned char>(tag[i]);
}

}  // namespace

std::vector<unsigned char> wavHeader(uint64_t sampleCount) {
  const uint32_t rate = kSoundRate, channels = kSoundChannels,
                 bytesPerSample = kSoundBytesPerSample;
  // sampleCount already includes both channels, so channels isn't a factor here.
  const uint32_t dataBytes = static_cast<uint32_t>(sampleCount * bytesPerSample);
  std::vector<unsigned char> header(kHeaderBytes);
  putTag(header, 0, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
  putU32(header, 4, 36 + dataBytes);
  putTag(header, 8, "WAVE");
  putTag(header, 12, "fmt ");
  putU32(header, 16, 16);  // fmt chunk size
  putU16(header, 20, 1);   // PCM
  putU16(header, 22, channels);
  putU32(header, 24, rate);
  putU32(header, 28, rate * channels * bytesPerSample);  // bytes per second
  putU16(header, 32, channels * bytesPerSample);         // bytes per frame
  putU16(header, 34, 16);                                // bits per sample
  putTag(header, 36, "data");
  putU32(header, 40, dataBytes);
  return header;
}

void appendWavSamples(const int16_t* samples, size_t count, std::vector<unsigned char>& out) {
  const size_t at = out.size();
  out.resize(at + 2 * count);
  // The cast keeps the two's-complement bits: -2 becomes 0xFFFE, stored as FE FF.
  for (size_t i = 0; i < count; ++i) putU16(out, at + 2 * i, static_cast<uint16_t>(samples[i]));
}

std::vector<unsigned char> encodeWav(const std::vector<int16_t>& stereo44100) {
  std::vector<unsigned char> file = wavHeader(stereo44100.size());
  appendWavSamples(stereo44100.data(), stereo44100.size(), file);
  return file;
}
