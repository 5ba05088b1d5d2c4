// The scene table: scene id -> its three steps.
#include "scenes/scenes.h"

// Each scene's three steps, defined in its own file under scenes/, declared here in the
// block of its id.
// 1:
void setupPinwheel();
void renderPinwheel(uint32_t localMs);
void releasePinwheel();

// 2:
void setupSphereRoom();
void renderSphereRoom(uint32_t localMs);
void releaseSphereRoom();

// 3:
void setupRipplingSheet();
void renderRipplingSheet(uint32_t localMs);
void releaseRipplingSheet();

// 4:
void setupCarvedCube();
void renderCarvedCube(uint32_t localMs);
void releaseCarvedCube();

// 5:
void setupFeedbackCubeRoom();
void renderFeedbackCubeRoom(uint32_t localMs);
void releaseFeedbackCubeRoom();

// 6:
void setupChequerSheet();
void renderChequerSheet(uint32_t localMs);
void releaseChequerSheet();

// 7:
void setupBallColumnRoom();
void renderBallColumnRoom(uint32_t localMs);
void releaseBallColumnRoom();

// 8:
void setupTunnelHelix();
void renderTunnelHelix(uint32_t localMs);
void releaseTunnelHelix();

// 9:
void setupGlowingKnot();
void renderGlowingKnot(uint32_t localMs);
void releaseGlowingKnot();

namespace {

// Row n is scene id n, each row under its own comment; a row of null steps is a scene
// not in the show.
const SceneSteps sceneTable[10] = {
    // 0: no scene, the director clears instead
    {nullptr, nullptr, nullptr},
    // 1: lit pinwheel
    {setupPinwheel, renderPinwheel, releasePinwheel},
    // 2: wobbling sphere room
    {setupSphereRoom, renderSphereRoom, releaseSphereRoom},
    // 3: rippling sheet
    {setupRipplingSheet, renderRipplingSheet, releaseRipplingSheet},
    // 4: carved cube
    {setupCarvedCube, renderCarvedCube, releaseCarvedCube},
    // 5: feedback cube room
    {setupFeedbackCubeRoom, renderFeedbackCubeRoom, releaseFeedbackCubeRoom},
    // 6: embossed chequer sheet
    {setupChequerSheet, renderChequerSheet, releaseChequerSheet},
    // 7: ball column room
    {setupBallColumnRoom, renderBallColumnRoom, releaseBallColumnRoom},
    // 8: tunnel helix
    {setupTunnelHelix, renderTunnelHelix, releaseTunnelHelix},
    // 9: knot before a glowing wall
    {setupGlowingKnot, renderGlowingKnot, releaseGlowingKnot},
};

}  // namespace

const SceneSteps* findScene(int sceneId) {
  if (sceneId < 1 || sceneId > 9 || sceneTable[sceneId].render == nullptr) return nullptr;
  return &sceneTable[sceneId];
}
