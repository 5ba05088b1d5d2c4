// Standard streams on Windows. The program is built for the GUI subsystem, so Windows gives
// it no console: a double-click opens no console window. Started from a console, it attaches
// to that console; a stream the parent redirected (a file, a pipe) keeps its handle, and the
// others are opened on the console. Both are put in binary mode, so "\n" is not turned into
// "\r\n" and a --trace or a WAV on standard output is byte for byte the Linux one. Files are
// opened through system handles, never the C runtime's numbered descriptors, so a closed
// standard stream cannot be taken over by a later file: the runtime keeps descriptors 0-2
// reserved even when the program was given no handle for them.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

struct StandardStreams {
  std::atomic<int> savedError{-1};  // standard error's own descriptor while it is muted
};
StandardStreams streams;

// True when the parent handed the program this standard handle (a console, file or pipe).
bool inherited(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The system handle behind standard error's descriptor, or INVALID_HANDLE_VALUE.
HANDLE errorHandle() { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))); }

}  // namespace

void keepStandardStreamsOpen() {
  const bool output = inherited(STD_OUTPUT_HANDLE), error = inherited(STD_ERROR_HANDLE);
  if ((!output || !error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!output) std::freopen("CONOUT$", "w", stdout);
    if (!error) std::freopen("CONOUT$", "w", stderr);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Standard error is never fully buffered, as on Linux: a progress line or a message shows
  // when written, not at exit. Some runtimes buffer it when it is not a console.
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void muteErrorOutput() {
  if (streams.savedError.load() >= 0) return;
  std::fflush(stderr);
  const int saved = _dup(_fileno(stderr));
  const int nowhere = _open("NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  if (saved >= 0 && nowhere >= 0 && _dup2(nowhere, _fileno(stderr)) == 0) {
    streams.savedError.store(saved);
  } else if (saved >= 0) {
    _close(saved);
  }
  if (nowhere >= 0) _close(nowhere);
}

void restoreErrorOutput() {
  const int saved = streams.savedError.exchange(-1);
  if (saved < 0) return;
  _dup2(saved, _fileno(stderr));
  _close(saved);
}

bool errorOutputIsTerminal() {
  // The runtime's _isatty says yes for every character device, NUL among them: only a
  // console has a console mode.
  DWORD mode = 0;
  return GetConsoleMode(errorHandle(), &mode) != 0;
}

void writeErrorLineNow(const char* text) {
  const HANDLE handle = errorHandle();
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return;
  DWORD written = 0;
  WriteFile(handle, text, DWORD(std::strlen(text)), &written, nullptr);
  WriteFile(handle, "\n", 1, &written, nullptr);
}
