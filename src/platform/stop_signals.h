// Stop signals: Ctrl-C (SIGINT), SIGTERM, a closed terminal or dropped session (SIGHUP) and
// SIGQUIT ask the run to stop. The run then removes what it was writing, ends any program it
// started and exits with 128 + the signal's number; live, the show ends as Escape ends it.
// What a run owns is kept in stop_signals.cpp; catching the signals is each OS's
// (stop_signals_posix.cpp, stop_signals_windows.cpp); on Windows Ctrl-C and Ctrl-Break stand
// for SIGINT, closing the console for SIGTERM. A web page gets none and owns nothing
// (stop_signals_web.cpp stands in for both).
//
//   catchStopSignals()  installs handlers for the four on the calling thread's behalf: they
//                       note the signal and, when another thread (the GL driver's, a writer)
//                       takes it, pass it on to the calling thread so that a blocking call
//                       there returns early. A signal the program was started with ignored
//                       (nohup, a shell's background job, trap '' INT) stays ignored, and so
//                       it does in the programs the run starts. Call it from the thread that
//                       runs the frames; later calls do nothing. It also starts the stop
//                       watchdog: a stop that has not ended the program within 2 s, or a
//                       second stop, ends it at once (a driver deadlocked at start-up, a
//                       display that froze): the owned program is killed, the owned files and
//                       folders are removed, "quartzmoth: interrupted" is said unless the run
//                       has said it, and the exit code is 128 + the first stop's number.
//                       And it catches crashes (a bad memory access, an abort, in the program
//                       or in a library such as the GL driver): what the run owns is removed,
//                       one line says so, and the program ends by the same signal with its
//                       default action (exit status 134 for an abort, 139 for a bad access).
//   stopSignal()        0 until a stop signal arrives, then its number (1, 2, 3 or 15).
//   ownRunFile(path) / disownRunFile(path)
//                       a file the run made and has not handed over yet (a temporary file, a
//                       frame or the soundtrack of a recording still in progress), or a
//                       folder it made when path ends in '/'. The watchdog removes what is
//                       owned when it ends the program, newest first, so a folder goes after
//                       the files made in it. A path is disowned once it is renamed into
//                       place, kept or removed. ownRunFile is false, and owns nothing, when
//                       there is no memory left to note the path.
//   holdStopCleanup() / releaseStopCleanup()
//                       the watchdog's clean-up waits while held: hold it from just before
//                       the run makes a file or folder until it owns it, so that nothing
//                       can be made behind the clean-up's back and left behind.
//   removeRunFiles()    what the watchdog does before it ends the program, for a run that
//                       fails where it cannot clean up step by step (memory ran out): kills
//                       the owned program, removes and disowns every owned file and folder.
//   ownChildProgram(process) / disownChildProgram()
//                       the program (its process id, or a HANDLE's value) the watchdog kills
//                       when it ends the program; disowned once it has been reaped.
//   beginStopReport() / endStopReport()
//                       "interrupted" is said once, by the run or by the watchdog: the run
//                       says it only when beginStopReport() is true, then calls
//                       endStopReport(); the watchdog waits for a line the run has begun.
#pragma once
#include <cstdint>
#include <string>

void catchStopSignals();
int stopSignal();
bool ownRunFile(const std::string& path);
void disownRunFile(const std::string& path);
void holdStopCleanup();
void releaseStopCleanup();
void removeRunFiles();
void ownChildProgram(intptr_t process);
void disownChildProgram();
bool beginStopReport();
void endStopReport();
