// Knot before a glowing wall: its steps.
//
//   setupGlowingKnot(), renderGlowingKnot(localMs), releaseGlowingKnot()
//       the scene's three steps (scenes.h).
#pragma once
#include <cstdint>

void setupGlowingKnot();
void renderGlowingKnot(uint32_t localMs);
void releaseGlowingKnot();
