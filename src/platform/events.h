// The show's messages: key-downs, closing the window and quit, read from the window's queue
// (display.h makes the window).
//
//   ignoreUnusedEvents()      for the display, once its video is up and before its window is
//                             made: every kind of event but key-downs, window events and quit
//                             (the mouse above all, key-ups, text input) is never queued, so
//                             none can stand between a key-down and the frame that handles it.
//   useFullscreenSwitch(switchFullscreen)
//                             for the display: the function the fullscreen keys call
//                             (toggleShowFullscreen, display.h); until then they switch nothing.
//   handleWaitingMessages(keys)
//                             takes every waiting message; keys gets the key codes of the
//                             key-downs among them in their order (kEscapeKey for Escape,
//                             kKey... below for the player's keys), closing the window and
//                             quitting as an Escape. Window events, Alt key-downs, the repeats
//                             of a key held down and Alt+Enter / F11 presses are never keys:
//                             the presses switch between fullscreen and a window, once if
//                             their number is odd. lastKeyCode() becomes kEscapeKey if an
//                             Escape, a close or a stop signal (stopSignal()) came, else the
//                             last key's code, and stays as it was when no key came.
//   escapeWaiting()           whether a quit, a close, an Escape key-down or a stop signal
//                             waits, anywhere in the queue behind any number of other messages
//                             (then lastKeyCode() becomes kEscapeKey), or lastKeyCode() is
//                             kEscapeKey already; takes no message, so keys pressed meanwhile
//                             wait for handleWaitingMessages in their order.
//   endShowOnAnyInput()       for a screen saver, once the window is made: from then on every
//                             key-down (any key, Alt and held keys too), every mouse button
//                             and a pointer moved more than kPointerSlackPixels from where it
//                             was first seen end the show as Escape does, in
//                             handleWaitingMessages and escapeWaiting alike.
//   lastKeyCode()             the key code of the most recent key-down; 0 before any.
//   setLastKeyCode(code)      sets it: 0 once a key has been acted upon.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint32_t kEscapeKey = 27;  // lastKeyCode() after Escape or closing the window
// lastKeyCode() after the keys the player acts upon while the show plays.
constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyHome = 0x4000004A;
constexpr uint32_t kKeyPageUp = 0x4000004B;
constexpr uint32_t kKeyPageDown = 0x4000004E;
constexpr uint32_t kKeyRight = 0x4000004F;
constexpr uint32_t kKeyLeft = 0x40000050;
constexpr uint32_t kKeyMinus = '-';
constexpr uint32_t kKeyPlus = '+';
constexpr uint32_t kKeyEquals = '=';
constexpr uint32_t kKey0 = '0';
constexpr uint32_t kKey9 = '9';
constexpr uint32_t kKeyM = 'm';
constexpr uint32_t kKeyI = 'i';
constexpr uint32_t kKeyKeypadMinus = 0x40000056;
constexpr uint32_t kKeyKeypadPlus = 0x40000057;

constexpr int kPointerSlackPixels = 8;  // a screen saver's pointer moves less, unnoticed

void ignoreUnusedEvents();
void endShowOnAnyInput();
void useFullscreenSwitch(void (*switchFullscreen)());
void handleWaitingMessages(std::vector<uint32_t>& keys);
bool escapeWaiting();
uint32_t lastKeyCode();
void setLastKeyCode(uint32_t code);
