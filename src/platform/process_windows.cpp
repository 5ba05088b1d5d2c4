// Other programs on Windows: CreateProcessW with an anonymous pipe as the program's standard
// input and another as its standard error. The input pipe's write end is put in
// non-blocking mode, so a full pipe returns at once; the error pipe is read only as far as
// it holds bytes.
#include "platform/process.h"

#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/stop_signals.h"
#include "platform/system_text_windows.h"

namespace {

constexpr DWORD kPipeBytes = 1 << 20;     // the pipe's buffer: room for a frame or two
constexpr DWORD kMessageBytes = 1 << 16;  // the error pipe's buffer: many lines of progress
constexpr int kWaitStepMs = 5;            // how long a write to a full pipe waits for room

HANDLE handleOf(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// The folders a program is looked up in: PATH, or where PATH is unset the system's own
// folders (System32, then Windows), as the system looks after its other places.
std::wstring programFolders() {
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
  if (size > 0) return path;
  wchar_t folder[MAX_PATH + 1];
  const UINT system = GetSystemDirectoryW(folder, MAX_PATH + 1);
  if (system > 0 && system <= MAX_PATH) path = std::wstring(folder, system);
  const UINT windows = GetWindowsDirectoryW(folder, MAX_PATH + 1);
  if (windows > 0 && windows <= MAX_PATH) path += L";" + std::wstring(folder, windows);
  return path;
}

// The program's full path: name, with ".exe" when it has no extension, in the first of the
// program folders that has it. The current folder is not searched, so a file there cannot
// stand in for the program. Empty when none has it.
std::wstring findProgram(const std::string& name) {
  std::wstring file = toWide(name);
  if (file.find(L'.') == std::wstring::npos) file += L".exe";
  const std::wstring path = programFolders();
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    start = end + 1;
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    if (folder.empty()) continue;
    const std::wstring candidate = folder + L"\\" + file;
    const DWORD attributes = GetFileAttributesW(candidate.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      return candidate;
  }
  return {};
}

// One argument quoted as the C runtime's command-line parser reads it back: in quotes, a
// quote escaped by a backslash, backslashes doubled where they come before a quote.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// An inheritable copy of the handle behind one of this program's standard streams (the
// runtime's, which holds the console a GUI program attached to), or nullptr when it has none.
HANDLE inheritableCopy(FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

}  // namespace

// A write to a pipe whose reader has gone fails with an error on Windows; nothing ends the
// program for it.
void ignoreBrokenPipes() {}

bool findOnPath(const char* name) { return !findProgram(name).empty(); }

int currentProcessId() { return int(GetCurrentProcessId()); }

uint64_t processorTimeUs() {
  FILETIME created, ended, kernel, user;  // kernel and user time in units of 100 ns
  if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
  const auto units = [](const FILETIME& time) {
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return (units(kernel) + units(user)) / 10;
}

// Through the C runtime, which keeps its own copy of the environment and passes the change on
// to the system's, where SDL and the programs started later read it.
void setEnvironment(const char* name, const char* value) { _putenv_s(name, value); }

bool startProgram(std::vector<std::string> args, ChildProgram& child, std::string& reason) {
  const std::wstring program = findProgram(args[0]);
  if (program.empty()) {
    reason = "cannot start " + args[0] + ": " + systemMessage(ERROR_FILE_NOT_FOUND);
    return false;
  }
  std::wstring line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += L' ';
    appendQuoted(line, toWide(arg));
  }

  // The pipe: its read end inheritable, for the program's standard input; the write end ours.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, kPipeBytes)) {
    reason = "cannot make a pipe to " + args[0] + ": " + systemMessage(GetLastError());
    return false;
  }
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
  DWORD noWait = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  SetNamedPipeHandleState(writeEnd, &noWait, nullptr, nullptr);
  // The error pipe: its write end inheritable, for the program's standard error.
  HANDLE messageRead = nullptr, messageWrite = nullptr;
  if (!CreatePipe(&messageRead, &messageWrite, &inherit, kMessageBytes)) {
    reason = "cannot make a pipe from " + args[0] + ": " + systemMessage(GetLastError());
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return false;
  }
  SetHandleInformation(messageRead, HANDLE_FLAG_INHERIT, 0);

  // Exactly three handles go to the program: the two pipes and a copy of our output.
  HANDLE handles[3] = {readEnd, messageWrite, inheritableCopy(stdout)};
  const DWORD handleCount = handles[2] != nullptr ? 3 : 2;
  SIZE_T listBytes = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &listBytes);
  std::string listStorage(listBytes, '\0');
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listStorage.data());
  InitializeProcThreadAttributeList(list, 1, 0, &listBytes);
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                            handleCount * sizeof(HANDLE), nullptr, nullptr);

  STARTUPINFOEXW startup = {};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = readEnd;
  startup.StartupInfo.hStdOutput = handles[2];
  startup.StartupInfo.hStdError = messageWrite;
  startup.lpAttributeList = list;
  // With a console it shares it; without one it gets none, rather than a console window of
  // its own. A process group of its own keeps the console's Ctrl-C from it: only this
  // program, which may ignore it, decides when the program's input ends.
  const DWORD flags = EXTENDED_STARTUPINFO_PRESENT | CREATE_NEW_PROCESS_GROUP |
                      (GetConsoleWindow() == nullptr ? CREATE_NO_WINDOW : 0);
  PROCESS_INFORMATION process = {};
  const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags,
                                      nullptr, nullptr, &startup.StartupInfo, &process) != 0;
  const DWORD code = GetLastError();
  DeleteProcThreadAttributeList(list);
  for (DWORD n = 0; n < handleCount; ++n) CloseHandle(handles[n]);
  if (!started) {
    CloseHandle(writeEnd);
    CloseHandle(messageRead);
    reason = "cannot start " + args[0] + ": " + systemMessage(code);
    return false;
  }
  CloseHandle(process.hThread);
  ownChildProgram(reinterpret_cast<intptr_t>(process.hProcess));
  child.process = reinterpret_cast<intptr_t>(process.hProcess);
  child.input = reinterpret_cast<intptr_t>(writeEnd);
  child.messages = reinterpret_cast<intptr_t>(messageRead);
  return true;
}

