// The words of a PixelBuffer (gfx/pixels.h) taken apart and put together, for tests that
// check pixels byte by byte.
//
//   Rgba            a pixel's bytes in memory order: R, G, B, A.
//   bytesOf(word)   the bytes of a word.
//   wordOf(bytes)   the word of those bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

using Rgba = std::array<unsigned char, 4>;

inline Rgba bytesOf(std::uint32_t word) {
  Rgba out;
  std::memcpy(out.data(), &word, 4);
  return out;
}

inline std::uint32_t wordOf(Rgba bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes.data(), 4);
  return word;
}
