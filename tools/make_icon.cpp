// make_icon: draws the program's desktop icon from the show's own artwork, the red star on
// yellow-orange that the ball column room wraps around its balls, cut out by the rounded
// square the captions use, and writes it at every size of the hicolor icon theme, or as one
// Windows icon file.
//
//   usage: make_icon OUTDIR
//          make_icon --ico FILE
//
//   OUTDIR  receives <n>x<n>/apps/quartzmoth.png for every n in kIconSizes (pixels): 8-bit
//           RGBA PNGs, upright, the star picture's first row at the top; alpha is the rounded
//           square's grey level, so the corners and a thin margin are transparent.
//   FILE    becomes a Windows .ico holding the same PNGs, one entry per size, in the order of
//           kIconSizes (little-endian header and directory, each image stored as a PNG).
//
// Shrinking is a box filter (each icon pixel the mean of the picture over its area), so every
// size is anti-aliased and the 256 icon is the star picture itself. The 64 x 64 mask is
// enlarged for the 128 and 256 icons by smooth sampling with its edge steepened by the same
// factor, so the corners stay as crisp as at 64. The output depends on nothing but the embedded assets and this
// file: running it twice gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gfx/pixels.h"
#include "offline/png_file.h"
#include "platform/embedded_assets.h"

namespace {

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};  // pixels, the hicolor sizes
constexpr int kStarSize = 256;                                // star.bin: 256 x 256, palette form
constexpr int kMaskSize = 64;  // rounded_square.bin: 64 x 64, grey form
constexpr int kSamples = 8;    // samples per icon pixel along each axis

// A picture as floating-point channels, first row first, 4 channels per pixel (0..255).
struct Picture {
  int size = 0;
  std::vector<float> channels;
};

// Decodes an embedded image into a Picture; false when the asset is not built in.
bool loadPicture(const char* name, int size, bool hasPalette, Picture& picture) {
  const EmbeddedAsset asset = findEmbeddedAsset(name);
  const unsigned expected = unsigned(size * size) + (hasPalette ? 768u : 0u);
  if (asset.bytes == nullptr || asset.size != expected) {
    std::fprintf(stderr, "make_icon: the %s asset is missing or has the wrong size\n", name);
    return false;
  }
  PixelBuffer pixels = decodeIndexedImage(asset.bytes, size, size, hasPalette);
  picture.size = size;
  picture.channels.resize(size_t(size) * size * 4);
  for (size_t n = 0; n < size_t(size) * size; ++n)
    for (int c = 0; c < 4; ++c)
      picture.channels[n * 4 + c] = float((pixels[n] >> (8 * c)) & 0xFF);
  delete[] pixels;
  return true;
}

// The picture's value of channel c at integer pixel (x, y), clamped to the border.
float at(const Picture& picture, int x, int y, int c) {
  x = std::clamp(x, 0, picture.size - 1);
  y = std::clamp(y, 0, picture.size - 1);
  return picture.channels[(size_t(y) * picture.size + x) * 4 + c];
}

// Channel c averaged over the icon pixel (x, y) of an icon `size` pixels across (size at
// most the picture's), each picture pixel a flat square: a box filter, so at the picture's
// own size the icon is the picture, and at half size each pixel is the mean of 2 x 2.
float shrinkPixel(const Picture& picture, int size, int x, int y, int c) {
  const double scale = double(picture.size) / size;
  const double x0 = x * scale, x1 = (x + 1) * scale, y0 = y * scale, y1 = (y + 1) * scale;
  double sum = 0;
  for (int py = int(std::floor(y0)); py < int(std::ceil(y1)); ++py) {
    const double wy = std::min(y1, py + 1.0) - std::max(y0, double(py));
    for (int px = int(std::floor(x0)); px < int(std::ceil(x1)); ++px) {
      const double wx = std::min(x1, px + 1.0) - std::max(x0, double(px));
      sum += wx * wy * at(picture, px, py, c);
    }
  }
  return float(sum / (scale * scale));
}

// Channel c of the picture at (x, y) in picture pixels, pixel centres at half-integers,
// bilinear between centres.
float sampleBilinear(const Picture& picture, float x, float y, int c) {
  const float fx = x - 0.5f, fy = y - 0.5f;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float wx = fx - float(x0), wy = fy - float(y0);
  const float top = at(picture, x0, y0, c) * (1 - wx) + at(picture, x0 + 1, y0, c) * wx;
  const float bottom = at(picture, x0, y0 + 1, c) * (1 - wx) + at(picture, x0 + 1, y0 + 1, c) * wx;
  return top * (1 - wy) + bottom * wy;
}

