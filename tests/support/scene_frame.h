// Scenes drawn on their own in the headless context, for each scene's GL tests.
//
//   SceneFrame            one moment of a scene: drawn after the scene the show runs before
//                         it (whose GL state it inherits) and compared with the reference
//                         frame tests/reference/scene_<name>_<localMs>.png.
//   sceneFrameName        names a SceneReferenceFrame case <name>_<localMs>.
//   SceneTest             fixture: setUpScenes({ids}) opens the headless context and sets up
//                         the scenes given; false when one cannot run yet (an image not built
//                         in, or not in the scene table). Each is released after the test, so
//                         every test draws fresh meshes whatever other tests did.
//   startFrame()          what a scene finds from the second frame of the show on: the
//                         standing state, an identity modelview (no caption drawn before it
//                         here), a white colour and a black front specular; GL errors cleared.
//   SceneReferenceFrame   the test DrawsItsLetterboxAndMatchesTheReference, instantiated by
//                         each scene's GL test file with its own SceneFrame rows: no GL
//                         error, black bars above and below the letterbox, a picture that
//                         fills it, and the reference frame within 12 per channel on 99%.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

struct SceneFrame {
  int sceneId;
  const char* name;  // reference frames are scene_<name>_<localMs>.png
  std::uint32_t localMs;
  int previousId;            // the scene shown before it, whose GL state it inherits; 0 for none
  std::uint32_t previousMs;  // that scene's last local time before the cut
};

// How a case reads in the test output: the scene and its times rather than its bytes.
void PrintTo(const SceneFrame& frame, std::ostream* out);

std::string sceneFrameName(const testing::TestParamInfo<SceneFrame>& info);

class SceneTest : public testing::Test {
 protected:
  bool setUpScenes(std::initializer_list<int> sceneIds);
  void TearDown() override;
  std::vector<int> setUpIds;
};

void startFrame();

class SceneReferenceFrame : public SceneTest, public testing::WithParamInterface<SceneFrame> {};
