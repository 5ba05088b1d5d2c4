// The embossed chequer sheet: its steps, its height maps and the relief's swell.
//
//   setupChequerSheet(), renderChequerSheet(localMs), releaseChequerSheet()
//                                   the scene's three steps (scenes.h).
//   kReliefColumns, kReliefRows     size of both height maps and of both relief grids; pixel
//                                   (column c, row r) is vertex r * kReliefColumns + c.
//   writeWordBuffer(pixels)         clears a kReliefColumns x kReliefRows buffer and writes
//                                   "be my" at (27, 16) and "rivad" at (29, 37) with the
//                                   bitmap font (the font image must exist), then blurs it
//                                   once.
//   setReliefHeights(mesh, pixels, scale)
//                                   z of every vertex n of a grid of the maps' size = the
//                                   red byte of pixel n (0..255, unsigned) times scale
//                                   (1/512 raises the words, -1/512 sinks the star); nothing
//                                   else of the vertex changes.
//   reliefSwell(t)                  the relief's signed height factor at local time t (ms):
//                                   the words while it is above 0, the star otherwise, each
//                                   scaled by its magnitude (0..1.3).
#pragma once
#include <cstdint>

#include "gfx/mesh.h"
#include "gfx/pixels.h"

constexpr int kReliefColumns = 120;
constexpr int kReliefRows = 88;

void writeWordBuffer(PixelBuffer pixels);
void setReliefHeights(Mesh& mesh, const std::uint32_t* pixels, float scale);
double reliefSwell(double t);

void setupChequerSheet();
void renderChequerSheet(uint32_t localMs);
void releaseChequerSheet();
