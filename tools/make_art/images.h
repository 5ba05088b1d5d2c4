// The show's seven images, drawn from flat colours and plain shapes.
//
//   drawImages()   every image in asset order: blue_tiles, pink_frame, star, disc,
//                  octagon_tiles (256 x 256, palette form), rounded_square (64 x 64, grey
//                  form), star_outline (120 x 88, palette form, two colours only). Each names
//                  its flat colours in palette order. The result depends on nothing else:
//                  every call gives the same pictures.
#pragma once
#include <vector>

#include "raster.h"

struct Image {
  const char* name;       // asset file name
  bool paletteForm;       // palette form (true) or grey form (false)
  std::vector<Rgb> inks;  // the flat colours, palette entries 0, 1, ... in this order
  Picture picture;
};

std::vector<Image> drawImages();
