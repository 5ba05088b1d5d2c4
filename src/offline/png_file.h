// PNG files of RGBA pictures, for shots, recorded frames and reference frames.
//
//   encodePng(width, height, rgba, png)      the picture as the bytes of a PNG file; rgba
//                                            holds width * height pixels bottom row first, as
//                                            glReadPixels gives them, so the file shows the
//                                            picture upright; alpha is dropped, as on screen.
//   writePngFile(path, width, height, rgba)  encodes the picture and replaces path with it
//                                            through a temporary file (see output_file.h):
//                                            on failure path is left as it was.
//   readPngFile(path, width, height, rgba)   reads any PNG as 8-bit RGBA, bottom row first.
// All return false (and write nothing / leave png or rgba empty) on any failure.
#pragma once
#include <string>
#include <vector>

bool encodePng(int width, int height, const unsigned char* rgba, std::vector<unsigned char>& png);
bool writePngFile(const std::string& path, int width, int height, const unsigned char* rgba);
bool readPngFile(const std::string& path, int& width, int& height,
                 std::vector<unsigned char>& rgba);
