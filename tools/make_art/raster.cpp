// Pictures: supersampled painting, the palette and grey forms, enlarging, and files.
#include "raster.h"

#include <cstdio>
#include <map>

#include "offline/png_file.h"

namespace {

// Orders colours for the palette's look-up map.
struct ColourOrder {
  bool operator()(Rgb a, Rgb b) const {
    // Packing the channels into one 24-bit number gives a strict order in which two colours tie
    // only when all three channels match.
    return (a.r << 16 | a.g << 8 | a.b) < (b.r << 16 | b.g << 8 | b.b);
  }
};

}  // namespace

Picture paint(int width, int height, const std::vector<Rgb>& inks,
              const std::function<int(double, double)>& inkAt) {
  Picture picture{width, height, std::vector<Rgb>(size_t(width) * height)};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      int sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 x 4 grid, at offsets 0.125, 0.375, 0.625 and 0.875,
          // so none falls on a pixel border. The number from inkAt is used unchecked and must be a
          // valid index into inks.
          const Rgb ink = inks[inkAt(i + (sx + 0.5) / kSamples, j + (sy + 0.5) / kSamples)];
          sum[0] += ink.r;
          sum[1] += ink.g;
          sum[2] += ink.b;
        }
      }
      const int n = kSamples * kSamples;
      // Adding n / 2 rounds to nearest: 8 samples of 255 and 8 of 0 sum to 2040, and (2040 + 8) /
      // 16 is 128. Sixteen equal samples give back their own value.
      picture.pixels[size_t(j) * width + i] = Rgb{uint8_t((sum[0] + n / 2) / n),
                                                  uint8_t((sum[1] + n / 2) / n),
                                                  uint8_t((sum[2] + n / 2) / n)};
    }
  }
  return picture;
}

std::vector<uint8_t> encodePaletteForm(const Picture& picture, const std::vector<Rgb>& inks) {
  std::vector<Rgb> palette = inks;
  std::map<Rgb, int, ColourOrder> indexOf;
  // emplace keeps the first entry, so a colour listed twice in inks is written with its lower
  // index, while both palette slots stay taken.
  for (size_t k = 0; k < palette.size(); ++k) indexOf.emplace(palette[k], int(k));
  std::vector<uint8_t> indices;
  indices.reserve(picture.pixels.size());
  for (Rgb colour : picture.pixels) {
    auto found = indexOf.find(colour);
    if (found == indexOf.end()) {
      found = indexOf.emplace(colour, int(palette.size())).first;
      palette.push_back(colour);
    }
    // This byte wraps once the palette passes 256 entries, which does no harm because the size
    // check after the loop then discards everything.
    indices.push_back(uint8_t(found->second));
  }
  // The limit counts all the inks, including those no pixel uses.
  if (palette.size() > 256) return {};
  std::vector<uint8_t> bytes(768, 0);
  for (size_t k = 0; k < palette.size(); ++k) {
    bytes[3 * k] = palette[k].r;
    bytes[3 * k + 1] = palette[k].g;
    bytes[3 * k + 2] = palette[k].b;
  }
  bytes.insert(bytes.end(), indices.begin(), indices.end());
  return bytes;
}

std::vector<uint8_t> encodeGreyForm(const Picture& picture) {
  std::vector<uint8_t> bytes;
  for (Rgb colour : picture.pixels) bytes.push_back(colour.r);
  return bytes;
}

Picture enlarge(const Picture& picture, int factor) {
  Picture big{picture.width * factor, picture.height * factor, {}};
  big.pixels.resize(size_t(big.width) * big.height);
  for (int j = 0; j < big.height; ++j) {
    for (int i = 0; i < big.width; ++i) {
      // Integer division picks the source pixel: at factor 3, columns 0 to 2 read source column 0
      // and columns 3 to 5 read column 1.
      big.pixels[size_t(j) * big.width + i] =
          picture.pixels[size_t(j / factor) * picture.width + i / factor];
    }
  }
  return big;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // An empty vector counts as a full write and leaves an empty file.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result matters because buffered bytes may only reach the disk, and fail, at that point.
  return std::fclose(file) == 0 && ok;
}

bool writePng(const std::string& path, const Picture& picture) {
  std::vector<uint8_t> rgba;
  rgba.reserve(picture.pixels.size() * 4);
  // The writer is handed four bytes a pixel, so each colour gets an opaque alpha.
  for (Rgb colour : picture.pixels) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, 255});
  return writePngFile(path, picture.width, picture.height, rgba.data(), PngRows::kTopFirst);
}
