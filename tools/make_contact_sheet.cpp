// Renders the show offline once at 60 frames a second and tiles the frames on screen at a
// fixed list of moments, at half size, into one PNG: a contact sheet of every scene and
// caption. Usage: make_contact_sheet OUT.png
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "director/director.h"
#include "director/frame_clock.h"
#include "director/show_lifecycle.h"
#include "offline/png_file.h"
#include "platform/display.h"
#include "platform/framebuffer.h"

namespace {

// Demo times of the tiles, in reading order (ms).
const uint32_t moments[] = {
    5000,    // lit pinwheel, title
    9000,    // lit pinwheel, second caption
    18000,   // carved cube
    25000,   // carved cube
    30000,   // break
    35000,   // wobbling sphere room
    50000,   // rippling sheet
    70000,   // feedback cube room
    75000,   // feedback cube room, credits
    88000,   // embossed chequer sheet
    100000,  // knot before a glowing wall, greetings
    105000,  // knot before a glowing wall
    120000,  // tunnel helix
    135000,  // ball column room
    149100,  // ball column room, last cuts
    152500,  // closing words
};
constexpr int kMomentCount = sizeof moments / sizeof moments[0];
constexpr int kColumns = 4;
constexpr int kTileWidth = kShowWidth / 2, kTileHeight = kShowHeight / 2;

// Halves the frame (2 x 2 box filter) into its tile of the sheet. Both are bottom row first.
void placeTile(const std::vector<unsigned char>& frame, int tile, int sheetWidth, int sheetHeight,
               std::vector<unsigned char>& sheet) {
  const int column = tile % kColumns, row = tile / kColumns;
  const int left = column * kTileWidth;
  const int bottom = sheetHeight - (row + 1) * kTileHeight;
  for (int y = 0; y < kTileHeight; ++y)
    for (int x = 0; x < kTileWidth; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            sum += frame[((2 * y + dy) * kShowWidth + 2 * x + dx) * 4 + c];
        sheet[((bottom + y) * sheetWidth + left + x) * 4 + c] = (unsigned char)(sum / 4);
      }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_contact_sheet OUT.png\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  DisplayOptions display;
  display.offline = true;
  display.messageBoxes = false;
  if (!openShowDisplay(display)) {
    std::fprintf(stderr, "make_contact_sheet: no GL context\n");
    return 1;
  }
  initOfflineShow();

  const int rows = (kMomentCount + kColumns - 1) / kColumns;
  const int sheetWidth = kColumns * kTileWidth, sheetHeight = rows * kTileHeight;
  std::vector<unsigned char> sheet(size_t(sheetWidth) * sheetHeight * 4, 0);
  std::vector<unsigned char> frame(size_t(kShowWidth) * kShowHeight * 4);
  int next = 0;
  for (uint64_t n = 0; !showFinished() && next < kMomentCount; ++n) {
    renderOfflineFrame(n, 60);
    // The frame on screen at a moment is the last one drawn at or before it.
    while (next < kMomentCount && offlineFrameTime(n + 1, 60) > moments[next]) {
      readShowFramebuffer(frame.data());
      placeTile(frame, next, sheetWidth, sheetHeight, sheet);
      ++next;
    }
  }
  shutdownShow();
  closeShowDisplay();
  if (!writePngFile(argv[1], sheetWidth, sheetHeight, sheet.data())) {
    std::fprintf(stderr, "make_contact_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
