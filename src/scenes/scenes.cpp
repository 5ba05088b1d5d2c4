// The scene table: scene id -> its three steps.
#include "scenes/scenes.h"

#include "scenes/ball_column_room.h"
#include "scenes/carved_cube.h"
#include "scenes/chequer_sheet.h"
#include "scenes/feedback_cube_room.h"
#include "scenes/glowing_knot.h"
#include "scenes/pinwheel.h"
#include "scenes/rippling_sheet.h"
#include "scenes/sphere_room.h"
#include "scenes/tunnel_helix.h"

namespace {

// Row n is the scene whose SceneId is n, each row under its own comment; a row of null steps
// is a scene not in the show. Only the ball column room carries pixels from frame to frame.
const SceneSteps sceneTable[kGlowingKnot + 1] = {
    // kNoScene: the director clears instead
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // kPinwheel: lit pinwheel
    {setupPinwheel, renderPinwheel, releasePinwheel, nullptr, nullptr, nullptr},
    // kSphereRoom: wobbling sphere room
    {setupSphereRoom, renderSphereRoom, releaseSphereRoom, nullptr, nullptr, nullptr},
    // kRipplingSheet: rippling sheet
    {setupRipplingSheet, renderRipplingSheet, releaseRipplingSheet, nullptr, nullptr, nullptr},
    // kCarvedCube: carved cube
    {setupCarvedCube, renderCarvedCube, releaseCarvedCube, nullptr, nullptr, nullptr},
    // kFeedbackCubeRoom: feedback cube room
    {setupFeedbackCubeRoom, renderFeedbackCubeRoom, releaseFeedbackCubeRoom, nullptr, nullptr,
     nullptr},
    // kChequerSheet: embossed chequer sheet
    {setupChequerSheet, renderChequerSheet, releaseChequerSheet, nullptr, nullptr, nullptr},
    // kBallColumnRoom: ball column room
    {setupBallColumnRoom, renderBallColumnRoom, releaseBallColumnRoom, ballColumnRoomGhost,
     carryBallColumnRoom, renderBallColumnRoomCarrying},
    // kTunnelHelix: tunnel helix
    {setupTunnelHelix, renderTunnelHelix, releaseTunnelHelix, nullptr, nullptr, nullptr},
    // kGlowingKnot: knot before a glowing wall
    {setupGlowingKnot, renderGlowingKnot, releaseGlowingKnot, nullptr, nullptr, nullptr},
};

}  // namespace

const SceneSteps* findScene(int sceneId) {
  if (sceneId < kPinwheel || sceneId > kGlowingKnot || sceneTable[sceneId].render == nullptr)
    return nullptr;
  return &sceneTable[sceneId];
}
