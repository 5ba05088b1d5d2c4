#include "sound/wav_file.h"

#include <cstdio>

// Little-endian fields of the RIFF header.
static void putU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back((v >> (8 * i)) & 0xFF);
}
static void putU16(std::vector<unsigned char>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}
static void putTag(std::vector<unsigned char>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

bool writeWavFile(const char* path, const std::vector<int16_t>& stereo44100) {
  const uint32_t rate = 44100, channels = 2, bytesPerSample = 2;
  uint32_t dataBytes = static_cast<uint32_t>(stereo44100.size() * bytesPerSample);
  std::vector<unsigned char> file;
  file.reserve(44 + dataBytes);
  putTag(file, "RIFF");
  putU32(file, 36 + dataBytes);
  putTag(file, "WAVE");
  putTag(file, "fmt ");
  putU32(file, 16);                                   // fmt chunk size
  putU16(file, 1);                                    // PCM
  putU16(file, channels);
  putU32(file, rate);
  putU32(file, rate * channels * bytesPerSample);     // bytes per second
  putU16(file, channels * bytesPerSample);            // bytes per frame
  putU16(file, 16);                                   // bits per sample
  putTag(file, "data");
  putU32(file, dataBytes);
  for (int16_t s : stereo44100) putU16(file, static_cast<uint16_t>(s));
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}
