// Deadlines for calls that may never return: a display that takes the connection but never
// answers, a display that freezes while the program shuts down, a driver that deadlocks
// while the show starts.
//
//   startDeadline(ms, exitCode, message)  from now on, unless stopDeadline() comes within ms,
//                                         the process ends at once with exitCode, after
//                                         writing message (when not null) as a line on
//                                         standard error. One deadline at a time; a new one
//                                         replaces the last.
//   stopDeadline()                        the calls returned in time: the deadline is off.
//   startStartupWatch(ms, message[, idleMs, idleMessage]) / stopStartupWatch()
//                                         the same for the whole start-up, up to the first
//                                         frame, beside (and through) any deadline above; it
//                                         ends the process with exit code 1. With idleMs, a
//                                         start-up that uses next to no processor time for
//                                         idleMs (its threads all waiting, as for a GL
//                                         driver's thread that could not start) is told
//                                         apart from a slow one and ends then, saying
//                                         idleMessage. Only for a start-up that waits on
//                                         nothing outside the program (offline): a display
//                                         or a sound server may keep one waiting.
//   startShowStartupWatch(offline)        the start-up watch of the show's own start-up, live
//                                         or offline: a driver that deadlocks there (as under
//                                         a tight memory limit) must not leave a black window
//                                         or a run for ever. kShowStartupSeconds, or the
//                                         environment variable QUARTZMOTH_STARTUP_SECONDS (1
//                                         to 3600, digits only) for tests that wait past it;
//                                         its line "quartzmoth: the show did not start within
//                                         N s". Offline, a start-up idle for 5 s ends then,
//                                         with "quartzmoth: the show's start-up is stuck: ...".
//   holdDeadlines() / resumeDeadlines()   every deadline running stands still from the hold
//                                         to the resume and then goes on: its end comes
//                                         that much later. For a wait on the user (a message
//                                         box waiting for its click), which is no call
//                                         hanging. A hold with none running, or a resume
//                                         without a hold, does nothing.
// A deadline's watchdog is a thread; std::system_error when it cannot start. In a web page
// (deadline_web.cpp), which has no thread to watch from, they do nothing.
#pragma once
#include <cstdint>

constexpr uint32_t kShowStartupSeconds = 30;  // how long the show's start-up may take

void startDeadline(uint32_t ms, int exitCode, const char* message);
void stopDeadline();
void startStartupWatch(uint32_t ms, const char* message, uint32_t idleMs = 0,
                       const char* idleMessage = nullptr);
void startShowStartupWatch(bool offline);
void stopStartupWatch();
void holdDeadlines();
void resumeDeadlines();
