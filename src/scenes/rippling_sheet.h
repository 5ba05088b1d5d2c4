// Rippling sheet: its steps, and the mesh work of its rippling.
//
//   setupRipplingSheet(), renderRipplingSheet(localMs), releaseRipplingSheet()
//       the scene's three steps (scenes.h).
//   rippleSheet(t, columnWave, sheet)
//       the rippling sheet's mesh work at local time t ms on its 90 x 90 grid: a column wave
//       (written into columnWave, 90 floats) plus a row wave, 24 units down, into z; then the
//       normals.
#pragma once
#include <cstdint>

#include "gfx/mesh.h"

void setupRipplingSheet();
void renderRipplingSheet(uint32_t localMs);
void releaseRipplingSheet();

constexpr int kSheetSide = 90;  // vertices along each side of the rippling sheet
void rippleSheet(double t, float* columnWave, Mesh& sheet);
