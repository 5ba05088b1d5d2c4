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
// The icon is drawn by drawProgramIcon (gfx/program_icon.h), which the live window shows too.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gfx/program_icon.h"
#include "offline/png_file.h"

namespace {

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};  // pixels, the hicolor sizes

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
  if (drawProgramIcon(kIconSizes[0]).empty()) {
    std::fprintf(stderr, "make_icon: the star.bin or rounded_square.bin asset is missing\n");
    return 1;
  }
  if (ico) {
    std::vector<std::pair<int, std::vector<uint8_t>>> images;
    bool encoded = true;
    for (int size : kIconSizes) {
      images.emplace_back(size, encodeIcon(size, drawProgramIcon(size)));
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
    if (error || !writePngFile(path, size, size, drawProgramIcon(size).data(), PngRows::kTopFirst,
                               PngAlpha::kKeep)) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
