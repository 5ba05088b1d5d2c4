// RGB <-> HSV in double precision.
#include "gfx/colour.h"

#include <algorithm>
#include <cmath>

void rgbToHsv(double r, double g, double b, double& h, double& s, double& v) {
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double delta = max - min;
  v = max;
  if (max == 0.0) {
    s = 0.0;
    h = kUndefinedHue;
    return;
  }
  s = delta / max;
  if (s == 0.0) {
    h = kUndefinedHue;
    return;
  }
  const double rc = (max - r) / delta;
  const double gc = (max - g) / delta;
  const double bc = (max - b) / delta;
  if (r == max) {
    h = bc - gc;
  } else if (g == max) {
    h = 2.0 + rc - bc;
  } else {
    h = 4.0 + gc - rc;
  }
  h *= 60.0;
  while (h < 0.0) h += 360.0;
}

void hsvToRgb(double h, double s, double v, double& r, double& g, double& b) {
  if (s == 0.0) {
    r = g = b = v;
    return;
  }
  if (h == 360.0) h = 0.0;
  h /= 60.0;
  const double sector = std::floor(h);
  const double f = h - sector;
  const double p = v * (1.0 - s);
  const double q = v * (1.0 - s * f);
  const double t = v * (1.0 - s * (1.0 - f));
  // Outside sectors 0..5 (hues below 0 or above 360, the undefined hue) nothing is written:
  // recolouring loops rely on the previous pixel's colour staying in r, g, b.
  if (sector == 0.0) {
    r = v, g = t, b = p;
  } else if (sector == 1.0) {
    r = q, g = v, b = p;
  } else if (sector == 2.0) {
    r = p, g = v, b = t;
  } else if (sector == 3.0) {
    r = p, g = q, b = v;
  } else if (sector == 4.0) {
    r = t, g = p, b = v;
  } else if (sector == 5.0) {
    r = v, g = p, b = q;
  }
}
