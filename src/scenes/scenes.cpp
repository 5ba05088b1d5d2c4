// The scene table: scene id -> its three steps.
#include "scenes/scenes.h"

// Each scene's three steps, defined in its own file under scenes/, declared here in the
// block of its id.
// 1:

// 2:

// 3:

// 4:

// 5:
void setupFeedbackCubeRoom();
void renderFeedbackCubeRoom(uint32_t localMs);
void releaseFeedbackCubeRoom();

// 6:
void setupChequerSheet();
void renderChequerSheet(uint32_t localMs);
void releaseChequerSheet();

// 7:

// 8:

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
    {nullptr, nullptr, nullptr},
    // 2: wobbling sphere room
    {nullptr, nullptr, nullptr},
    // 3: rippling sheet
    {nullptr, nullptr, nullptr},
    // 4: carved cube
    {nullptr, nullptr, nullptr},
    // 5: feedback cube room
    {setupFeedbackCubeRoom, renderFeedbackCubeRoom, releaseFeedbackCubeRoom},
    // 6: embossed chequer sheet
    {setupChequerSheet, renderChequerSheet, releaseChequerSheet},
    // 7: ball column room
    {nullptr, nullptr, nullptr},
    // 8: tunnel helix
    {nullptr, nullptr, nullptr},
    // 9: knot before a glowing wall
    {setupGlowingKnot, renderGlowingKnot, releaseGlowingKnot},
};

}  // namespace

const SceneSteps* findScene(int sceneId) {
  if (sceneId < 1 || sceneId > 9 || sceneTable[sceneId].render == nullptr) return nullptr;
  return &sceneTable[sceneId];
}
