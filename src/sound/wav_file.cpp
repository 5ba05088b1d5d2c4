#include "sound/wav_file.h"

#include <cstddef>

namespace {

// Little-endian fields of the RIFF header, written at out[at].
void putU32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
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

std::vector<unsigned char> encodeWav(const std::vector<int16_t>& stereo44100) {
  const uint32_t rate = 44100, channels = 2, bytesPerSample = 2;
  const uint32_t dataBytes = static_cast<uint32_t>(stereo44100.size() * bytesPerSample);
  std::vector<unsigned char> file(44 + size_t(dataBytes));
  putTag(file, 0, "RIFF");
  putU32(file, 4, 36 + dataBytes);
  putTag(file, 8, "WAVE");
  putTag(file, 12, "fmt ");
  putU32(file, 16, 16);  // fmt chunk size
  putU16(file, 20, 1);   // PCM
  putU16(file, 22, channels);
  putU32(file, 24, rate);
  putU32(file, 28, rate * channels * bytesPerSample);  // bytes per second
  putU16(file, 32, channels * bytesPerSample);         // bytes per frame
  putU16(file, 34, 16);                                // bits per sample
  putTag(file, 36, "data");
  putU32(file, 40, dataBytes);
  for (size_t i = 0; i < stereo44100.size(); ++i)
    putU16(file, 44 + 2 * i, static_cast<uint16_t>(stereo44100[i]));
  return file;
}
