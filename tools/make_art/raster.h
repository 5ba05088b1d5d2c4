// Pictures: flat-coloured drawings sampled into RGB pixels, their embedded forms and files.
//
// A Picture is width x height RGB pixels, first row first (the first stored row of an asset).
// Drawing supersamples: every pixel is sampled kSamples x kSamples times and takes the
// rounded mean of the flat colours its samples hit, so edges are exact mixtures of the flat
// colours and the flat colours themselves stay exact.
//
//   paint(w, h, inks, inkAt)        a new picture; inkAt(x, y) names the flat colour (an index
//                                   into inks) at a point in pixels (x right, y down; pixel
//                                   (i, j) covers [i, i + 1) x [j, j + 1)).
//   encodePaletteForm(picture, inks)  768 palette bytes (R, G, B for 256 entries), then one
//                                   index byte per pixel. inks take entries 0, 1, ... in
//                                   order, every other colour follows in the order it first
//                                   appears (row by row); unused entries stay black. Empty
//                                   when the picture holds more than 256 colours.
//   encodeGreyForm(picture)         one byte per pixel: the red byte of each (grey) pixel.
//   enlarge(picture, factor)        every pixel repeated factor x factor times.
//   writeBytes(path, bytes)         creates or overwrites the file; false on any failure.
//   writePng(path, picture)         the picture as an 8-bit RGB PNG file, first row at the
//                                   top, by the program's writer (offline/png_file.h);
//                                   false on any failure.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r, g, b;  // 0..255 each
};

struct Picture {
  int width = 0, height = 0;  // pixels
  std::vector<Rgb> pixels;    // width x height, row after row, first row first
};

constexpr int kSamples = 4;  // samples per pixel along each axis

Picture paint(int width, int height, const std::vector<Rgb>& inks,
              const std::function<int(double, double)>& inkAt);
std::vector<uint8_t> encodePaletteForm(const Picture& picture, const std::vector<Rgb>& inks);
std::vector<uint8_t> encodeGreyForm(const Picture& picture);
Picture enlarge(const Picture& picture, int factor);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool writePng(const std::string& path, const Picture& picture);
