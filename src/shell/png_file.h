// PNG files of RGBA pictures, for shots, recorded frames and reference frames.
//
//   writePngFile(path, width, height, rgba)  writes the picture; rgba holds width * height
//                                            pixels bottom row first, as glReadPixels gives
//                                            them, so the file shows the picture upright;
//                                            alpha is dropped, as on screen.
//   readPngFile(path, width, height, rgba)   reads any PNG as 8-bit RGBA, bottom row first.
// Both return false (and write nothing / leave rgba empty) on any failure.
#pragma once
#include <string>
#include <vector>

bool writePngFile(const std::string& path, int width, int height, const unsigned char* rgba);
bool readPngFile(const std::string& path, int& width, int& height,
                 std::vector<unsigned char>& rgba);
