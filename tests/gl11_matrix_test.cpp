// The layer's matrices: where they take known points, by the formulas of glRotatef,
// glTranslatef, glScalef, glOrtho, gluPerspective and gluLookAt, and the normal matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "gl11/matrix.h"

namespace {

struct Point {
  float x, y, z, w;
};

Point apply(const Matrix4& m, Point p) {
  const float in[4] = {p.x, p.y, p.z, p.w};
  float out[4];
  transformed(m, in, out);
  return {out[0], out[1], out[2], out[3]};
}

void expectPoint(Point got, Point want) {
  EXPECT_NEAR(got.x, want.x, 1e-5);
  EXPECT_NEAR(got.y, want.y, 1e-5);
  EXPECT_NEAR(got.z, want.z, 1e-5);
  EXPECT_NEAR(got.w, want.w, 1e-5);
}

// A point through a projection, divided by w: normalised device coordinates.
Point projected(const Matrix4& m, Point p) {
  const Point clip = apply(m, p);
  return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, 1};
}

}  // namespace

TEST(Matrix, ColumnMajorAndProductOrder) {
  const Matrix4 t = translation(1, 2, 3);
  EXPECT_EQ(t.m[12], 1);  // the translation is the fourth column
  EXPECT_EQ(t.m[13], 2);
  EXPECT_EQ(t.m[14], 3);
  // current * argument: the argument applies to the vertex first, as glMultMatrix does.
  const Matrix4 ts = multiplied(translation(1, 2, 3), scaling(2, 3, 4));
  expectPoint(apply(ts, {1, 1, 1, 1}), {3, 5, 7, 1});
  const Matrix4 st = multiplied(scaling(2, 3, 4), translation(1, 2, 3));
  expectPoint(apply(st, {1, 1, 1, 1}), {4, 9, 16, 1});
  expectPoint(apply(multiplied(identityMatrix(), ts), {1, 1, 1, 1}), {3, 5, 7, 1});
}

TEST(Matrix, RotationsCounterClockwiseAboutTheirAxis) {
  struct Case {
    float angle, ax, ay, az;
    Point in, out;
  };
  const Case cases[] = {
      {90, 0, 0, 1, {1, 0, 0, 1}, {0, 1, 0, 1}},     // x to y about z
      {90, 1, 0, 0, {0, 1, 0, 1}, {0, 0, 1, 1}},     // y to z about x
      {90, 0, 1, 0, {0, 0, 1, 1}, {1, 0, 0, 1}},     // z to x about y
      {90, 0, 0, 7, {1, 0, 0, 1}, {0, 1, 0, 1}},     // the axis is normalised
      {120, 1, 1, 1, {1, 0, 0, 1}, {0, 1, 0, 1}},    // a third of a turn about the diagonal
      {-90, 0, 0, 1, {1, 0, 0, 1}, {0, -1, 0, 1}},   // clockwise
      {45, 0, 0, 0, {1, 2, 3, 1}, {1, 2, 3, 1}},     // no axis: no rotation
      {180, 0, 1, 0, {1, 2, 3, 0}, {-1, 2, -3, 0}},  // directions turn too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.angle << " about " << c.ax << ", " << c.ay << ", " << c.az);
    expectPoint(apply(rotation(c.angle, c.ax, c.ay, c.az), c.in), c.out);
  }
}

TEST(Matrix, OrthographicTakesTheBoxToTheCube) {
  const Matrix4 m = orthographic(0, 800, 0, 600, -1, 1);
  expectPoint(apply(m, {0, 0, 0, 1}), {-1, -1, 0, 1});
  expectPoint(apply(m, {800, 600, 0, 1}), {1, 1, 0, 1});
  expectPoint(apply(m, {400, 300, 1, 1}), {0, 0, -1, 1});   // z = -near at the near plane
  const Matrix4 flipped = orthographic(0, 1, 1, 0, -1, 1);  // top at 0, as the captions set it
  expectPoint(apply(flipped, {0, 0, 0, 1}), {-1, 1, 0, 1});
}

TEST(Matrix, PerspectiveTakesTheFrustumToTheCube) {
  const double near = 0.5, far = 100, aspect = 2;
  const Matrix4 m = perspective(90, aspect, near, far);
  // At 90 degrees the frustum's half-height is its distance.
  expectPoint(projected(m, {0, 0, -0.5f, 1}), {0, 0, -1, 1});
  expectPoint(projected(m, {0, 0, -100, 1}), {0, 0, 1, 1});
  expectPoint(projected(m, {1, 0.5f, -0.5f, 1}), {1, 1, -1, 1});
  expectPoint(projected(m, {-20, -10, -10, 1}), {-1, -1, projected(m, {0, 0, -10, 1}).z, 1});
  EXPECT_EQ(m.m[11], -1);  // w is the distance in front of the eye
  EXPECT_EQ(m.m[15], 0);
}

TEST(Matrix, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
  struct Case {
    double eye[3], centre[3], up[3];
    Point in, out;
  };
  const Case cases[] = {
      {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0, 1}, {0, 0, -5, 1}},
      {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {0, 0, 5, 1}, {0, 0, 0, 1}},
      {{5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0, 1}, {0, 0, -5, 1}},
      {{5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 3, 0, 1}, {0, 3, -5, 1}},   // up stays up
      {{5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -1, 1}, {1, 0, -5, 1}},  // -z is on the right
      {{1, 2, 3}, {1, 2, 0}, {0, 7, 0}, {1, 2, 3, 1}, {0, 0, 0, 1}},    // up need not be unit
      {{0, 0, 5}, {0, 0, 0}, {0, 1, 1}, {0, 1, 0, 1}, {0, 1, -5, 1}},   // nor perpendicular
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "eye " << c.eye[0] << ", " << c.eye[1] << ", " << c.eye[2]);
    expectPoint(apply(lookAt(c.eye, c.centre, c.up), c.in), c.out);
  }
}

TEST(Matrix, NormalMatrixIsTheInverseTransposeOfTheUpperThreeByThree) {
  float n[9];
  normalMatrix(multiplied(translation(5, 6, 7), scaling(2, 4, 8)), n);
  const float scaled[9] = {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(n[i], scaled[i], 1e-6) << i;
  // A rotation is its own inverse transpose.
  const Matrix4 r = rotation(30, 1, 2, 3);
  normalMatrix(r, n);
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) EXPECT_NEAR(n[c * 3 + row], r.m[c * 4 + row], 1e-6);
  // A shear (x += y): the normal of the plane x = 0, spanned by y and z, stays perpendicular
  // to the sheared plane, spanned by (1, 1, 0) and z.
  Matrix4 shear = identityMatrix();
  shear.m[4] = 1;
  normalMatrix(shear, n);
  const float normal[3] = {n[0], n[1], n[2]};  // the image of (1, 0, 0)
  EXPECT_NEAR(normal[0] + normal[1], 0, 1e-6);
  EXPECT_NEAR(normal[2], 0, 1e-6);
  EXPECT_NEAR(normal[0], 1, 1e-6);
  normalMatrix(scaling(1, 0, 1), n);
  for (float value : n) EXPECT_EQ(value, 0);
}
