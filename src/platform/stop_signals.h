// Stop signals: Ctrl-C (SIGINT), SIGTERM, a closed terminal or dropped session (SIGHUP) and
// SIGQUIT ask the run to stop. The run then removes what it was writing, ends any program it
// started and exits with 128 + the signal's number; live, the show ends as Escape ends it.
// One implementation per OS (stop_signals_posix.cpp, stop_signals_windows.cpp); on Windows
// Ctrl-C and Ctrl-Break stand for SIGINT, closing the console for SIGTERM.
//
//   catchStopSignals()  installs handlers for the four on the calling thread's behalf: they
//                       note the signal and, when another thread (the GL driver's, a writer)
//                       takes it, pass it on to the calling thread so that a blocking call
//                       there returns early. Call it from the thread that runs the frames;
//                       later calls do nothing. It also starts the stop watchdog: a stop that
//                       has not ended the program within 2 s, or a second stop, ends it at
//                       once (a driver deadlocked at start-up, a display that froze): the
//                       owned temporary files are removed, the owned program is killed, and
//                       the exit code is 128 + the first stop's number.
//   stopSignal()        0 until a stop signal arrives, then its number (1, 2, 3 or 15).
//   ownTemporaryFile(path) / disownTemporaryFile(path)
//                       the watchdog removes the files owned when it ends the program; a file
//                       is disowned once it is renamed into place or removed. At most 8.
//   ownChildProgram(process) / disownChildProgram()
//                       the program (its process id, or a HANDLE's value) the watchdog kills
//                       when it ends the program; disowned once it has been reaped.
#pragma once
#include <cstdint>
#include <string>

void catchStopSignals();
int stopSignal();
void ownTemporaryFile(const std::string& path);
void disownTemporaryFile(const std::string& path);
void ownChildProgram(intptr_t process);
void disownChildProgram();
