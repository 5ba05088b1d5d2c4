// PNG files of RGBA pictures, for shots, recorded frames, reference frames and the tools'
// pictures (the icon, the art previews).
//
//   encodePng(width, height, rgba, png, rows, alpha)
//                           the picture as the bytes of a PNG file, always shown upright.
//                           rgba holds width * height pixels of 4 bytes (R, G, B, A); rows
//                           says which row comes first in it: kBottomFirst as glReadPixels
//                           gives them (the default), kTopFirst as a picture is drawn.
//                           alpha kDrop writes an RGB file, as on screen (the default);
//                           kKeep writes an RGBA file with the alpha bytes as they are.
//   writePngFile(path, width, height, rgba, rows, alpha)
//                           encodes the picture and replaces path with it through a
//                           temporary file (see output_file.h): on failure path is left as
//                           it was.
//   readPngFile(path, width, height, rgba)  reads any PNG as 8-bit RGBA, bottom row first.
// All return false (and write nothing / leave png or rgba empty) on any failure. Encoding
// depends only on the pixels and the two choices: the same picture gives the same bytes.
#pragma once
#include <string>
#include <vector>

enum class PngRows { kBottomFirst, kTopFirst };  // which row of the picture rgba holds first
enum class PngAlpha { kDrop, kKeep };            // whether the file keeps the alpha channel

bool encodePng(int width, int height, const unsigned char* rgba, std::vector<unsigned char>& png,
               PngRows rows = PngRows::kBottomFirst, PngAlpha alpha = PngAlpha::kDrop);
bool writePngFile(const std::string& path, int width, int height, const unsigned char* rgba,
                  PngRows rows = PngRows::kBottomFirst, PngAlpha alpha = PngAlpha::kDrop);
bool readPngFile(const std::string& path, int& width, int& height,
                 std::vector<unsigned char>& rgba);
