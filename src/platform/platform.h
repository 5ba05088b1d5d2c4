// The platform layer: what the show needs of its system, on SDL2 and OpenGL.
//
// Start-up.
//   prepareStartupHeap()      first thing in the program: big blocks come from one heap that
//                             keeps freed memory, and (Linux) its first 64 MB ask for huge
//                             pages, so filling it at start-up costs few page faults. Windows
//                             has no such settings: there it does nothing. Changes no result.
//
// Display. The show draws into an 800 x 600 offscreen framebuffer (RGBA8, 24-bit depth) that
// stands for its fullscreen back buffer; every read of "the back buffer" reads it.
//   openShowDisplay(options)  makes the window (or, offline, a hidden one) and its GL
//                             context, makes the framebuffer and binds it; false on failure.
//                             Live, a video driver that shows no window (SDL's fallback when
//                             no display answers) is a failure unless SDL_VIDEODRIVER chose it,
//                             and a display that has not made the window and context within 5 s
//                             ends the program: "Error opening OpenGL!" and exit code 1. A
//                             context that cannot be made gets the box "Unable to Create OpenGL
//                             Rendering Context!" (nothing on stderr: the caller's message is
//                             the one line there). The display libraries' own messages while
//                             looking for a display are kept off stderr.
//   revealShowWindow()        shows a live window that was made hidden; else does nothing.
//   renewShowContext()        replaces the GL context by a fresh one on the same window, with
//                             a new framebuffer bound: every GL state at its default, every
//                             texture and display list gone. False on failure.
//   presentShowFrame()        live, window shown: blits the framebuffer scaled to the window,
//                             aspect kept, black around it, opaque, then swaps; the viewport,
//                             scissor, clear colour and colour mask are left as it found them.
//                             Offline or hidden: does nothing.
//   readShowFramebuffer(out)  800 * 600 RGBA pixels, bottom row first.
//   closeShowDisplay()        destroys the window, shows the pointer again.
//   offlineVideoDriver()      the SDL video driver offline runs ask for: "offscreen" on Linux
//                             (EGL, no display needed); "windows" on Windows, where that
//                             driver has no OpenGL, so offline runs draw into a hidden window.
//
// Messages. Only key-downs, window events and quit are queued; the mouse, key-ups and text
// input never are.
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
//   showErrorMessage(text)    writes the text to stderr and, when message boxes are allowed
//                             (live on a desktop), shows it in a box titled " _52.quartzmoth",
//                             in front of the show's window while there is one.
//
// Clock: unsigned 32-bit milliseconds that wrap.
//   readClockMs()             live: the monotonic system clock; virtual: its current value.
//   useVirtualClock(ms)       switches to the virtual clock and sets it to ms.
//   setVirtualClock(ms)       moves the virtual clock (offline driver, tests).
//   continueLiveClock()       back to the live clock, offset so that it reads on from the
//                             virtual clock's current value.
//
// Random numbers: the C library generator the show was made with, seeded 1 at start.
//   platformRand()            x = x * 214013 + 2531011 (mod 2^32); returns (x >> 16) & 0x7FFF.
//   seedPlatformRand(seed)    restarts the sequence (tests).
#pragma once
#include <cstdint>

constexpr int kShowWidth = 800;
constexpr int kShowHeight = 600;
constexpr uint32_t kEscapeKey = 27;  // lastKeyCode() after Escape or closing the window
// lastKeyCode() after the keys the player acts upon while the show plays.
constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyHome = 0x4000004A;
constexpr uint32_t kKeyPageUp = 0x4000004B;
constexpr uint32_t kKeyPageDown = 0x4000004E;
constexpr uint32_t kKeyRight = 0x4000004F;
constexpr uint32_t kKeyLeft = 0x40000050;

struct DisplayOptions {
  bool offline = false;      // no window on screen, nothing presented
  bool windowed = false;     // a resizable 800 x 600 window instead of fullscreen desktop
  bool vsync = true;         // swap waits for the display
  bool messageBoxes = true;  // errors may also show in a message box
  bool hidden = false;       // live: the window stays hidden until revealShowWindow()
};

void prepareStartupHeap();
bool openShowDisplay(const DisplayOptions& options);
void revealShowWindow();
bool renewShowContext();
void presentShowFrame();
void readShowFramebuffer(unsigned char* rgbaOut);
void closeShowDisplay();
const char* offlineVideoDriver();

void handleOneMessage();
bool escapeWaiting();
uint32_t lastKeyCode();
void setLastKeyCode(uint32_t code);
void showErrorMessage(const char* text);

uint32_t readClockMs();
void useVirtualClock(uint32_t ms);
void setVirtualClock(uint32_t ms);
void continueLiveClock();

int platformRand();
void seedPlatformRand(uint32_t seed);
