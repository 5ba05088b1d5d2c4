// The show's framebuffer: what stands for the show's back buffer on the current GL context,
// how its size and N are chosen (the rules display.h gives), how it is shown in the window
// and read back. Framebuffer objects are loaded from the driver at run time (OpenGL 3.0 and
// ARB_framebuffer_object under the core names, EXT_framebuffer_object and its blit under EXT
// names); without them, or with QUARTZMOTH_NO_FRAMEBUFFER_OBJECTS=1, the window's own back
// buffer stands in. The display (display.cpp) makes the window and the context and calls
// the functions up to glVersion; everything that reads the show's frame calls
// readShowFramebuffer.
//
//   createShowFramebuffer(setup, drawableWidth, drawableHeight)
//                             on a context just made current on a window whose drawable is
//                             that size in pixels: sets the show size (setShowSize), makes the
//                             framebuffer (RGBA8 and 24-bit depth renderbuffers; live with
//                             N 4 also one at half size to filter through) and binds it for
//                             drawing and reading. Without framebuffer objects it settles on
//                             the window's back buffer: the window's size at N 1, the window
//                             followed from then on (setup changed to say so), a line for
//                             setup.note when live asked otherwise, a failure offline unless
//                             800 x 600 at N 1 where offlineWindowBufferKept(). False on
//                             failure, with setup.failure saying why (display.h,
//                             displayFailure).
//   showFramebufferObjects()  whether the show draws into a framebuffer object on the context
//                             made last (else into the window's back buffer).
//   showSizeForWindow(width, height, samples)
//                             turns the window's drawable size in pixels into the show size
//                             that follows it at N samples: at least 1 x 1; with framebuffer
//                             objects on a software renderer (renderer_name.h: llvmpipe,
//                             softpipe, "GDI Generic", "Software", SwiftShader) shrunk in
//                             proportion, to even sizes, so that the picture is no taller than
//                             kSoftwareLiveHeight; and shrunk in proportion to at most
//                             kLargestSize and the driver's renderbuffer and viewport limits
//                             over N (presenting scales it up to the window).
//   largestWindow(width, height)
//                             the largest window drawable the show presents into: the
//                             driver's renderbuffer and viewport limits (the window's back
//                             buffer is drawn into); where that back buffer is the show's,
//                             also at most kLargestSize.
//   drawShowFrameInWindow(width, height)
//                             with framebuffer objects: clears the window's back buffer (its
//                             drawable that size) black and blits the show's framebuffer into
//                             it, filtered down N x N and scaled with its aspect kept, centred.
//                             Leaves the window's framebuffer bound for drawing and the
//                             viewport, clear colour and colour mask changed; the caller swaps,
//                             then calls bindShowFramebuffer().
//   bindShowFramebuffer()     binds the show's framebuffer again for drawing and reading.
//   glVersion()               the current context's GL_VERSION as major * 10 + minor (0 when
//                             it says none).
//   readShowFramebuffer(out)  the output: showOutputWidth() x showOutputHeight() RGBA pixels,
//                             bottom row first, each the mean of its N x N samples (rounded).
#pragma once

#include <string>

#include "platform/display_failure.h"

constexpr int kSoftwareLiveHeight = 1440;  // tallest live picture on a software renderer

// What the display and the framebuffer decide together, kept by the display for the process
// and handed to every createShowFramebuffer.
struct FramebufferSetup {
  bool offline = false;            // an offline run: nothing is presented, no blits needed
  bool followsWindow = false;      // live without --size: the show size is the window's
  bool samplesByRenderer = false;  // no N asked: the renderer's default
  DisplayFailure failure{1, kOpenGLFailed};  // why making it last failed
  std::string note;  // a line to say once the display is open, or empty
};

bool createShowFramebuffer(FramebufferSetup& setup, int drawableWidth, int drawableHeight);
bool showFramebufferObjects();
void showSizeForWindow(int& width, int& height, int samples);
void largestWindow(int& width, int& height);
void drawShowFrameInWindow(int width, int height);
void bindShowFramebuffer();
int glVersion();
void readShowFramebuffer(unsigned char* rgbaOut);
