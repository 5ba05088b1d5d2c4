// The player's status line while the show plays: where the show is, how loud, and on asking
// how fast it draws, in the show's own lettering at the window's bottom right (present.h
// draws it after the show's frame, so no frame the show draws or inherits ever holds it).
//
//   statusTimeText(ms, paused)   "1:23.4 / 2:38": demo time to a tenth of a second, rounded
//                                down, and the show's length; paused, the pause mark
//                                ("| |") after it.
//   statusVolumeText(volume)     "volume 70 %", or "muted".
//   statusInfoText(fps, width, height, samples, renderer)
//                                "59.9 fps 800*600 *2 llvmpipe llvm 15.0.6 256 bits": the
//                                frame rate to a tenth, the drawing size, N and the GL
//                                renderer in lower case, each character the font lacks a
//                                space, runs of spaces one.
//   noteStatusKeys(action, keys) after the frame loop has obeyed the keys: a seek or a pause
//                                shows the time line, a volume key or M the volume line, each
//                                for kStatusShownMs; I shows the information line until I
//                                comes again.
//   refreshStatusLine(ms)        before each presenting: counts the frame for the frame rate
//                                and hands present.h the line due now (the information line
//                                first, then a time or volume line within its kStatusShownMs),
//                                or none; ms is the demo time shown.
//   resetStatusLine()            the start of a pass: no line shown, the information line off.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/live_controls.h"

constexpr uint32_t kStatusShownMs = 1500;  // how long a time or volume line stays, real ms

std::string statusTimeText(uint32_t ms, bool paused);
std::string statusVolumeText(const Volume& volume);
std::string statusInfoText(double fps, int width, int height, int samples, const char* renderer);
void noteStatusKeys(const LiveAction& action, const std::vector<uint32_t>& keys);
void refreshStatusLine(uint32_t ms);
void resetStatusLine();
