// The 4 x 4 matrices of the OpenGL 1.1 layer, column-major as OpenGL keeps them, and the
// matrices its matrix calls multiply by: what glRotatef, glTranslatef, glScalef, glOrtho,
// gluPerspective and gluLookAt make, by the formulas their manual pages give. No GL needed.
//
//   Matrix4                    16 floats, column-major: element (row r, column c) at [c * 4 + r].
//   identityMatrix()
//   multiplied(a, b)           a * b: what glMultMatrix makes of current a and argument b.
//   rotation(angle, x, y, z)   angle degrees counter-clockwise about the axis (normalised here;
//                              a zero axis gives the identity).
//   translation(x, y, z), scaling(x, y, z)
//   orthographic(left, right, bottom, top, near, far)
//   perspective(fovY, aspect, near, far)   fovY in degrees, as gluPerspective takes it.
//   lookAt(eye, centre, up)    gluLookAt's view: the eye at the origin looking down -z.
//   transformed(m, v)          m * v for the column vector v (4 components).
//   normalMatrix(m, out)       the inverse transpose of m's upper 3 x 3, column-major, which
//                              takes normals into eye space; a singular matrix gives zeros.
#pragma once

struct Matrix4 {
  float m[16];
};

Matrix4 identityMatrix();
Matrix4 multiplied(const Matrix4& a, const Matrix4& b);
Matrix4 rotation(float angleDegrees, float x, float y, float z);
Matrix4 translation(float x, float y, float z);
Matrix4 scaling(float x, float y, float z);
Matrix4 orthographic(double left, double right, double bottom, double top, double zNear,
                     double zFar);
Matrix4 perspective(double fovY, double aspect, double zNear, double zFar);
Matrix4 lookAt(const double eye[3], const double centre[3], const double up[3]);
void transformed(const Matrix4& m, const float v[4], float out[4]);
void normalMatrix(const Matrix4& m, float out[9]);
