// A camera given by where the eye is and the point it looks at, y up, in the double precision
// gluLookAt takes; and the vector both are made of.
//
//   lookThrough(camera)  multiplies the current matrix by the camera's view: gluLookAt from
//                        the eye to the centre, up (0, 1, 0).
#pragma once

struct Vector3 {
  double x, y, z;
};

struct Camera {
  Vector3 eye;     // where the eye is
  Vector3 centre;  // the point it looks at
};

void lookThrough(const Camera& camera);
