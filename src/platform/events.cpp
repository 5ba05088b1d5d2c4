// The show's messages on SDL2's event queue: key-downs, closing the window, quit and the
// fullscreen keys; every other kind of event kept off the queue.
#include "platform/events.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/stop_signals.h"

namespace {

// Escape's SDL key code is the show's own code for it, so a key-down passes its code on as is.
static_assert(SDLK_ESCAPE == kEscapeKey);
// So are the player's keys.
static_assert(kKeySpace == SDLK_SPACE && kKeyHome == SDLK_HOME && kKeyPageUp == SDLK_PAGEUP &&
              kKeyPageDown == SDLK_PAGEDOWN && kKeyRight == SDLK_RIGHT && kKeyLeft == SDLK_LEFT);

struct Messages {
  uint32_t lastKeyCode = 0;        // key code of the last key-down, kEscapeKey for Escape
  std::vector<SDL_Event> waiting;  // escapeWaiting's look at the queue, kept for its capacity
  void (*switchFullscreen)() = nullptr;  // the display's switch, once it has a window
  bool anyInputEnds = false;       // a screen saver: every key, click and real move is Escape
  bool pointerSeen = false;        // the pointer's first position is known
  int pointerX = 0, pointerY = 0;  // that position, window pixels
};

Messages messages;

// The events that count as the frame's one message.
bool isShowMessage(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT;
}

// The show reads key-downs, window events and quit; everything else (the mouse above all,
// which can post a thousand moves a second) is never queued, so it cannot stand between a
// key-down and the frame that handles it.
const SDL_EventType ignoredEvents[] = {
    SDL_KEYUP,
    SDL_TEXTEDITING,
    SDL_TEXTINPUT,
    SDL_TEXTEDITING_EXT,
    SDL_KEYMAPCHANGED,
    SDL_MOUSEMOTION,
    SDL_MOUSEBUTTONDOWN,
    SDL_MOUSEBUTTONUP,
    SDL_MOUSEWHEEL,
    SDL_FINGERDOWN,
    SDL_FINGERUP,
    SDL_FINGERMOTION,
    SDL_DOLLARGESTURE,
    SDL_DOLLARRECORD,
    SDL_MULTIGESTURE,
    SDL_CLIPBOARDUPDATE,
    SDL_DROPFILE,
    SDL_DROPTEXT,
    SDL_DROPBEGIN,
    SDL_DROPCOMPLETE,
    SDL_AUDIODEVICEADDED,
    SDL_AUDIODEVICEREMOVED,
    SDL_SENSORUPDATE,
    SDL_DISPLAYEVENT,
    SDL_LOCALECHANGED,
    SDL_RENDER_TARGETS_RESET,
    SDL_RENDER_DEVICE_RESET,
};

// Quitting and closing the window, which count as Escape.
bool closesTheShow(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// For a screen saver: a key, a click, or the pointer further than the slack from where it
// was first seen (a window appearing under the pointer reports it once without a move).
bool endsTheScreenSaver(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) return true;
  if (event.type != SDL_MOUSEMOTION) return false;
  if (!messages.pointerSeen) {
    messages.pointerSeen = true;
    messages.pointerX = event.motion.x - event.motion.xrel;
    messages.pointerY = event.motion.y - event.motion.yrel;
  }
  const int dx = event.motion.x - messages.pointerX, dy = event.motion.y - messages.pointerY;
  return dx * dx + dy * dy > kPointerSlackPixels * kPointerSlackPixels;
}

bool endsTheShow(const SDL_Event& event) {
  return closesTheShow(event) ||
         (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) ||
         (messages.anyInputEnds && endsTheScreenSaver(event));
}

// Alt+Enter and F11: the player's fullscreen switch, never the show's key presses.
bool isFullscreenKey(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return true;
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return enter && (key.mod & KMOD_ALT) != 0;
}

bool isAltKey(const SDL_Keysym& key) { return key.sym == SDLK_LALT || key.sym == SDLK_RALT; }

}  // namespace

void ignoreUnusedEvents() {
  for (SDL_EventType type : ignoredEvents) SDL_EventState(type, SDL_IGNORE);
}

void endShowOnAnyInput() {
  messages.anyInputEnds = true;
  SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
  SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE);
}

void useFullscreenSwitch(void (*switchFullscreen)()) {
  messages.switchFullscreen = switchFullscreen;
}

// Window events, the fullscreen keys and Alt are the player's business, not the show's keys:
// the fullscreen presses are counted and switched once if their number is odd, so that a
// burst of switches (each of which queues more window events) never holds Escape back. Only
// what is queued when the call starts is taken, so a flood of input cannot hold the frame.
void handleWaitingMessages(std::vector<uint32_t>& keys) {
  keys.clear();
  SDL_PumpEvents();
  SDL_Event event;
  int fullscreenPresses = 0;
  bool escape = false;
  int left = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (; left > 0 && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
       --left) {
    if (messages.anyInputEnds && endsTheShow(event)) {
      keys.push_back(kEscapeKey);
      escape = true;
      messages.lastKeyCode = kEscapeKey;
      continue;
    }
    if (!isShowMessage(event)) continue;
    uint32_t key = 0;
    if (event.type == SDL_KEYDOWN && isFullscreenKey(event.key.keysym)) {
      if (event.key.repeat == 0) ++fullscreenPresses;  // a held key switches once
      continue;
    }
    // Alt on its own is the first half of Alt+Enter, a system key rather than a key-down for
    // the show; a key held down counts once: its repeats are not the show's key-downs.
    if (event.type == SDL_KEYDOWN && (isAltKey(event.key.keysym) || event.key.repeat != 0))
      continue;
    if (event.type == SDL_KEYDOWN) {
      // Escape arrives as kEscapeKey; other keys keep their SDL key code, never kEscapeKey.
      key = static_cast<uint32_t>(event.key.keysym.sym);
    } else if (closesTheShow(event)) {
      key = kEscapeKey;
    } else {
      continue;
    }
    keys.push_back(key);
    escape = escape || key == kEscapeKey;
    messages.lastKeyCode = escape ? kEscapeKey : key;
  }
  if (fullscreenPresses % 2 == 1 && messages.switchFullscreen != nullptr)
    messages.switchFullscreen();
  if (stopSignal() != 0)
    messages.lastKeyCode = kEscapeKey;  // a stop signal ends the show as a close
}

// Looks through the whole queue: SDL keeps tens of thousands of events, and a flood of seek
// keys pressed during a seek must not hide the Escape behind it.
bool escapeWaiting() {
  SDL_PumpEvents();
  const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (count > 0) {
    messages.waiting.resize(size_t(count));
    const int seen = SDL_PeepEvents(messages.waiting.data(), count, SDL_PEEKEVENT, SDL_FIRSTEVENT,
                                    SDL_LASTEVENT);
    for (int i = 0; i < seen; ++i)
      if (endsTheShow(messages.waiting[size_t(i)])) messages.lastKeyCode = kEscapeKey;
  }
  if (stopSignal() != 0) messages.lastKeyCode = kEscapeKey;
  return messages.lastKeyCode == kEscapeKey;
}

uint32_t lastKeyCode() { return messages.lastKeyCode; }
void setLastKeyCode(uint32_t code) { messages.lastKeyCode = code; }
