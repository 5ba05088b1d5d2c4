// The show's messages: key-downs, closing the window and quit, read from the window's queue
// (display.h makes the window and keeps every other kind of input off the queue).
//
//   handleOneMessage()        handles at most one waiting message: a key-down sets
//                             lastKeyCode() to its key code (kEscapeKey for Escape, kKey...
//                             below for the player's keys); closing the window, and a stop
//                             signal (stopSignal()), count as Escape. Window events, Alt
//                             key-downs, the repeats of a key held down and Alt+Enter / F11
//                             presses in front of it are taken in the same call, never counted
//                             as the message, and leave lastKeyCode() alone: the presses
//                             switch between fullscreen and a window, once if their number is
//                             odd.
//   escapeWaiting()           whether a quit, a close, an Escape key-down or a stop signal
//                             waits (then lastKeyCode() becomes kEscapeKey), or lastKeyCode()
//                             is kEscapeKey already; takes no message, so keys pressed
//                             meanwhile wait for handleOneMessage in their order.
//   lastKeyCode()             the key code of the most recent key-down; 0 before any.
//   setLastKeyCode(code)      sets it: 0 once a key has been acted upon.
#pragma once
#include <cstdint>

constexpr uint32_t kEscapeKey = 27;  // lastKeyCode() after Escape or closing the window
// lastKeyCode() after the keys the player acts upon while the show plays.
constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyHome = 0x4000004A;
constexpr uint32_t kKeyPageUp = 0x4000004B;
constexpr uint32_t kKeyPageDown = 0x4000004E;
constexpr uint32_t kKeyRight = 0x4000004F;
constexpr uint32_t kKeyLeft = 0x40000050;

void handleOneMessage();
bool escapeWaiting();
uint32_t lastKeyCode();
void setLastKeyCode(uint32_t code);
