// The scene table: scene id -> its three steps.
#include "scenes/scenes.h"

// Each scene's three steps, defined in its own file under scenes/, declared here in the
// block of its id.
// kPinwheel:
void setupPinwheel();
void renderPinwheel(uint32_t localMs);
void releasePinwheel();

// kSphereRoom:
void setupSphereRoom();
void renderSphereRoom(uint32_t localMs);
void releaseSphereRoom();

// kRipplingSheet:
void setupRipplingSheet();
void renderRipplingSheet(uint32_t localMs);
void releaseRipplingSheet();

// kCarvedCube:
void setupCarvedCube();
void renderCarvedCube(uint32_t localMs);
void releaseCarvedCube();

// kFeedbackCubeRoom:
void setupFeedbackCubeRoom();
void renderFeedbackCubeRoom(uint32_t localMs);
void releaseFeedbackCubeRoom();

// kChequerSheet:
void setupChequerSheet();
void renderChequerSheet(uint32_t localMs);
void releaseChequerSheet();

// kBallColumnRoom:
void setupBallColumnRoom();
void renderBallColumnRoom(uint32_t localMs);
void releaseBallColumnRoom();

// kTunnelHelix:
void setupTunnelHelix();
void renderTunnelHelix(uint32_t localMs);
void releaseTunnelHelix();

// kGlowingKnot:
void setupGlowingKnot();
void renderGlowingKnot(uint32_t localMs);
void releaseGlowingKnot();

namespace {

// Row n is the scene whose SceneId is n, each row under its own comment; a row of null steps
// is a scene not in the show.
const SceneSteps sceneTable[kGlowingKnot + 1] = {
    // kNoScene: the director clears instead
    {nullptr, nullptr, nullptr},
    // kPinwheel: lit pinwheel
    {setupPinwheel, renderPinwheel, releasePinwheel},
    // kSphereRoom: wobbling sphere room
    {setupSphereRoom, renderSphereRoom, releaseSphereRoom},
    // kRipplingSheet: rippling sheet
    {setupRipplingSheet, renderRipplingSheet, releaseRipplingSheet},
    // kCarvedCube: carved cube
    {setupCarvedCube, renderCarvedCube, releaseCarvedCube},
    // kFeedbackCubeRoom: feedback cube room
    {setupFeedbackCubeRoom, renderFeedbackCubeRoom, releaseFeedbackCubeRoom},
    // kChequerSheet: embossed chequer sheet
    {setupChequerSheet, renderChequerSheet, releaseChequerSheet},
    // kBallColumnRoom: ball column room
    {setupBallColumnRoom, renderBallColumnRoom, releaseBallColumnRoom},
    // kTunnelHelix: tunnel helix
    {setupTunnelHelix, renderTunnelHelix, releaseTunnelHelix},
    // kGlowingKnot: knot before a glowing wall
    {setupGlowingKnot, renderGlowingKnot, releaseGlowingKnot},
};

}  // namespace

const SceneSteps* findScene(int sceneId) {
  if (sceneId < kPinwheel || sceneId > kGlowingKnot || sceneTable[sceneId].render == nullptr)
    return nullptr;
  return &sceneTable[sceneId];
}
