// Textures from the embedded images, recoloured pixel by pixel on the way when a scene wants,
// and the HSV colour shift the scenes recolour with.
//
//   createImageTexture(assetName, side, hasPalette, recolour)
//       decodes the embedded side x side image assetName (decodeIndexedImage), passes its
//       side * side pixel words to recolour when one is given, makes a mipmapped texture of
//       them (createMipmappedTexture: left bound to GL_TEXTURE_2D) and frees the pixels.
//       Returns the texture's name.
//   shiftPixelColour(word, hueShift, saturationShift, valueShift, carried)
//       recolours one pixel word read as 0x00RRGGBB (its B, G, R bytes): HSV shifted by the
//       given amounts (value on the 0..255 scale, hue not wrapped), the results truncated to
//       integers and packed back as ((r << 8 | g) << 8) | b without clamping, so a negative
//       channel floods the bits above it (alpha included). carried holds the three results
//       between pixels: where the shifted hue falls outside every sector the pixel repeats
//       the previous pixel's colour.
//   shiftImageColours(pixels, count, hueShift, saturationShift, valueShift)
//       shiftPixelColour over count pixel words in order, in place, with one carried colour.
#pragma once
#include <cstdint>

#include "gfx/pixels.h"

// The colour an HSV conversion last wrote, carried from one pixel to the next: hsvToRgb
// leaves it as it was for a hue outside every sector.
struct CarriedColour {
  double r, g, b;  // 0..255 scale
};

using ImageRecolour = void (*)(PixelBuffer pixels, int count);

unsigned int createImageTexture(const char* assetName, int side, bool hasPalette,
                                ImageRecolour recolour = nullptr);
std::uint32_t shiftPixelColour(std::uint32_t word, double hueShift, double saturationShift,
                               double valueShift, CarriedColour& carried);
void shiftImageColours(PixelBuffer pixels, int count, double hueShift, double saturationShift,
                       double valueShift);
