// Wobbling sphere room: its steps, and the mesh work of its wobbling sphere.
//
//   setupSphereRoom(), renderSphereRoom(localMs), releaseSphereRoom()
//       the scene's three steps (scenes.h).
//   wobbleSphere(t, rest, wobbling)
//       the sphere room's mesh work at local time t ms: every rest position scaled along its
//       own radius by 0.8 times a sum of three travelling sines (0.24 to 1.872 times), then
//       the wobbling sphere's normals. Texture coordinates stay as built.
#pragma once
#include <cstdint>

#include "gfx/mesh.h"

void setupSphereRoom();
void renderSphereRoom(uint32_t localMs);
void releaseSphereRoom();

void wobbleSphere(double t, const Mesh& rest, Mesh& wobbling);
