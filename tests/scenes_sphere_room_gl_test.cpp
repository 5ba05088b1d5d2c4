// The sphere room drawn in the headless context: its first frames against their references.
#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "support/scene_frame.h"

namespace {

// Local times inside the sphere room's first showing, after the carved cube the show runs
// before it.
const SceneFrame kFrames[] = {
    {kSphereRoom, "sphere_room", 41290, kCarvedCube, 40440},
    {kSphereRoom, "sphere_room", 50000, kCarvedCube, 40440},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(SphereRoom, SceneReferenceFrame, testing::ValuesIn(kFrames),
                         sceneFrameName);
