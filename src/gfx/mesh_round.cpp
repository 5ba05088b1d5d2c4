// Round generators: the cylinder, the sphere and the knot tube, each one grid of vertices
// with a duplicated seam column so s runs 0..repeatS without wrapping.
#include "gfx/mesh.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Vec3 {
  float x, y, z;
};

Vec3 operator+(Vec3 p, Vec3 q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
Vec3 operator-(Vec3 p, Vec3 q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
Vec3 operator*(float k, Vec3 p) { return {k * p.x, k * p.y, k * p.z}; }

Vec3 cross(Vec3 p, Vec3 q) {
  return {p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}

Vec3 normalised(Vec3 p) { return (1.0f / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z)) * p; }

// The knot's curve at parameter u, scaled by the given R (the look-ahead point reuses the R
// of its own ring).
Vec3 knotPoint(float a, float b, float u, float radiusFactor) {
  return radiusFactor * Vec3{std::cos(a * u), std::cos(b * u), std::sin(a * u)};
}

}  // namespace

void buildCylinderMesh(Mesh& mesh, int columns, int rows, float radius, float height,
                       float repeatS, float repeatT) {
  mesh.vertexCount = columns * rows;
  mesh.vertices = new MeshVertex[mesh.vertexCount];
  MeshVertex* out = mesh.vertices;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const float theta = c * 2 * kPi / (columns - 1);
      out->s = repeatS * c / (columns - 1);
      out->t = repeatT * (1 - static_cast<float>(r) / (rows - 1));
      out->nx = 0.0f, out->ny = 0.0f, out->nz = 0.0f;  // computeMeshNormals fills these
      out->x = radius * std::sin(theta);
      out->y = -height / 2 + r * height / (rows - 1);
      out->z = radius * std::cos(theta);
      ++out;
    }
  }
  buildGridIndices(mesh, columns, rows);
}

void buildSphereMesh(Mesh& mesh, int columns, int rows, float radius, float repeatS,
                     float repeatT) {
  mesh.vertexCount = columns * rows;
  mesh.vertices = new MeshVertex[mesh.vertexCount];
  MeshVertex* out = mesh.vertices;
  for (int r = 0; r < rows; ++r) {
    const float phi = r * kPi / (rows - 1);  // from the +z pole
    // The pole rows are single points: sin(phi) is taken as exactly 0 there, so rounding
    // leaves no sliver triangles whose normals would point anywhere.
    const bool pole = r == 0 || r == rows - 1;
    const float sinPhi = pole ? 0.0f : std::sin(phi);
    const float cosPhi = pole ? (r == 0 ? 1.0f : -1.0f) : std::cos(phi);
    for (int c = 0; c < columns; ++c) {
      const float theta = c * 2 * kPi / (columns - 1);
      const Vec3 d = {std::sin(theta) * sinPhi, std::cos(theta) * sinPhi, cosPhi};
      out->s = repeatS * c / (columns - 1);
      out->t = repeatT * r / (rows - 1);
      out->nx = d.x, out->ny = d.y, out->nz = d.z;
      out->x = radius * d.x, out->y = radius * d.y, out->z = radius * d.z;
      ++out;
    }
  }
  buildGridIndices(mesh, columns, rows);
}

void buildKnotTubeMesh(Mesh& mesh, int columns, int rows, float a, float b, float thickness) {
  mesh.vertexCount = columns * rows;
  mesh.vertices = new MeshVertex[mesh.vertexCount];
  MeshVertex* out = mesh.vertices;
  for (int r = 0; r < rows; ++r) {
    const float u = r * 2 * kPi / (rows - 1);
    const float radiusFactor = (std::sin(b * u) + 2) / 2;
    const Vec3 centre = knotPoint(a, b, u, radiusFactor);
    const Vec3 ahead = knotPoint(a, b, u + 0.01f, radiusFactor);
    const Vec3 travel = ahead - centre;
    const Vec3 sum = ahead + centre;
    const Vec3 n = normalised(cross(travel, sum));
    const Vec3 m = normalised(cross(cross(travel, sum), travel));  // away from the axis
    const float ringRadius = thickness * (1 + std::sin(10 * u)) + 0.03f;
    for (int c = 0; c < columns; ++c) {
      const float phi = c * 2 * kPi / (columns - 1);
      const Vec3 p = centre + ringRadius * (std::cos(phi) * m + std::sin(phi) * n);
      *out++ = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, p.x, p.y, p.z};
    }
  }
  buildGridIndices(mesh, columns, rows);
  computeMeshNormals(mesh);
}
