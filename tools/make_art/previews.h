// PNG previews of the assets, for looking at a change before committing it.
//
//   imagePreview(picture)    the picture enlarged: 4 x 4 pixels a pixel when it is narrower
//                            than 200 pixels, 2 x 2 otherwise.
//   stripPreview(strip, k)   the font strip of scale k, 3 x 3 enlarged at scale 1 and as it
//                            is at 2 and 4: each masked byte as its brightness (2g + 1), the
//                            rest slate blue.
//   captionPreview(strip)    every caption line that fits 420 pixels, then the whole font in
//                            two lines, 30 rows apart, written the way the program writes them
//                            (its font image, decoded from strip, and its drawText) over a
//                            checker of two blues; 2 x 2 enlarged.
//   reliefPreview(strip)     the program's relief word map (writeWordBuffer, with the font
//                            decoded from strip) lit from the upper left as a height map over a
//                            green and white checker; 4 x 4 enlarged.
// The last two decode the program's font image from strip and release it again.
#pragma once
#include <cstdint>
#include <vector>

#include "raster.h"

Picture imagePreview(const Picture& picture);
Picture stripPreview(const std::vector<uint8_t>& strip, int scale);
Picture captionPreview(const std::vector<uint8_t>& strip);
Picture reliefPreview(const std::vector<uint8_t>& strip);
