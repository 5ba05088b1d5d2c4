// The program's icon, drawn from the show's own artwork: the red star on yellow-orange that
// the ball column room wraps around its balls (asset star.bin), cut out by the rounded square
// the captions use (rounded_square.bin). make_icon writes it for the desktop and Windows; the
// live window shows it where the system takes the icon from the program.
//
//   drawProgramIcon(size)  the icon size x size pixels (16 to 256) as RGBA bytes, the first
//                          row the top; alpha is the rounded square's grey level, so the
//                          corners and a thin margin are transparent. Empty when an asset is
//                          missing. Shrinking is a box filter (each icon pixel the mean of the
//                          picture over its area), so every size is anti-aliased and the 256
//                          icon is the star picture itself; the 64 x 64 mask is enlarged for
//                          larger icons by smooth sampling with its edge steepened by the same
//                          factor, so the corners stay as crisp as at 64. It depends on
//                          nothing but the embedded assets: the same bytes every time.
#pragma once
#include <cstdint>
#include <vector>

std::vector<uint8_t> drawProgramIcon(int size);
