// Textures from the embedded images, and the HSV colour shift.
#include "gfx/image_texture.h"

#include "gfx/colour.h"
#include "platform/embedded_assets.h"

unsigned int createImageTexture(const char* assetName, int side, bool hasPalette,
                                ImageRecolour recolour) {
  PixelBuffer pixels =
      decodeIndexedImage(findEmbeddedAsset(assetName).bytes, side, side, hasPalette);
  // Recolouring comes before the upload so that the mipmaps are built from the shifted colours.
  if (recolour != nullptr) recolour(pixels, side * side);
  const unsigned int texture = createMipmappedTexture(pixels, side, side);
  delete[] pixels;
  return texture;
}

std::uint32_t shiftPixelColour(std::uint32_t word, double hueShift, double saturationShift,
                               double valueShift, CarriedColour& carried) {
  const double red = static_cast<double>((word >> 16) & 0xFF);
  const double green = static_cast<double>((word >> 8) & 0xFF);
  const double blue = static_cast<double>(word & 0xFF);
  double h = 0.0, s = 0.0, v = 0.0;
  rgbToHsv(red, green, blue, h, s, v);
  // A grey pixel arrives with s = 0 and the undefined hue. With saturationShift 0 it stays grey at
  // the new value; otherwise its hue normally lies outside every sector, and carried keeps the
  // previous pixel's colour.
  hsvToRgb(h + hueShift, s + saturationShift, v + valueShift, carried.r, carried.g, carried.b);
  const std::int32_t r = static_cast<std::int32_t>(carried.r);
  const std::int32_t g = static_cast<std::int32_t>(carried.g);
  const std::int32_t b = static_cast<std::int32_t>(carried.b);
  // Channels above 255 spill upwards too: r = 0, g = 300, b = 0 packs to 0x00012C00, red 1 and
  // green 44.
  return static_cast<std::uint32_t>(((r << 8 | g) << 8) | b);
}

void shiftImageColours(PixelBuffer pixels, int count, double hueShift, double saturationShift,
                       double valueShift) {
  // Starts black, so greys ahead of the first coloured pixel become 0 when saturation is shifted.
  CarriedColour carried{0.0, 0.0, 0.0};
  for (int i = 0; i < count; ++i) {
    pixels[i] = shiftPixelColour(pixels[i], hueShift, saturationShift, valueShift, carried);
  }
}
