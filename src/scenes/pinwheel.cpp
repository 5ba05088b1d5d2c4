// Lit pinwheel: a square of sixteen wedges, light pink and dark purple in turn, finely
// tessellated so that a point light circling low above it throws a soft moving pool of light;
// the square turns back and forth and the field of view breathes.
#include "scenes/pinwheel.h"

#include "show_gl.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "gfx/letterbox.h"
#include "gfx/mesh.h"

namespace {

struct PinwheelState {
  Mesh fan;          // the square fan, 16 wedges around the centre
  GLuint wedgeList;  // display list of the tessellated square, 2560 triangles
};

PinwheelState pinwheel;

constexpr float kMaxWedgeEdge = 0.17f;  // longest edge of an emitted triangle, plane units

// Wedge colours (R, G, B, A), alternating from wedge 0.
constexpr GLfloat kWedgeColours[2][4] = {
    {0.831f, 0.505f, 0.752f, 1.0f},  // even wedges: light pink
    {0.635f, 0.188f, 0.486f, 1.0f},  // odd wedges: dark purple
};

void emitTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, void*) {
  for (const MeshVertex* v : {&a, &b, &c}) {
    glNormal3f(v->nx, v->ny, v->nz);
    glVertex3f(v->x, v->y, v->z);
  }
}

// Emits the triangle's pieces as normals and vertices inside the caller's
// glBegin(GL_TRIANGLES) .. glEnd.
void emitSubdividedTriangle(MeshVertex a, MeshVertex b, MeshVertex c, float maxEdge) {
  subdivideTriangle(a, b, c, maxEdge, emitTriangle, nullptr);
}

void setPinwheelLight() {
  const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.6f);
}

// The look-at goes onto the projection so that lighting happens in the plane's own space,
// with the light 0.6 above the plane.
void setPinwheelCamera(double t) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90.0 + 10.0 * std::sin(0.002 * t), kLetterboxAspect, 0.1, 1000.0);
  gluLookAt(0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

// Circles at radius 0.5, 0.6 above the centre, once every 5236 ms.
void placePinwheelLight(double t) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat position[4] = {static_cast<GLfloat>(-0.5 * std::sin(0.0012 * t)),
                               static_cast<GLfloat>(-0.5 * std::cos(0.0012 * t)), 0.6f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
}

void turnPinwheel(double t) {
  glScalef(2.6f, 2.6f, 1.0f);
  glRotatef(static_cast<GLfloat>(360.0 * std::sin(0.00012 * t)), 0.0f, 0.0f, 1.0f);
}

}  // namespace

void subdivideTriangle(MeshVertex a, MeshVertex b, MeshVertex c, float maxEdge, TriangleSink sink,
                       void* context) {
  auto squaredDistance = [](const MeshVertex& p, const MeshVertex& q) {
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz;
  };
  float longest = squaredDistance(a, b);
  if (squaredDistance(b, c) > longest) longest = squaredDistance(b, c);
  if (squaredDistance(c, a) > longest) longest = squaredDistance(c, a);
  if (!(longest > maxEdge * maxEdge)) {
    sink(a, b, c, context);
    return;
  }
  auto midpoint = [](const MeshVertex& p, const MeshVertex& q) {
    MeshVertex m{};
    m.nx = (p.nx + q.nx) * 0.5f;
    m.ny = (p.ny + q.ny) * 0.5f;
    m.nz = (p.nz + q.nz) * 0.5f;
    m.x = (p.x + q.x) * 0.5f;
    m.y = (p.y + q.y) * 0.5f;
    m.z = (p.z + q.z) * 0.5f;
    return m;
  };
  const MeshVertex ab = midpoint(a, b);
  const MeshVertex bc = midpoint(b, c);
  const MeshVertex ca = midpoint(c, a);
  subdivideTriangle(a, ab, ca, maxEdge, sink, context);
  subdivideTriangle(ab, bc, ca, maxEdge, sink, context);
  subdivideTriangle(ab, b, bc, maxEdge, sink, context);
  subdivideTriangle(ca, bc, c, maxEdge, sink, context);
}

void setupPinwheel() {
  buildSquareFanMesh(pinwheel.fan, 4);
  computeMeshNormals(pinwheel.fan);
  pinwheel.wedgeList = glGenLists(1);
  glNewList(pinwheel.wedgeList, GL_COMPILE);
  glBegin(GL_TRIANGLES);
  for (int i = 0; i < pinwheel.fan.triangleCount; ++i) {
    const MeshTriangle& wedge = pinwheel.fan.triangles[i];
    glColor4fv(kWedgeColours[i % 2]);
    emitSubdividedTriangle(pinwheel.fan.vertices[wedge.i0], pinwheel.fan.vertices[wedge.i1],
                           pinwheel.fan.vertices[wedge.i2], kMaxWedgeEdge);
  }
  glEnd();
  glEndList();
}

void renderPinwheel(std::uint32_t localMs) {
  const double t = static_cast<double>(localMs);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glDisable(GL_TEXTURE_2D);
  setPinwheelLight();
  setPinwheelCamera(t);
  placePinwheelLight(t);
  turnPinwheel(t);
  glCallList(pinwheel.wedgeList);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glPopAttrib();
  glEnable(GL_TEXTURE_2D);
}

void releasePinwheel() { releaseMesh(pinwheel.fan); }
