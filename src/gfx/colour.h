// Colour-space conversion between RGB and HSV, in double precision, for recolouring decoded
// images pixel by pixel.
//
//   rgbToHsv(r, g, b, h, s, v)  v = max(r, g, b) (same unit as r, g, b), s = (max - min) / max
//                               in 0..1, h in degrees [0, 360); a grey or black colour has
//                               s = 0 and the undefined hue 99999.9.
//   hsvToRgb(h, s, v, r, g, b)  the inverse: s = 0 gives (v, v, v) for any h; h = 360 counts
//                               as 0. A hue outside 0..360 (below 0, above 360, or the
//                               undefined hue) writes none of r, g, b: the caller's variables
//                               keep what they held, so a recolouring loop repeats the
//                               previous pixel's colour there. Recoloured textures rely on it.
#pragma once

constexpr double kUndefinedHue = 99999.9;

void rgbToHsv(double r, double g, double b, double& h, double& s, double& v);
void hsvToRgb(double h, double s, double v, double& r, double& g, double& b);
