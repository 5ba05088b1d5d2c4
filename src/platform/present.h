// Presenting: the show's frame shown in its live window, then swapped. The show draws into its
// framebuffer (framebuffer.h); presenting filters it down N x N into the window's back buffer,
// scaled with its aspect kept, black around it, opaque. Where the window's own back buffer is
// the show's, the frame is kept in memory instead, since a swap leaves a back buffer undefined.
//
//   presentShowFrame()        live, window shown: the framebuffer filtered down N x N and
//                             scaled to the window, aspect kept, black around it, opaque, then
//                             swaps; the viewport, scissor, clear colour and colour mask are
//                             left as it found them. In the window's back buffer: keeps a copy
//                             of the frame, makes alpha opaque, swaps. Offline or hidden: does
//                             nothing. A window larger than the driver draws into
//                             (largestWindow in framebuffer.h; another program may resize it
//                             so) is not drawn into: it is made as large as allowed again,
//                             and frames are presented once it is.
//   presentShowFrameAgain()   presents again the frame presented last (while paused, nothing
//                             new drawn), or after renewShowContext the frame drawn since; in
//                             the window's back buffer, whose content a swap leaves undefined,
//                             from the copy (glDrawPixels, every GL state put back).
//   presentInWindow(window)   for the display: the window frames are presented in from now on
//                             (a live window once it shows); nullptr for none (offline, hidden
//                             or closed), where presenting does nothing.
//   forgetPresentedFrame()    for the display: a fresh GL context, whose window's back buffer
//                             holds no frame presented yet.
//   showStatusLine(rgba, width, height)
//                             from now on presenting draws this picture (width x height RGBA,
//                             first row the top, alpha its coverage) once the show's frame is
//                             in the window's back buffer, never into the show's framebuffer or
//                             the frame kept for presenting again: at the window's bottom
//                             right, beside the picture where the window is wider than 4:3
//                             and the line fits there, else over the bottom bar's right end
//                             on a dark backing. Every GL state it sets is put back, so the
//                             next frame starts from what the show left. The pixels are
//                             copied.
//   hideStatusLine()          presenting draws no status line.
//   statusLinePlace(windowWidth, windowHeight, lineWidth)
//                             where showStatusLine puts a line in a window of that drawable
//                             size: its lower left corner in window pixels (y up), kept on the
//                             window when the line is wider than it, and whether
//                             it lies over the picture (the largest 4:3 rectangle, centred) and
//                             so gets the dark backing.
#pragma once

struct SDL_Window;

void presentShowFrame();
void presentShowFrameAgain();
void presentInWindow(SDL_Window* window);
void forgetPresentedFrame();

struct StatusLinePlace {
  int x, y;          // lower left corner, window pixels from the lower left
  bool overPicture;  // some of it lies over the picture: drawn on a dark backing
};

constexpr int kStatusLineMargin = 8;  // from the window's right and bottom edges, pixels

void showStatusLine(const unsigned char* rgba, int width, int height);
void hideStatusLine();
StatusLinePlace statusLinePlace(int windowWidth, int windowHeight, int lineWidth);
