// A deadline for calls that may never return: a display that takes the connection but never
// answers, a display that freezes while the program shuts down.
//
//   startDeadline(ms, exitCode, message)  from now on, unless stopDeadline() comes within ms,
//                                         the process ends at once with exitCode, after
//                                         writing message (when not null) as a line on
//                                         standard error. One deadline at a time; a new one
//                                         replaces the last.
//   stopDeadline()                        the calls returned in time: the deadline is off.
#pragma once
#include <cstdint>

void startDeadline(uint32_t ms, int exitCode, const char* message);
void stopDeadline();
