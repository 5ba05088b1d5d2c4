/*
 * Turns key presses and the clock into one line of text and hands its pixels to present.h. The
 * frame loop calls refreshStatusLine before it presents and noteStatusKeys after the keys are
 * obeyed, so a key's line first appears with the next frame presented. Both work on the one status
 * record, which also remembers the text last handed over. resetStatusLine must come first, as it
 * starts the frame rate's count.
 */
#include "shell/status_line.h"

#include "show_gl.h"

#include <chrono>
#include <cstdio>

#include "director/timeline.h"
#include "gfx/text.h"
#include "platform/events.h"
#include "platform/present.h"
#include "platform/show_size.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Shown { None, Time, Volume };

struct StatusLine {
  Shown shown = Shown::None;    // the time or volume line
  Clock::time_point since;      // when it was asked for
  bool info = false;            // the information line, until I again
  Clock::time_point rateStart;  // the frame rate's count began
  int rateFrames = 0;           // frames presented since
  double fps = 0;               // the last second's rate
  std::string drawn;            // the text handed to present.h; "" for none
};
StatusLine status;

// "M:SS" of whole seconds.
std::string minutesAndSeconds(uint32_t seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
  return text;
}

// How far drawText's pen moves for text at scale 1.
int textAdvance(const std::string& text) {
  int pen = 0;
  for (char c : text) {
    const int index = glyphIndex(c);
    // The space is tested before the index, so it gets its own advance; a character without a
    // glyph takes no width.
    pen += c == ' '    ? kSpaceAdvance
           : index < 0 ? 0
                       : glyphColumns(index).last - glyphColumns(index).first + 1;
  }
  return pen;
}

// The line drawn in the show's lettering at scale 1 as RGBA, first row the top, into
// present.h.
void presentText(const std::string& text) {
  // Unchanged text costs no new drawing: the line is rasterised only when its wording changes.
  if (text == status.drawn) return;
  status.drawn = text;
  if (text.empty()) {
    hideStatusLine();
    return;
  }
  const int width = textAdvance(text) + 4;  // the first box's two columns, the last's one
  std::vector<std::uint32_t> pixels(size_t(width) * kFontStripHeight, 0);
  drawText(text.c_str(), pixels.data(), width, kFontStripHeight, 2, 0, false, 1);
  std::vector<unsigned char> rgba(pixels.size() * 4);
  // Shifting takes the low byte first whatever the machine's byte order: 0x44332211 becomes 11,
  // 22, 33, 44.
  for (size_t i = 0; i < pixels.size(); ++i)
    for (int c = 0; c < 4; ++c) rgba[i * 4 + c] = (unsigned char)(pixels[i] >> (8 * c));
  showStatusLine(rgba.data(), width, kFontStripHeight);
}

}  // namespace

std::string statusTimeText(uint32_t ms, bool paused) {
  char tenth[8];
  // 83456 ms gives 834 tenths, so ".4", after "1:23" from 83 whole seconds.
  std::snprintf(tenth, sizeof tenth, ".%u", ms / 100 % 10);
  return minutesAndSeconds(ms / 1000) + tenth + " / " +
         minutesAndSeconds(kShowEndAfterMs / 1000) + (paused ? " | |" : "");
}

std::string statusVolumeText(const Volume& volume) {
  return volume.muted ? "muted" : "volume " + std::to_string(volume.percent) + " %";
}

std::string statusInfoText(double fps, int width, int height, int samples, const char* renderer) {
  char head[64];
  std::snprintf(head, sizeof head, "%.1f fps %d*%d *%d ", fps, width, height, samples);
  std::string text = head;
  for (const char* c = renderer; c != nullptr && *c != '\0'; ++c) {
    const char lower = (*c >= 'A' && *c <= 'Z') ? char(*c - 'A' + 'a') : *c;
    const char shown = glyphIndex(lower) >= 0 ? lower : ' ';
    // The head ends in a space, so back() has a character to look at and spaces leading the
    // renderer's name are dropped too.
    if (shown != ' ' || text.back() != ' ') text += shown;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void noteStatusKeys(const LiveAction& action, const std::vector<uint32_t>& keys) {
  const Clock::time_point now = Clock::now();
  if (action.seek || action.pauseChanged) {
    status.shown = Shown::Time;
    status.since = now;
  }
  // Tested after the seek and pause, so the volume line wins when one turn brings both.
  if (action.volumeChanged) {
    status.shown = Shown::Volume;
    status.since = now;
  }
  // Each press toggles, so two in one turn cancel out.
  for (uint32_t key : keys)
    if (key == kKeyI) status.info = !status.info;
}

void refreshStatusLine(uint32_t ms) {
  const Clock::time_point now = Clock::now();
  ++status.rateFrames;
  const double seconds = std::chrono::duration<double>(now - status.rateStart).count();
  // The rate is renewed about once a second: 60 frames in 1.005 s give 59.7. Until the first
  // renewal it reads 0.0.
  if (seconds >= 1) {
    status.fps = status.rateFrames / seconds;
    status.rateFrames = 0;
    status.rateStart = now;
  }
  const bool recent =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - status.since).count() <
      kStatusShownMs;
  std::string text;
  if (status.info) {
    text = statusInfoText(status.fps, showOutputWidth(), showOutputHeight(), showSamples(),
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  } else if (recent && status.shown == Shown::Time) {
    text = statusTimeText(ms, livePaused());
  } else if (recent && status.shown == Shown::Volume) {
    text = statusVolumeText(liveVolume());
  }
  presentText(text);
}

void resetStatusLine() {
  status = StatusLine{};
  status.rateStart = Clock::now();
  // Called directly, since presentText would return early on an empty text: drawn has just been
  // cleared.
  hideStatusLine();
}
