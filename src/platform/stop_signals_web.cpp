// Stop signals in a web page: a page gets none (closing its tab ends it outright) and writes
// no files and starts no programs, so there is nothing to note, own or clean up. It stands in
// for stop_signals.cpp too.
#include "platform/stop_signals.h"

#include <cstdint>
#include <string>

void catchStopSignals() {}
int stopSignal() { return 0; }
bool ownRunFile(const std::string&) { return true; }
void disownRunFile(const std::string&) {}
void holdStopCleanup() {}
void releaseStopCleanup() {}
void removeRunFiles() {}
void ownChildProgram(intptr_t) {}
void disownChildProgram() {}
bool beginStopReport() { return true; }
void endStopReport() {}
