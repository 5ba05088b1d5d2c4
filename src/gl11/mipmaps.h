// The mipmap levels gluBuild2DMipmaps makes of an RGBA image: first the image scaled to the
// nearest power of two in each direction (a box filter over the source pixels each new
// pixel covers, weighted by how much of each it covers) unless it is one already, then each
// level the 2 x 2 mean of the one before (rounded to nearest; a side already 1 stays 1,
// its pairs averaged), down to 1 x 1. No GL needed.
//
//   nearestPowerOfTwo(n)     the power of two nearest n (n >= 1); halfway rounds up (3 -> 4).
//   mipmapLevels(rgba, width, height)
//                            every level, level 0 first; RGBA bytes, rows bottom-first as
//                            given.
#pragma once

#include <vector>

struct MipmapLevel {
  int width, height;
  std::vector<unsigned char> rgba;
};

int nearestPowerOfTwo(int n);
std::vector<MipmapLevel> mipmapLevels(const unsigned char* rgba, int width, int height);
