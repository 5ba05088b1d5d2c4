// The show's messages in the headless window: key codes, Escape behind other input and
// behind a flood of keys, and the fullscreen keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/events.h"
#include "support/headless_gl.h"

namespace {

using Keys = std::vector<uint32_t>;

// Takes every waiting message, as the frame loop does after each frame; returns the keys.
Keys takeKeys() {
  Keys keys = {0xDEAD};  // whatever a list held before, the call replaces it
  handleWaitingMessages(keys);
  return keys;
}

// The three ways the show is asked to end: closing the window, quitting, Escape.
std::vector<SDL_Event> showEndings() {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  return {close, quit, escape};
}

void emptyQueue() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  setLastKeyCode(0);
}

TEST(PlatformMessages, EachKeyDownOverwritesTheCode) {
  openHeadlessGL();
  emptyQueue();
  pushKeyDown(SDLK_ESCAPE);
  EXPECT_EQ(takeKeys(), Keys{kEscapeKey});
  EXPECT_EQ(lastKeyCode(), kEscapeKey);
  pushKeyDown(SDLK_a);  // any later key overwrites the Escape
  EXPECT_EQ(takeKeys(), Keys{uint32_t(SDLK_a)});
  EXPECT_EQ(lastKeyCode(), static_cast<uint32_t>(SDLK_a));
  EXPECT_EQ(takeKeys(), Keys{});
  EXPECT_EQ(lastKeyCode(), static_cast<uint32_t>(SDLK_a)) << "no key: the code stays";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(takeKeys(), Keys{kEscapeKey});
  EXPECT_EQ(lastKeyCode(), kEscapeKey);  // closing the window ends the show as Escape does
  setLastKeyCode(0);
}

// Every key waiting is taken at once, in order; an Escape among them ends the show whatever
// comes after it.
TEST(PlatformMessages, AllWaitingKeysAreTakenInOrderAndEscapeWins) {
  openHeadlessGL();
  emptyQueue();
  for (SDL_Keycode key : {SDLK_RIGHT, SDLK_SPACE, SDLK_HOME}) pushKeyDown(key);
  EXPECT_EQ(takeKeys(), (Keys{kKeyRight, kKeySpace, kKeyHome}));
  EXPECT_EQ(lastKeyCode(), kKeyHome);
  for (SDL_Keycode key : {SDLK_LEFT, SDLK_ESCAPE, SDLK_PAGEUP}) pushKeyDown(key);
  EXPECT_EQ(takeKeys(), (Keys{kKeyLeft, kEscapeKey, kKeyPageUp}));
  EXPECT_EQ(lastKeyCode(), kEscapeKey);
  setLastKeyCode(0);
}

// Seeks look for a way out while they run; keys pressed meanwhile keep their turn.
TEST(PlatformMessages, EscapeWaitingTakesNoMessageAndHeldKeysCountOnce) {
  openHeadlessGL();
  emptyQueue();
  pushKeyDown(SDLK_RIGHT);
  pushKeyDown(SDLK_LEFT);
  EXPECT_FALSE(escapeWaiting());
  EXPECT_EQ(lastKeyCode(), 0u);
  SDL_Event held{};
  held.type = SDL_KEYDOWN;
  held.key.keysym.sym = SDLK_PAGEUP;
  held.key.repeat = 1;
  SDL_PushEvent(&held);
  EXPECT_EQ(takeKeys(), (Keys{kKeyRight, kKeyLeft})) << "the held key's repeat does not count";
  EXPECT_EQ(lastKeyCode(), kKeyLeft);

  // Escape, a close and quitting are seen wherever they wait, and stay waiting.
  for (SDL_Event way : showEndings()) {
    emptyQueue();
    pushKeyDown(SDLK_HOME);
    SDL_PushEvent(&way);
    EXPECT_TRUE(escapeWaiting());
    EXPECT_EQ(lastKeyCode(), kEscapeKey);
    EXPECT_EQ(takeKeys(), (Keys{kKeyHome, kEscapeKey})) << "the Home before it still comes first";
    EXPECT_EQ(lastKeyCode(), kEscapeKey);
  }
  EXPECT_TRUE(escapeWaiting()) << "once Escape, always waiting";
  setLastKeyCode(0);
}

// A flood of seek keys pressed during a seek does not hide the Escape, the close or the quit
// behind it, however long it is.
TEST(PlatformMessages, EscapeWaitingSeesAnEndBehindAFloodOfKeys) {
  openHeadlessGL();
  for (SDL_Event way : showEndings()) {
    emptyQueue();
    for (int i = 0; i < 5000; ++i) pushKeyDown(i % 2 == 0 ? SDLK_PAGEUP : SDLK_LEFT);
    EXPECT_FALSE(escapeWaiting());
    SDL_PushEvent(&way);
    EXPECT_TRUE(escapeWaiting());
    const Keys keys = takeKeys();
    EXPECT_EQ(keys.size(), 5001u);
    EXPECT_EQ(keys.back(), kEscapeKey);
  }
  setLastKeyCode(0);
}

