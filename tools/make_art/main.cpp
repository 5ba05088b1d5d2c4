// make_art: draws the show's seven images and its font strip and writes them in their raw
// embedded forms; optionally writes PNG previews of every asset.
//
//   usage: make_art OUTDIR [PREVIEWDIR]
//
//   OUTDIR      receives blue_tiles.bin, pink_frame.bin, star.bin, disc.bin,
//               octagon_tiles.bin (256 x 256 palette form: 768 palette bytes, then one
//               index byte per pixel, first row first), rounded_square.bin (64 x 64 grey
//               form: one byte per pixel), star_outline.bin (120 x 88 palette form),
//               font_strip.bin (926 x 36 bytes: bit 7 the glyph mask, bits 0-6 the grey g,
//               brightness g * 2 + 1) and the same lettering drawn at 2 and 4 times the
//               size, font_strip_2x.bin (1852 x 72) and font_strip_4x.bin (3704 x 144).
//   PREVIEWDIR  receives one PNG per asset plus a caption specimen and a relief specimen.
//
// Everything is drawn from plain geometry (polygons, rounded boxes, circles, stroked
// skeletons) by supersampling (raster.h): the output depends on nothing but this tool and
// the font's glyph columns, so running it twice gives the same bytes. The images are drawn
// in images.cpp, the font in font_strip.cpp, the previews in previews.cpp; the previews
// write the font with the program's own text code.
#include <cstdio>
#include <string>
#include <vector>

#include "font_strip.h"
#include "gfx/text.h"
#include "images.h"
#include "previews.h"
#include "raster.h"

namespace {

// Where the tool writes: the assets' folder and the previews' folder ("" for none).
struct Destination {
  std::string assets;
  std::string previews;
};

// Reports a failure on stderr, prefixed with the tool's name; always false.
bool fail(const std::string& message) {
  std::fprintf(stderr, "make_art: %s\n", message.c_str());
  return false;
}

bool writeAsset(const Destination& to, const std::string& name,
                const std::vector<uint8_t>& bytes) {
  return writeBytes(to.assets + "/" + name, bytes) || fail("could not write " + name);
}

bool writePreview(const Destination& to, const std::string& name, const Picture& picture) {
  return writePng(to.previews + "/" + name, picture) || fail("could not write " + name);
}

// Each image in its embedded form, and its preview named after it (stem.png).
bool writeImages(const Destination& to) {
  bool ok = true;
  for (const Image& image : drawImages()) {
    const std::vector<uint8_t> bytes = image.paletteForm
                                           ? encodePaletteForm(image.picture, image.inks)
                                           : encodeGreyForm(image.picture);
    if (bytes.empty()) {
      ok = fail(std::string(image.name) + ": more than 256 colours do not fit a palette");
      continue;
    }
    ok = writeAsset(to, image.name, bytes) && ok;
    if (!to.previews.empty()) {
      const std::string stem =
          std::string(image.name).substr(0, std::string(image.name).find('.'));
      ok = writePreview(to, stem + ".png", imagePreview(image.picture)) && ok;
    }
  }
  return ok;
}

// The font strip at every scale, the previews of the strips at scale 1 and 4, and the
// captions and relief written with the strip at scale 1.
bool writeFont(const Destination& to) {
  bool ok = true;
  for (int scale : kFontScales) {
    std::vector<uint8_t> strip;
    std::string error;
    if (!drawFontStrip(strip, error, scale)) {
      ok = fail(error);
      continue;
    }
    ok = writeAsset(to, fontStripName(scale), strip) && ok;
    if (to.previews.empty()) continue;
    if (scale == 1) {
      ok = writePreview(to, "font_strip.png", stripPreview(strip, scale)) && ok;
      ok = writePreview(to, "captions.png", captionPreview(strip)) && ok;
      ok = writePreview(to, "relief.png", reliefPreview(strip)) && ok;
    } else if (scale == 4) {
      ok = writePreview(to, "font_strip_4x.png", stripPreview(strip, scale)) && ok;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_art OUTDIR [PREVIEWDIR]\n");
    return 2;
  }
  const Destination to{argv[1], argc > 2 ? argv[2] : ""};
  const bool imagesWritten = writeImages(to);
  const bool fontWritten = writeFont(to);
  return imagesWritten && fontWritten ? 0 : 1;
}
