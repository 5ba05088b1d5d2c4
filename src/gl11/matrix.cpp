// The layer's matrices, computed in double precision and kept in float, as a GL's
// double-precision entry points (gluPerspective, gluLookAt, glOrtho) hand them on.
#include "gl11/matrix.h"

#include <cmath>

namespace {

// Each builder lays its matrix out as rows in double, and fromRows narrows that to the
// column-major floats of Matrix4. lookAt joins two such results through multiplied, which like
// transformed sums in float. The functions keep no state between calls, so they may be called in
// any order.
constexpr double kPi = 3.14159265358979323846;

// A matrix from its rows, as the formulas read.
Matrix4 fromRows(const double (&rows)[4][4]) {
  Matrix4 out;
  // Rows become columns here: the x of a translation, at rows[0][3], lands in m[12].
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) out.m[column * 4 + row] = float(rows[row][column]);
  return out;
}

void normalise(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero vector stays zero instead of becoming NaN, so lookAt with eye equal to centre, or up
  // along the view, yields zero rows.
  if (length == 0) return;
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Matrix4 identityMatrix() {
  const double rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  return fromRows(rows);
}

Matrix4 multiplied(const Matrix4& a, const Matrix4& b) {
  // The product goes into its own matrix, so a result may be assigned back over either operand.
  Matrix4 out;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
      out.m[column * 4 + row] = sum;
    }
  return out;
}

Matrix4 rotation(float angleDegrees, float ax, float ay, float az) {
  double axis[3] = {ax, ay, az};
  // The formula below would put the cosine on the diagonal for a zero axis, not 1, hence the early
  // return.
  if (axis[0] == 0 && axis[1] == 0 && axis[2] == 0) return identityMatrix();
  normalise(axis);
  const double x = axis[0], y = axis[1], z = axis[2];
  const double radians = angleDegrees * kPi / 180.0;
  const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
  // With 90 degrees about z, c is 0 and s is 1, so the first column is (0, 1, 0): x turns to y.
  const double rows[4][4] = {{x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0},
                             {y * x * t + z * s, y * y * t + c, y * z * t - x * s, 0},
                             {x * z * t - y * s, y * z * t + x * s, z * z * t + c, 0},
                             {0, 0, 0, 1}};
  return fromRows(rows);
}

Matrix4 translation(float x, float y, float z) {
  const double rows[4][4] = {{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}};
  return fromRows(rows);
}

Matrix4 scaling(float x, float y, float z) {
  const double rows[4][4] = {{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}};
  return fromRows(rows);
}

Matrix4 orthographic(double l, double r, double b, double t, double n, double f) {
  // x runs from l at -1 to r at 1, and z from -n at -1 to -f at 1. Equal bounds in a pair divide
  // by zero.
  const double rows[4][4] = {{2 / (r - l), 0, 0, -(r + l) / (r - l)},
                             {0, 2 / (t - b), 0, -(t + b) / (t - b)},
                             {0, 0, -2 / (f - n), -(f + n) / (f - n)},
                             {0, 0, 0, 1}};
  return fromRows(rows);
}

Matrix4 perspective(double fovY, double aspect, double n, double f) {
  // Half the angle in radians, hence 360: a fovY of 90 gives a cotangent of 1.
  const double half = fovY * kPi / 360.0;
  const double cotangent = std::cos(half) / std::sin(half);
  // The last row puts -z into w for the perspective divide. A point at z = -n gets clip z -n and w
  // n, so depth -1.
  const double rows[4][4] = {{cotangent / aspect, 0, 0, 0},
                             {0, cotangent, 0, 0},
                             {0, 0, -(f + n) / (f - n), -2 * f * n / (f - n)},
                             {0, 0, -1, 0}};
  return fromRows(rows);
}

Matrix4 lookAt(const double eye[3], const double centre[3], const double up[3]) {
  double forward[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
  normalise(forward);
  double side[3], upward[3];
  cross(forward, up, side);
  normalise(side);
  // Both inputs are unit length and perpendicular, so the result needs no normalising, and up
  // itself need not be perpendicular to the view.
  cross(side, forward, upward);
  const double rows[4][4] = {{side[0], side[1], side[2], 0},              // to the right
                             {upward[0], upward[1], upward[2], 0},        // up
                             {-forward[0], -forward[1], -forward[2], 0},  // backwards
                             {0, 0, 0, 1}};
  // The translation applies first, taking the eye to the origin before the axes turn.
  return multiplied(fromRows(rows), translation(float(-eye[0]), float(-eye[1]), float(-eye[2])));
}

void transformed(const Matrix4& m, const float v[4], float out[4]) {
  for (int row = 0; row < 4; ++row) {
    float sum = 0;
    for (int k = 0; k < 4; ++k) sum += m.m[k * 4 + row] * v[k];
    out[row] = sum;
  }
}

void normalMatrix(const Matrix4& matrix, float out[9]) {
  // a[r][c]: the upper 3 x 3; the inverse transpose is the cofactor matrix over the
  // determinant.
  double a[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = matrix.m[c * 4 + r];
  double cofactor[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Wrapping the indices builds the cofactor's sign in: r 0, c 1 gives a[1][2] * a[2][0] -
      // a[1][0] * a[2][2], already negated.
      const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      cofactor[r][c] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
    }
  const double determinant =
      a[0][0] * cofactor[0][0] + a[0][1] * cofactor[0][1] + a[0][2] * cofactor[0][2];
  // Lengths are not restored: scaling(2, 1, 1) gives the diagonal 0.5, 1, 1.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out[c * 3 + r] = determinant == 0 ? 0.0f : float(cofactor[r][c] / determinant);
}
