// The OpenGL 1.1 layer's display lists as records: the triangles compiled into a list (their
// vertices kept together, for one vertex buffer) and, in the order given, the draws and the
// current-attribute calls (glColor, glNormal, glTexCoord) that replaying the list makes
// again. No GL needed: the layer uploads the vertices and plays the commands back.
//
//   recordTriangles(list, vertices, count)  a draw of count vertices (whole triangles); the
//                                           attributes the list has not given by then are
//                                           marked to come from the current values when
//                                           the list is called.
//   recordAttribute(list, kind, values)     a current-attribute call (4 values; a normal 3,
//                                           texture coordinates 2, the rest ignored).
//   replayList(list, player)                the commands in order: player.draw(list, command)
//                                           for each draw (first counted in list.vertices),
//                                           player.attribute(kind, values) for the rest.
#pragma once

#include <vector>

#include "gl11/device.h"

enum class ListAttribute { kColour, kNormal, kTexCoord };

struct ListCommand {
  bool draw;  // a draw, else an attribute call
  ListAttribute attribute;
  int first, count;                                    // a draw's vertices
  bool inheritColour, inheritNormal, inheritTexCoord;  // a draw's attributes not in the list
  float values[4];                                     // an attribute's values
};

struct DisplayList {
  std::vector<DeviceVertex> vertices;
  std::vector<ListCommand> commands;
  unsigned buffer = 0;  // the vertices' buffer on the GL, once compiled
  bool gaveColour = false, gaveNormal = false, gaveTexCoord = false;  // recorded so far
};

struct ListPlayer {
  void (*draw)(const DisplayList& list, const ListCommand& command);
  void (*attribute)(ListAttribute kind, const float* values);
};

void recordTriangles(DisplayList& list, const DeviceVertex* vertices, int count);
void recordAttribute(DisplayList& list, ListAttribute kind, const float values[4]);
void replayList(const DisplayList& list, const ListPlayer& player);
