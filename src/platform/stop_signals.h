// Ctrl-C and SIGTERM in the offline modes: they ask the run to stop. The run then removes
// what it was writing, ends any program it started and exits with 128 + the signal's number.
// One implementation per OS (stop_signals_posix.cpp, stop_signals_windows.cpp); on Windows
// Ctrl-C and Ctrl-Break stand for SIGINT, closing the console for SIGTERM.
//
//   catchStopSignals()  installs handlers for SIGINT and SIGTERM on the calling thread's
//                       behalf: they note the signal and, when another thread (the GL
//                       driver's, a writer) takes it, pass it on to the calling thread so that
//                       a blocking call there returns early. Call it once, from the thread
//                       that runs the frames.
//   stopSignal()        0 until a stop signal arrives, then its number (2 or 15).
#pragma once

void catchStopSignals();
int stopSignal();
