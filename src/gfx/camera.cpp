// The camera's view.
#include "gfx/camera.h"

#include <GL/glu.h>

void lookThrough(const Camera& camera) {
  // The line from eye to centre must not be vertical: up is fixed at +y.
  gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.centre.x, camera.centre.y,
            camera.centre.z, 0.0, 1.0, 0.0);
}
