// Between the OS-neutral part of the stop signals (stop_signals.cpp: what a run owns, and the
// one "interrupted") and each OS's part (stop_signals_posix.cpp, stop_signals_windows.cpp:
// catching the signals, the watchdog, crashes). Internal to those three files.
//
// Each OS gives, for the clean-up; both are called with the owned list held and neither
// allocates, so they work from a watchdog or a crash handler:
//   endOwnedProgram(program)  ends the program (a process id, or a HANDLE's value) at once.
//   removeOwnedPath(path)     removes the file, or the empty folder when path ends in '/'.
//
// stop_signals.cpp gives each OS's part:
//   removeOwnedForEnd()       for a watchdog about to end the program: holds the owned list
//                             for good (nothing more is made behind it), ends the owned
//                             program and removes the owned paths, newest first.
//   removeOwnedInCrash()      the same from a crash handler, on whatever thread crashed: the
//                             list is taken once it is free or held by this very thread,
//                             waiting up to a second for another holder (after that it goes
//                             on without it: the program is dying). True when anything was
//                             owned.
//   sayInterruptedForEnd()    "quartzmoth: interrupted" on standard error before a watchdog
//                             ends the program, unless the run has said it; when the run is
//                             saying it just then, waits up to a second for its line.
#pragma once
#include <cstdint>
#include <string>

void endOwnedProgram(intptr_t program);
void removeOwnedPath(const std::string& path);

void removeOwnedForEnd();
bool removeOwnedInCrash();
void sayInterruptedForEnd();
