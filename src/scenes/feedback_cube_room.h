// The feedback cube room: its steps, the wall colours and the order of its room passes.
//
//   setupFeedbackCubeRoom(), renderFeedbackCubeRoom(localMs), releaseFeedbackCubeRoom()
//                                    the scene's three steps (scenes.h).
//   recolourWallPixel(pixel, carry)  the wall texture's colour for one blue-tiles pixel (bytes
//                                    R, G, B, A in memory): the colour negative with its hue
//                                    turned by +6 degrees, saturation raised by 0.05 and
//                                    value lowered by 30 (0..255 scale); alpha 0. Light blue
//                                    tiles come out dark brown, dark blue ones tan, the
//                                    near-black lines pale pinkish grey. carry holds the last
//                                    colour computed: a grey pixel (undefined hue) gets the
//                                    previous pixel's colour again. Hues below 6 wrap round,
//                                    saturation stops at 1 and value at 0.
//   roomPassSchedule(count)          the frame's room passes in drawing order (count set to
//                                    their number): the feedback texture is rewritten from
//                                    the corner after some, the cube shows it in others.
#pragma once
#include <cstdint>

#include "gfx/image_texture.h"

std::uint32_t recolourWallPixel(std::uint32_t pixel, CarriedColour& carry);

struct RoomPass {
  bool fullView;   // false: the 128 x 128 corner; true: clear, then the letterboxed view
  bool drawCube;   // the cube, wearing the feedback texture, is drawn after the room
  bool copyAfter;  // the corner is copied into the feedback texture afterwards
};

const RoomPass* roomPassSchedule(int& count);

void setupFeedbackCubeRoom();
void renderFeedbackCubeRoom(uint32_t localMs);
void releaseFeedbackCubeRoom();
