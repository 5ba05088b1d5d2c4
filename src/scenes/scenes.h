// The scenes: each scene id 1..9 has three steps.
//
//   setup()          builds the scene's meshes, textures and display lists; called once at
//                    start-up, with the fixed GL state, the font image and the captions made.
//   render(localMs)  draws the whole frame's picture into the back buffer (it clears it
//                    itself), setting its own projection and modelview; a step that changes
//                    the viewport sets it back to the letterbox (useLetterboxViewport) before
//                    it returns.
//   release()        frees the scene's meshes; called once, after its last showing.
//
// A scene whose picture feeds on a texture kept from frame to frame (its carried pixels) has
// three more steps; all are nullptr for every other scene.
//   carriedTexture() that texture's name.
//   carry(localMs, texture)
//                    what render(localMs) writes into the carried texture, written into
//                    texture (of the same size) instead, reading texture where render reads
//                    the carried one; nothing else of the frame is drawn. It starts from the
//                    state every frame starts from and leaves the letterbox viewport, the
//                    back buffer's corner overwritten.
//   renderCarrying(localMs, steps, count)
//                    render(localMs) with the carried texture stepped count times first, at
//                    local times steps[0 .. count - 1] in that order, each step as carry
//                    draws it; count 0 shows the texture as it stands. render(localMs) is
//                    renderCarrying with the one step localMs.
//
//   findScene(id)    the steps of scene id 1..9; nullptr for any other id and for a scene
//                    whose steps are not in the table.
//
//   SceneId          each scene's id, the name the timeline, the scene table and the tests
//                    know it by; 0 is no scene.
#pragma once
#include <cstdint>

enum SceneId : int {
  kNoScene = 0,           // nothing drawn: the director clears the screen
  kPinwheel = 1,          // lit pinwheel
  kSphereRoom = 2,        // wobbling sphere room
  kRipplingSheet = 3,     // rippling sheet
  kCarvedCube = 4,        // carved cube
  kFeedbackCubeRoom = 5,  // feedback cube room
  kChequerSheet = 6,      // embossed chequer sheet
  kBallColumnRoom = 7,    // ball column room
  kTunnelHelix = 8,       // tunnel helix
  kGlowingKnot = 9,       // knot before a glowing wall
};

struct SceneSteps {
  void (*setup)();
  void (*render)(uint32_t localMs);
  void (*release)();
  unsigned int (*carriedTexture)();
  void (*carry)(uint32_t localMs, unsigned int texture);
  void (*renderCarrying)(uint32_t localMs, const uint32_t* steps, int count);
};

const SceneSteps* findScene(int sceneId);
