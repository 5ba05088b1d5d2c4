// Standard streams in a web page: standard output and error are the browser's console (the
// page's Module.print and Module.printErr), always open and never a terminal.
#include "platform/standard_streams.h"

#include <emscripten.h>

namespace {

// The page drops what standard error says while Module.errorOutputMuted is set.
EM_JS(void, setErrorOutputMuted, (int muted), { Module.errorOutputMuted = !!muted; });

EM_JS(void, printErrorLine, (const char* text), { Module.printErr(UTF8ToString(text)); });

}  // namespace

void keepStandardStreamsOpen() {}
void muteErrorOutput() { setErrorOutputMuted(1); }
void restoreErrorOutput() { setErrorOutputMuted(0); }
bool errorOutputIsTerminal() { return false; }
void writeErrorLineNow(const char* text) { printErrorLine(text); }