void pushEvents(Uint32 type, int count) {
  SDL_Event event{};
  event.type = type;
  for (int i = 0; i < count; ++i) SDL_PushEvent(&event);
}

// Input the show does not use never reaches the frame loop: behind a thousand of its events,
// the Escape is the one key taken.
TEST(PlatformMessages, EscapeIsTheNextMessageBehindInputTheShowDoesNotUse) {
  openHeadlessGL();
  const Uint32 unused[] = {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                           SDL_MOUSEWHEEL,  SDL_KEYUP,           SDL_TEXTINPUT,
                           SDL_FINGERMOTION};
  for (Uint32 type : unused) {
    SCOPED_TRACE(type);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    setLastKeyCode(0);
    pushEvents(type, 1000);
    pushKeyDown(SDLK_ESCAPE);
    EXPECT_EQ(takeKeys(), Keys{kEscapeKey});
    EXPECT_EQ(lastKeyCode(), kEscapeKey);
  }
  setLastKeyCode(0);
}

SDL_Window* showWindow() { return SDL_GL_GetCurrentWindow(); }
bool isFullscreen() { return (SDL_GetWindowFlags(showWindow()) & SDL_WINDOW_FULLSCREEN) != 0; }

// A burst of fullscreen presses (F11, and Alt then Enter) and the window events they bring
// is taken at once: the Escape behind them is the one key taken, and the window switched
// once for an odd number of presses, not at all for an even one.
TEST(PlatformMessages, EscapeIsTheNextMessageBehindABurstOfFullscreenSwitches) {
  openHeadlessGL();
  for (int presses : {121, 120, 121}) {  // the window ends as it started
    SCOPED_TRACE(presses);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    setLastKeyCode(0);
    const bool before = isFullscreen();
    for (int i = 0; i < presses; ++i) {
      if (i % 2 == 0) {
        pushKeyDown(SDLK_F11);
      } else {
        pushKeyDown(SDLK_LALT);
        SDL_Event enter{};
        enter.type = SDL_KEYDOWN;
        enter.key.keysym.sym = SDLK_RETURN;
        enter.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&enter);
      }
      SDL_Event resized{};
      resized.type = SDL_WINDOWEVENT;
      resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
      SDL_PushEvent(&resized);
    }
    pushKeyDown(SDLK_ESCAPE);
    EXPECT_EQ(takeKeys(), Keys{kEscapeKey});
    EXPECT_EQ(lastKeyCode(), kEscapeKey);
    EXPECT_EQ(isFullscreen(), presses % 2 == 1 ? !before : before);
  }
  setLastKeyCode(0);
}

// Alt+Enter and F11 switch fullscreen and back; they are not the show's key presses, and a
// held key does not switch again.
TEST(PlatformMessages, AltEnterAndF11SwitchFullscreenWithoutTouchingTheKeyCode) {
  openHeadlessGL();
  struct Toggle {
    SDL_Keycode key;
    Uint16 mod;
  };
  const Toggle toggles[] = {{SDLK_F11, KMOD_NONE},
                            {SDLK_RETURN, KMOD_LALT},
                            {SDLK_KP_ENTER, KMOD_RALT}};
  for (const Toggle& toggle : toggles) {
    SCOPED_TRACE(toggle.key);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    setLastKeyCode(0);
    const bool before = isFullscreen();
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = toggle.key;
    event.key.keysym.mod = toggle.mod;
    SDL_PushEvent(&event);
    EXPECT_EQ(takeKeys(), Keys{});
    takeKeys();  // the switch itself queues window events
    EXPECT_NE(isFullscreen(), before);
    event.key.repeat = 1;  // auto-repeat while the key is held
    SDL_PushEvent(&event);
    EXPECT_EQ(takeKeys(), Keys{});
    EXPECT_NE(isFullscreen(), before);
    event.key.repeat = 0;  // pressed again: back
    SDL_PushEvent(&event);
    EXPECT_EQ(takeKeys(), Keys{});
    takeKeys();
    EXPECT_EQ(isFullscreen(), before);
    EXPECT_EQ(lastKeyCode(), 0u);
  }
  pushKeyDown(SDLK_RETURN);  // Enter alone is an ordinary key
  EXPECT_EQ(takeKeys(), Keys{uint32_t(SDLK_RETURN)});
  EXPECT_EQ(lastKeyCode(), static_cast<uint32_t>(SDLK_RETURN));
  EXPECT_FALSE(isFullscreen());
  setLastKeyCode(0);
}

}  // namespace