PipeWrite writeToProgram(ChildProgram& child, const unsigned char* bytes, size_t size, int waitMs,
                         size_t& written, std::string& reason) {
  DWORD count = 0;
  const DWORD chunk = DWORD(size < kPipeBytes ? size : kPipeBytes);
  const bool wrote = WriteFile(handleOf(child.input), bytes, chunk, &count, nullptr) != 0;
  written = count;
  if (wrote) {
    if (count == 0 && size > 0) Sleep(DWORD(waitMs < kWaitStepMs ? waitMs : kWaitStepMs));
    return PipeWrite::Written;
  }
  const DWORD code = GetLastError();
  if (code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE) return PipeWrite::Closed;
  reason = systemMessage(code);
  return PipeWrite::Failed;
}

void closeProgramInput(ChildProgram& child) {
  if (child.input != -1) CloseHandle(handleOf(child.input));
  child.input = -1;
}

void readProgramMessages(ChildProgram& child, std::string& text) {
  if (child.messages == -1) return;
  const HANDLE messages = handleOf(child.messages);
  char buffer[4096];
  for (;;) {
    DWORD waiting = 0, count = 0;
    if (!PeekNamedPipe(messages, nullptr, 0, nullptr, &waiting, nullptr)) {
      // Broken: the program and every copy of its standard error are gone, all read.
      CloseHandle(messages);
      child.messages = -1;
      return;
    }
    if (waiting == 0 ||
        !ReadFile(messages, buffer, waiting < sizeof buffer ? waiting : sizeof buffer, &count,
                  nullptr) ||
        count == 0)
      return;
    text.append(buffer, count);
  }
}

bool programExited(ChildProgram& child, ProgramExit& exit) {
  const HANDLE process = handleOf(child.process);
  if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return false;
  DWORD code = 0;
  const DWORD waitError = GetExitCodeProcess(process, &code) ? 0 : GetLastError();
  disownChildProgram();
  CloseHandle(process);
  child.process = -1;
  exit = ProgramExit{};
  exit.code = int(code);
  exit.waitError = int(waitError);  // its code unknown: never taken for an exit with code 0
  return true;
}

// Windows has no signals: a program ends with a code, which for a crash is the system's
// status (0xC0000005, an access violation), told in hexadecimal as Windows tells it.
std::string describeExit(const ProgramExit& exit) {
  if (exit.waitError != 0)
    return "could not be waited for: " + systemMessage(DWORD(exit.waitError));
  constexpr unsigned kStatusCodes = 0xC0000000u;  // the severity bits of an error status
  const unsigned code = unsigned(exit.code);
  if ((code & kStatusCodes) != kStatusCodes) return "exited with code " + std::to_string(code);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", code);
  return std::string("exited with status ") + hex;
}

void killProgram(ChildProgram& child) {
  closeProgramInput(child);
  if (child.messages != -1) CloseHandle(handleOf(child.messages));
  child.messages = -1;
  if (child.process == -1) return;
  const HANDLE process = handleOf(child.process);
  TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  disownChildProgram();
  CloseHandle(process);
  child.process = -1;
}
