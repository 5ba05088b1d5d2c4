// The carved cube's dents, its carving over time and the tile texture's colour shift.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "gfx/image_texture.h"
#include "gfx/mesh.h"
#include "scenes/carved_cube.h"

namespace {

// Three one-vertex meshes sharing a layout: reference, source, target.
struct ThreeVertices {
  MeshVertex reference{}, source{}, target{};
  Mesh referenceMesh{1, 0, &reference, nullptr};
  Mesh sourceMesh{1, 0, &source, nullptr};
  Mesh targetMesh{1, 0, &target, nullptr};
};

void place(MeshVertex& v, float x, float y, float z) { v.x = x, v.y = y, v.z = z; }

std::uint32_t pixelWord(int r, int g, int b) {
  return 0xFF000000u | static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(r);
}

}  // namespace

TEST(DentMesh, InsidePushedToTheSurfaceOnTheRadiusKeptOutsideCopied) {
  struct Case {
    const char* what;
    float source[3];    // the source vertex
    float expected[3];  // the target vertex; the dent is centred on the origin, radius 1
  };
  const Case cases[] = {
      {"inside", {0.0f, 0.0f, -0.5f}, {0.0f, 0.0f, -1.0f}},
      {"on the radius", {0.0f, -1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
      {"outside", {0.0f, 0.0f, -1.5f}, {0.0f, 0.0f, -1.5f}},
  };
  for (const Case& c : cases) {
    ThreeVertices v;
    place(v.source, c.source[0], c.source[1], c.source[2]);
    place(v.reference, 5.0f, 5.0f, 5.0f);  // far above: never the smaller coordinate
    place(v.target, 9.0f, 9.0f, 9.0f);
    dentMesh(0.0f, 0.0f, 0.0f, 1.0f, v.referenceMesh, v.sourceMesh, v.targetMesh);
    EXPECT_FLOAT_EQ(v.target.x, c.expected[0]) << c.what;
    EXPECT_FLOAT_EQ(v.target.y, c.expected[1]) << c.what;
    EXPECT_FLOAT_EQ(v.target.z, c.expected[2]) << c.what;
  }
}

TEST(DentMesh, EachCoordinateLimitedByTheReference) {
  ThreeVertices v;
  place(v.source, 0.3f, 0.4f, 0.0f);      // pushed out to (0.6, 0.8, 0) on the unit sphere
  place(v.reference, 0.5f, 0.9f, -0.2f);  // smaller in x and z only
  dentMesh(0.0f, 0.0f, 0.0f, 1.0f, v.referenceMesh, v.sourceMesh, v.targetMesh);
  EXPECT_FLOAT_EQ(v.target.x, 0.5f);
  EXPECT_FLOAT_EQ(v.target.y, 0.8f);
  EXPECT_FLOAT_EQ(v.target.z, -0.2f);
  EXPECT_FLOAT_EQ(v.target.s, 0.0f) << "only positions are written";
}

TEST(CarveCube, VerticesOnlyMoveTowardSmallerCoordinates) {
  Mesh reference{}, once{}, twice{};
  buildBoxMesh(reference, 20, 20, 0.4f, 2.0f, 2.0f);
  buildBoxMesh(once, 20, 20, 0.4f, 2.0f, 2.0f);
  buildBoxMesh(twice, 20, 20, 0.4f, 2.0f, 2.0f);
  for (double t : {11000.0, 25000.0, 40000.0}) {
    carveCube(t, reference, once, twice);
    int moved = 0;
    for (int j = 0; j < reference.vertexCount; ++j) {
      const MeshVertex& r = reference.vertices[j];
      const MeshVertex& v = twice.vertices[j];
      EXPECT_LE(v.x, r.x);
      EXPECT_LE(v.y, r.y);
      EXPECT_LE(v.z, r.z);
      if (v.x != r.x || v.y != r.y || v.z != r.z) ++moved;
      EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0, 1e-4) << "unit normals";
    }
    EXPECT_GT(moved, 0) << "some crater at t = " << t;
  }
  releaseMesh(reference);
  releaseMesh(once);
  releaseMesh(twice);
}

TEST(ShiftPixelColour, BlueTilesTurnGreenAndTheirJointsOverflowToWhite) {
  struct Case {
    int in[3];   // R, G, B of the blue tiles image
    int out[4];  // R, G, B, A after the shift
  };
  const Case cases[] = {
      {{129, 192, 212}, {87, 172, 93, 0}},  // light tile
      {{48, 124, 162}, {23, 122, 40, 0}},   // dark tile
      {{1, 2, 2}, {237, 255, 255, 255}},    // joint: its value falls below zero
  };
  for (const Case& c : cases) {
    CarriedColour carried{0.0, 0.0, 0.0};
    const std::uint32_t word =
        shiftPixelColour(pixelWord(c.in[0], c.in[1], c.in[2]), 70.0, 0.1, -40.0, carried);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(static_cast<int>(word >> (8 * k) & 0xFF), c.out[k], 2)
          << "colour (" << c.in[0] << ", " << c.in[1] << ", " << c.in[2] << ") byte " << k;
    }
  }
}

TEST(ShiftImageColours, APixelWithoutAHueRepeatsThePreviousResult) {
  // Saturated red read as blue (hue 240) plus 130 lands at 370: no sector, no result.
  std::uint32_t pixels[3] = {pixelWord(0, 0, 200), pixelWord(255, 0, 0), pixelWord(0, 200, 0)};
  shiftImageColours(pixels, 3, 130.0, 0.0, 0.0);
  EXPECT_EQ(pixels[1], pixels[0]);
  EXPECT_NE(pixels[2], pixels[1]);
}
