// Flat generators: the plane, the box and the square fan.
#include "gfx/mesh.h"

namespace {

// One face of the box: where a grid point (a along the columns, b along the rows) lies, its
// normal, which grid coordinate feeds s and t, and whether its winding is reversed.
enum class FaceTex { sFromU_tFromV, sFromV_tFromOneMinusU, sFromV_tFromU };

struct BoxFace {
  int xAxis, yAxis, zAxis;  // 0: a, 1: b, 2: the fixed coordinate (+-h), per position axis
  float fixedSign;          // sign of the fixed coordinate
  float nx, ny, nz;         // outward normal
  FaceTex tex;              // how U and V become s and t
  bool reversed;            // reversed winding (seen from outside it is then CCW)
};

// Faces in array order: +z, -z, -x, +x, +y, -y.
const BoxFace boxFaces[6] = {
    // positions (x, y, z)   fixed  normal        texture                          reversed
    {0, 1, 2, +1.0f, 0, 0, 1, FaceTex::sFromU_tFromV, false},          // (a, b, +h)
    {0, 1, 2, -1.0f, 0, 0, -1, FaceTex::sFromU_tFromV, true},          // (a, b, -h)
    {2, 1, 0, -1.0f, -1, 0, 0, FaceTex::sFromU_tFromV, false},         // (-h, b, a)
    {2, 1, 0, +1.0f, 1, 0, 0, FaceTex::sFromU_tFromV, true},           // (+h, b, a)
    {1, 2, 0, +1.0f, 0, 1, 0, FaceTex::sFromV_tFromOneMinusU, false},  // (b, +h, a)
    {1, 2, 0, -1.0f, 0, -1, 0, FaceTex::sFromV_tFromU, true},          // (b, -h, a)
};

}  // namespace

void buildPlaneMesh(Mesh& mesh, int columns, int rows, float width, float depth, float repeatS,
                    float repeatT) {
  mesh.vertexCount = columns * rows;
  mesh.vertices = new MeshVertex[mesh.vertexCount];
  MeshVertex* out = mesh.vertices;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const float u = static_cast<float>(c) / (columns - 1);
      const float v = static_cast<float>(r) / (rows - 1);
      out->s = repeatS * u;
      out->t = repeatT * v;
      out->nx = 0.0f, out->ny = 0.0f, out->nz = 1.0f;
      out->x = -width / 2 + c * width / (columns - 1);
      out->y = -depth / 2 + r * depth / (rows - 1);
      out->z = 0.0f;
      ++out;
    }
  }
  buildGridIndices(mesh, columns, rows);
}

void buildBoxMesh(Mesh& mesh, int columns, int rows, float size, float repeatS, float repeatT) {
  const float h = size / 2;
  const int faceVertices = columns * rows;
  const int faceCells = (columns - 1) * (rows - 1);
  mesh.vertexCount = 6 * faceVertices;
  mesh.vertices = new MeshVertex[mesh.vertexCount];
  mesh.triangleCount = 12 * faceCells;
  mesh.triangles = new MeshTriangle[mesh.triangleCount];
  MeshVertex* vertexOut = mesh.vertices;
  MeshTriangle* triangleOut = mesh.triangles;
  for (int k = 0; k < 6; ++k) {
    const BoxFace& face = boxFaces[k];
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const float u = static_cast<float>(c) / (columns - 1);
        const float v = static_cast<float>(r) / (rows - 1);
        const float coordinate[3] = {-h + c * size / (columns - 1),  // a
                                     -h + r * size / (rows - 1),     // b
                                     face.fixedSign * h};            // the face's plane
        MeshVertex& vertex = *vertexOut++;
        vertex.x = coordinate[face.xAxis];
        vertex.y = coordinate[face.yAxis];
        vertex.z = coordinate[face.zAxis];
        vertex.nx = face.nx, vertex.ny = face.ny, vertex.nz = face.nz;
        switch (face.tex) {
          case FaceTex::sFromU_tFromV: vertex.s = repeatS * u, vertex.t = repeatT * v; break;
          case FaceTex::sFromV_tFromOneMinusU:
            vertex.s = repeatS * v, vertex.t = repeatT * (1 - u);
            break;
          case FaceTex::sFromV_tFromU: vertex.s = repeatS * v, vertex.t = repeatT * u; break;
        }
      }
    }
    const std::uint32_t first = k * faceVertices;
    const std::uint32_t w = columns;
    for (int r = 0; r < rows - 1; ++r) {
      for (int c = 0; c < columns - 1; ++c) {
        const std::uint32_t i = first + r * columns + c;
        if (face.reversed) {
          *triangleOut++ = {i, i + w, i + w + 1};
          *triangleOut++ = {i, i + w + 1, i + 1};
        } else {
          *triangleOut++ = {i, i + w + 1, i + w};
          *triangleOut++ = {i, i + 1, i + w + 1};
        }
      }
    }
  }
}

void buildSquareFanMesh(Mesh& mesh, int n) {
  mesh.vertexCount = 4 * n + 1;
  mesh.triangleCount = 4 * n;
  mesh.vertices = new MeshVertex[mesh.vertexCount];
  mesh.triangles = new MeshTriangle[mesh.triangleCount];
  for (int i = 0; i < mesh.vertexCount; ++i) {
    mesh.vertices[i] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
  }
  for (int k = 0; k < n; ++k) {
    const float d = -1.0f + 2.0f * k / n;
    MeshVertex* border = mesh.vertices + 1 + k;
    border[0].x = d, border[0].y = 1.0f;            // top edge, from (-1, 1) towards +x
    border[n].x = 1.0f, border[n].y = -d;           // right edge, from (1, 1) towards -y
    border[2 * n].x = -d, border[2 * n].y = -1.0f;  // bottom edge, from (1, -1) towards -x
    border[3 * n].x = -1.0f, border[3 * n].y = d;   // left edge, from (-1, -1) towards +y
  }
  const std::uint32_t last = 4 * n;
  for (std::uint32_t k = 0; k + 1 < last; ++k) {
    mesh.triangles[k] = {k + 1, 0, k + 2};
  }
  mesh.triangles[last - 1] = {last, 0, 1};
}
