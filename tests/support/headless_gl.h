// The headless GL context for tests: SDL's offscreen driver on Mesa's software renderer.
//
//   openHeadlessGL()        once per process: the offline display, its GL context, the show's
//                           800 x 600 framebuffer bound, and the standing GL state of
//                           setupGLState(). Later calls do nothing.
//   readPixelRGBA(x, y, out)  one pixel of the framebuffer, GL window coordinates (y up).
//   framebufferFingerprint()  a 64-bit hash (FNV-1a) of the whole output, all four channels:
//                           equal for frames equal byte for byte.
//   expectFrameMatchesReference(name, tolerance, maxBadShare)
//                           compares the framebuffer with tests/reference/<name>.png: a pixel
//                           is bad when a channel differs by more than tolerance; the test
//                           fails when the bad share exceeds maxBadShare (0..1). The actual
//                           frame is written to <build>/test-frames/<name>.png. With
//                           QUARTZMOTH_UPDATE_REFERENCES=1 it (re)writes the reference instead;
//                           with QUARTZMOTH_COMPARE_REFERENCES=0 it only writes the frame.
//   expectNoGLError()       fails the test on any pending GL error.
//   expectLetterboxViewport()  fails the test unless the viewport is the show's letterbox:
//                           x 0, y 94, 800 x 412.
//   pushKeyDown(key)        queues a key-down of the SDL key code key, as the window gets it.
#pragma once
#include <cstdint>

void openHeadlessGL();
void readPixelRGBA(int x, int y, unsigned char out[4]);
uint64_t framebufferFingerprint();
void expectFrameMatchesReference(const char* name, int tolerance, double maxBadShare);
void expectNoGLError();
void expectLetterboxViewport();
void pushKeyDown(int key);
