// Display lists as records: what is kept of the triangles and attribute calls compiled, which
// attributes a draw takes from the current values when called, and the order of replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl11/display_list.h"

namespace {

std::vector<std::string> played;

void playDraw(const DisplayList& list, const ListCommand& command) {
  std::string line =
      "draw " + std::to_string(command.first) + "+" + std::to_string(command.count) + " inherits";
  if (command.inheritColour) line += " colour";
  if (command.inheritNormal) line += " normal";
  if (command.inheritTexCoord) line += " texcoord";
  line += " x0 " + std::to_string(int(list.vertices[command.first].position[0]));
  played.push_back(line);
}

void playAttribute(ListAttribute kind, const float* values) {
  const char* names[] = {"colour", "normal", "texcoord"};
  played.push_back(std::string(names[int(kind)]) + " " + std::to_string(int(values[0])));
}

std::vector<DeviceVertex> triangle(float x) {
  return std::vector<DeviceVertex>(3, DeviceVertex{{x, 0, 0, 1}, {}, {}, {}});
}

}  // namespace

TEST(DisplayList, ReplaysDrawsAndAttributesInTheOrderRecorded) {
  DisplayList list;
  const float red[4] = {1, 0, 0, 1}, up[4] = {2, 0, 0, 0}, st[4] = {3, 0, 0, 1};
  recordTriangles(list, triangle(10).data(), 3);
  recordAttribute(list, ListAttribute::kColour, red);
  const std::vector<DeviceVertex> two = [] {
    std::vector<DeviceVertex> v = triangle(20);
    const std::vector<DeviceVertex> more = triangle(30);
    v.insert(v.end(), more.begin(), more.end());
    return v;
  }();
  recordTriangles(list, two.data(), 6);
  recordAttribute(list, ListAttribute::kNormal, up);
  recordAttribute(list, ListAttribute::kTexCoord, st);
  recordTriangles(list, triangle(40).data(), 3);
  recordTriangles(list, nullptr, 0);  // nothing drawn: nothing kept

  ASSERT_EQ(list.vertices.size(), 12u);  // the draws' vertices together, for one buffer
  EXPECT_EQ(list.vertices[3].position[0], 20);
  EXPECT_EQ(list.vertices[9].position[0], 40);
  played.clear();
  replayList(list, ListPlayer{playDraw, playAttribute});
  const std::vector<std::string> expected = {
      "draw 0+3 inherits colour normal texcoord x0 10",  // nothing given yet
      "colour 1",
      "draw 3+6 inherits normal texcoord x0 20",
      "normal 2",
      "texcoord 3",
      "draw 9+3 inherits x0 40",
  };
  EXPECT_EQ(played, expected);
  played.clear();
  replayList(list, ListPlayer{playDraw, playAttribute});  // a list plays the same every call
  EXPECT_EQ(played, expected);
}

TEST(DisplayList, AnEmptyListPlaysNothing) {
  DisplayList list;
  played.clear();
  replayList(list, ListPlayer{playDraw, playAttribute});
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(list.vertices.empty());
}
