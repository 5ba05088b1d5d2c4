// Tunnel helix: its steps, the placement arithmetic of the scene and the helix's placing of
// its balls.
//
//   setupTunnelHelix(), renderTunnelHelix(localMs), releaseTunnelHelix()
//                            the scene's three steps (scenes.h).
//   tunnelCamera(t)          the eye and the point looked at for local time t (ms): the eye
//                            circles the tube's axis (y) at 2.2 .. 3.0, 30 degrees a second,
//                            and drifts between 14 below and 14 above the tube's middle.
//   helixBallOffset(ball)    where ball -32 .. 31 sits before the helix turns: radius 1.5
//                            around the axis, 0.65 radians and 0.8 up per ball.
//   helixTurns(t)            the helix turn about the axis and the two tumble angles of every
//                            ball, in degrees, rounded to single precision as glRotatef gets
//                            them.
//   drawHelix(t, drawBall)   for each ball -32 .. 31 in turn: loads the current matrix (the
//                            caller leaves GL_MODELVIEW current) with the helix turn about y,
//                            then the ball's offset, its tumbles about x and z and its
//                            flattening (0.45, 0.2, 0.45), and calls drawBall, which draws a
//                            unit sphere there (the scene's own calls the ball's list).
#pragma once
#include <cstdint>

#include "gfx/camera.h"

struct HelixTurns {
  float turnY;    // whole helix about the y axis, degrees
  float tumbleX;  // each ball about its own x axis, degrees
  float tumbleZ;  // each ball about its own z axis, degrees
};

constexpr int kHelixFirstBall = -32;  // balls -32 .. 31, bottom to top
constexpr int kHelixLastBall = 31;

Camera tunnelCamera(double t);
Vector3 helixBallOffset(int ball);
HelixTurns helixTurns(double t);
void drawHelix(double t, void (*drawBall)());

void setupTunnelHelix();
void renderTunnelHelix(uint32_t localMs);
void releaseTunnelHelix();
