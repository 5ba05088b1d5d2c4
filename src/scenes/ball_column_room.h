// Ball column room: its steps, and the pure placement arithmetic of the scene apart from its
// GL drawing.
//
//   setupBallColumnRoom(), renderBallColumnRoom(localMs), releaseBallColumnRoom()
//                       the scene's three steps (scenes.h).
//   ballColumnRoomGhost(), carryBallColumnRoom(localMs, texture),
//   renderBallColumnRoomCarrying(localMs, steps, count)
//                       its carried pixels (scenes.h): the ghost texture, the ghost pass
//                       alone on any texture of the ghost texture's size, and the frame with
//                       its ghost passes at the given local times.
//   roomCamera(t)       the eye and the point looked at for local time t (ms), both on slow
//                       independent sines (0.02 .. 0.06 degrees a millisecond); the eye stays
//                       within x -2.3 .. 5.7, y -3.6 .. 3.6, z -5.4 .. 6.0, inside the ghost
//                       box (+-7.9 along x and z, +-5.925 along y).
//   columnBall(ball, t) where ball -4 .. 3 (bottom to top) of the column sits before the
//                       column turns: a wave travelling up the column sideways (0.65 radians
//                       a ball, 0.003 radians a millisecond), one unit apart from -3.5 to 3.5
//                       in height, and the ball's scale (0.15 at the bottom, 1.05 the fifth).
#pragma once
#include <cstdint>

#include "gfx/camera.h"

struct ColumnBall {
  Vector3 offset;  // translation before the ball's scale, in room units
  double scale;    // uniform scale of the 0.6-radius ball
};

constexpr int kColumnFirstBall = -4;  // balls -4 .. 3, bottom to top
constexpr int kColumnLastBall = 3;

Camera roomCamera(double t);
ColumnBall columnBall(int ball, double t);

void setupBallColumnRoom();
void renderBallColumnRoom(uint32_t localMs);
void releaseBallColumnRoom();
unsigned int ballColumnRoomGhost();
void carryBallColumnRoom(uint32_t localMs, unsigned int texture);
void renderBallColumnRoomCarrying(uint32_t localMs, const uint32_t* steps, int count);
