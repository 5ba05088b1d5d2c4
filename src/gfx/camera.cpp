// The camera's view.
#include "gfx/camera.h"

#include "show_gl.h"

// The eye must not lie directly above, below or at the centre, because up is fixed to y.
void lookThrough(const Camera& camera) {
  gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.centre.x, camera.centre.y,
            camera.centre.z, 0.0, 1.0, 0.0);
}
