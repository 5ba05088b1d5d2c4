// The show's messages on SDL2's event queue: key-downs, closing the window, quit and the
// fullscreen keys.
#include "platform/events.h"

#include <SDL.h>

#include <cstdint>

#include "platform/display.h"
#include "platform/stop_signals.h"

namespace {

// Escape's SDL key code is the show's own code for it, so a key-down passes its code on as is.
static_assert(SDLK_ESCAPE == kEscapeKey);
// So are the player's keys.
static_assert(kKeySpace == SDLK_SPACE && kKeyHome == SDLK_HOME && kKeyPageUp == SDLK_PAGEUP &&
              kKeyPageDown == SDLK_PAGEDOWN && kKeyRight == SDLK_RIGHT && kKeyLeft == SDLK_LEFT);

struct Messages {
  uint32_t lastKeyCode = 0;  // key code of the last key-down, kEscapeKey for Escape
};

Messages messages;

// The events that count as the frame's one message.
bool isShowMessage(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT;
}

// Quitting and closing the window, which count as Escape.
bool closesTheShow(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

bool endsTheShow(const SDL_Event& event) {
  return closesTheShow(event) ||
         (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

// How many waiting messages escapeWaiting looks through.
constexpr int kMessagesLookedAt = 256;

// Alt+Enter and F11: the player's fullscreen switch, never the show's key presses.
bool isFullscreenKey(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return true;
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return enter && (key.mod & KMOD_ALT) != 0;
}

bool isAltKey(const SDL_Keysym& key) { return key.sym == SDLK_LALT || key.sym == SDLK_RALT; }

}  // namespace

// Window events, the fullscreen keys and Alt are the player's business, not the show's
// messages: any number of them in front of the frame's one message is taken in one call, the
// fullscreen presses counted and switched once if their number is odd, so that a burst of
// switches (each of which queues more window events) never holds Escape back for frames.
void handleOneMessage() {
  SDL_Event event;
  int fullscreenPresses = 0;
  bool handled = false;
  while (!handled && SDL_PollEvent(&event)) {
    if (!isShowMessage(event)) continue;
    if (event.type == SDL_KEYDOWN && isFullscreenKey(event.key.keysym)) {
      if (event.key.repeat == 0) ++fullscreenPresses;  // a held key switches once
    } else if (event.type == SDL_KEYDOWN && isAltKey(event.key.keysym)) {
      // Alt on its own is the first half of Alt+Enter, a system key rather than a key-down
      // for the show.
    } else if (event.type == SDL_KEYDOWN && event.key.repeat != 0) {
      // A key held down counts once: its repeats are not the show's key-downs.
    } else if (event.type == SDL_KEYDOWN) {
      // Escape arrives as kEscapeKey; other keys keep their SDL key code, never kEscapeKey.
      messages.lastKeyCode = static_cast<uint32_t>(event.key.keysym.sym);
      handled = true;
    } else if (closesTheShow(event)) {
      messages.lastKeyCode = kEscapeKey;
      handled = true;
    }
  }
  if (fullscreenPresses % 2 == 1) toggleShowFullscreen();
  if (stopSignal() != 0)
    messages.lastKeyCode = kEscapeKey;  // a stop signal ends the show as a close
}

bool escapeWaiting() {
  SDL_PumpEvents();
  SDL_Event waiting[kMessagesLookedAt];
  const int count =
      SDL_PeepEvents(waiting, kMessagesLookedAt, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < count; ++i)
    if (endsTheShow(waiting[i])) messages.lastKeyCode = kEscapeKey;
  if (stopSignal() != 0) messages.lastKeyCode = kEscapeKey;
  return messages.lastKeyCode == kEscapeKey;
}

uint32_t lastKeyCode() { return messages.lastKeyCode; }
void setLastKeyCode(uint32_t code) { messages.lastKeyCode = code; }
