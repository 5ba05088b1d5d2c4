// GL state that earlier scenes leave behind, for tests of scenes that show it.
//
//   leaveStateOfKnotAndCarvedCube()  what the knot scene and the carved cube leave: front and
//                                    back specular colours and shininess, light 0's specular,
//                                    the enables after the knot, white colour, the letterbox.
#pragma once

void leaveStateOfKnotAndCarvedCube();
