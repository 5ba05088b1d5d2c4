// Meshes drawn in the headless context, from arrays and from a display list.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "gfx/mesh.h"
#include "support/toolkit_gl.h"

TEST_F(ToolkitGL, MeshDrawnFromArraysAndFromDisplayListCoversTheViewport) {
  Mesh plane{};
  buildPlaneMesh(plane, 3, 3, 2.0f, 2.0f, 1.0f, 1.0f);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_CULL_FACE);  // counter-clockwise triangles face the viewer at +z
  glColor3f(0, 1, 0);
  drawMeshArrays(plane);
  for (int y : {0, 4, 7}) {
    for (int x : {0, 3, 7}) EXPECT_EQ(pixel(x, y), (Rgba{0, 255, 0, 255})) << x << ", " << y;
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);

  glClear(GL_COLOR_BUFFER_BIT);
  const GLuint list = compileMeshList(plane);
  EXPECT_TRUE(glIsList(list));
  EXPECT_EQ(pixel(3, 4), (Rgba{0, 0, 0, 0})) << "compiled without drawing";
  releaseMesh(plane);  // the list keeps its own copy
  glColor3f(0, 0, 1);
  glCallList(list);
  glDeleteLists(list, 1);
  for (int y : {0, 4, 7}) {
    for (int x : {0, 3, 7}) EXPECT_EQ(pixel(x, y), (Rgba{0, 0, 255, 255})) << x << ", " << y;
  }
}
