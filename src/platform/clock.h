// The show's clock and its random numbers.
//
// Clock: unsigned 32-bit milliseconds that wrap.
//   readClockMs()             live: the monotonic system clock; virtual: its current value.
//   useVirtualClock(ms)       switches to the virtual clock and sets it to ms.
//   setVirtualClock(ms)       moves the virtual clock (offline driver, tests).
//   continueLiveClock()       back to the live clock, offset so that it reads on from the
//                             virtual clock's current value.
//   holdLiveClockBack(ms)     the live clock reads ms less from now on (time lost to a
//                             stall, given back).
//
// Random numbers: the C library generator the show was made with, seeded 1 at start.
//   platformRand()            x = x * 214013 + 2531011 (mod 2^32); returns (x >> 16) & 0x7FFF.
//   seedPlatformRand(seed)    restarts the sequence (tests).
#pragma once
#include <cstdint>

uint32_t readClockMs();
void useVirtualClock(uint32_t ms);
void setVirtualClock(uint32_t ms);
void continueLiveClock();
void holdLiveClockBack(uint32_t ms);

int platformRand();
void seedPlatformRand(uint32_t seed);
