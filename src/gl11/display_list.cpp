// Display lists recorded and played back.
#include "gl11/display_list.h"

void recordTriangles(DisplayList& list, const DeviceVertex* vertices, int count) {
  if (count <= 0) return;
  // The first index is read before the insert below moves the end: with 6 vertices already kept, a
  // draw of 3 gets first 6 and count 3. An inherit mark is set only while no call of its kind has
  // been recorded.
  ListCommand command{true,
                      ListAttribute::kColour,
                      int(list.vertices.size()),
                      count,
                      !list.gaveColour,
                      !list.gaveNormal,
                      !list.gaveTexCoord,
                      {}};
  list.vertices.insert(list.vertices.end(), vertices, vertices + count);
  list.commands.push_back(command);
}

void recordAttribute(DisplayList& list, ListAttribute kind, const float values[4]) {
  list.commands.push_back(
      {false, kind, 0, 0, false, false, false, {values[0], values[1], values[2], values[3]}});
  // Draws recorded earlier keep their inherit marks; from here on, draws use the values in their
  // own vertices.
  if (kind == ListAttribute::kColour) list.gaveColour = true;
  if (kind == ListAttribute::kNormal) list.gaveNormal = true;
  if (kind == ListAttribute::kTexCoord) list.gaveTexCoord = true;
}

void replayList(const DisplayList& list, const ListPlayer& player) {
  for (const ListCommand& command : list.commands) {
    if (command.draw) player.draw(list, command);
    else player.attribute(command.attribute, command.values);
  }
}