// Channel c over the icon pixel (x, y) of an icon `size` pixels across, larger than the
// picture: the mean of kSamples x kSamples bilinear samples, each sample v first made
// 128 + (v - 128) * gain (clamped to 0..255) with gain = size / picture size, so a soft
// edge stays as narrow in icon pixels as it was in picture pixels.
float enlargePixel(const Picture& picture, int size, int x, int y, int c) {
  const float scale = float(picture.size) / float(size), gain = 1 / scale;
  float sum = 0;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      const float v = sampleBilinear(picture, (float(x) + (float(sx) + 0.5f) / kSamples) * scale,
                                     (float(y) + (float(sy) + 0.5f) / kSamples) * scale, c);
      sum += std::clamp(128 + (v - 128) * gain, 0.0f, 255.0f);
    }
  return sum / float(kSamples * kSamples);
}

float resamplePixel(const Picture& picture, int size, int x, int y, int c) {
  return size <= picture.size ? shrinkPixel(picture, size, x, y, c)
                              : enlargePixel(picture, size, x, y, c);
}

uint8_t toByte(float value) {
  const float rounded = value + 0.5f;
  return uint8_t(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

// The icon `size` pixels across as RGBA bytes, first row first.
std::vector<uint8_t> drawIcon(const Picture& star, const Picture& mask, int size) {
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* pixel = &rgba[(size_t(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c) pixel[c] = toByte(resamplePixel(star, size, x, y, c));
      pixel[3] = toByte(resamplePixel(mask, size, x, y, 0));
    }
  return rgba;
}

// The bytes of a PNG file of the icon `size` pixels across, RGBA, first row at the top;
// empty on failure.
std::vector<uint8_t> encodeIcon(int size, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> png;
  encodePng(size, size, rgba.data(), png, PngRows::kTopFirst, PngAlpha::kKeep);
  return png;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written && !bytes.empty();
}

void appendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int n = 0; n < bytes; ++n) out.push_back(uint8_t(value >> (8 * n)));
}

// A Windows icon file of the given PNGs, one per size: a 6-byte header (0, type 1 = icon,
// count), a 16-byte directory entry per image (width and height with 0 for 256, no palette,
// 1 plane, 32 bits per pixel, byte count, offset), then the PNGs one after another.
std::vector<uint8_t> iconFile(const std::vector<std::pair<int, std::vector<uint8_t>>>& images) {
  std::vector<uint8_t> out;
  appendLittleEndian(out, 0, 2);
  appendLittleEndian(out, 1, 2);
  appendLittleEndian(out, uint32_t(images.size()), 2);
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (const auto& [size, png] : images) {
    appendLittleEndian(out, uint32_t(size % 256), 1);
    appendLittleEndian(out, uint32_t(size % 256), 1);
    appendLittleEndian(out, 0, 2);
    appendLittleEndian(out, 1, 2);
    appendLittleEndian(out, 32, 2);
    appendLittleEndian(out, uint32_t(png.size()), 4);
    appendLittleEndian(out, offset, 4);
    offset += uint32_t(png.size());
  }
  for (const auto& image : images)
    out.insert(out.end(), image.second.begin(), image.second.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool ico = argc == 3 && std::strcmp(argv[1], "--ico") == 0;
  if (argc != 2 && !ico) {
    std::fprintf(stderr, "usage: make_icon OUTDIR\n       make_icon --ico FILE\n");
    return 2;
  }
  Picture star, mask;
  if (!loadPicture("star.bin", kStarSize, true, star) ||
      !loadPicture("rounded_square.bin", kMaskSize, false, mask))
    return 1;
  if (ico) {
    std::vector<std::pair<int, std::vector<uint8_t>>> images;
    bool encoded = true;
    for (int size : kIconSizes) {
      images.emplace_back(size, encodeIcon(size, drawIcon(star, mask, size)));
      encoded = encoded && !images.back().second.empty();
    }
    if (!encoded || !writeBytes(argv[2], iconFile(images))) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  for (int size : kIconSizes) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) /
                                         (std::to_string(size) + "x" + std::to_string(size)) /
                                         "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "quartzmoth.png").string();
    if (error || !writePngFile(path, size, size, drawIcon(star, mask, size).data(),
                               PngRows::kTopFirst, PngAlpha::kKeep)) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
