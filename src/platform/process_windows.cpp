// Other programs on Windows: CreateProcessW with an anonymous pipe as the program's standard
// input. The pipe's write end is put in non-blocking mode, so a full pipe returns at once.
#include "platform/process.h"

#include <stdlib.h>
#include <windows.h>

#include <string>

#include "platform/system_text_windows.h"

namespace {

constexpr DWORD kPipeBytes = 1 << 20;  // the pipe's buffer: room for a frame or two
constexpr int kWaitStepMs = 5;          // how long a write to a full pipe waits for room

HANDLE handleOf(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// The program's full path: name, with ".exe" when it has no extension, in the first folder
// of PATH that has it. The current folder is not searched, so a file there cannot stand in
// for the program. Empty when none has it.
std::wstring findProgram(const std::string& name) {
  std::wstring file = toWide(name);
  if (file.find(L'.') == std::wstring::npos) file += L".exe";
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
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

// An inheritable copy of one of this program's standard handles, or nullptr when it has none.
HANDLE inheritableCopy(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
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

  // Exactly three handles go to the program: the pipe and copies of our output and error.
  HANDLE handles[3] = {readEnd, inheritableCopy(STD_OUTPUT_HANDLE),
                       inheritableCopy(STD_ERROR_HANDLE)};
  DWORD handleCount = 1;
  for (int n = 1; n < 3; ++n)
    if (handles[n] != nullptr) handles[handleCount++] = handles[n];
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
  startup.StartupInfo.hStdOutput = handleCount > 1 ? handles[1] : nullptr;
  startup.StartupInfo.hStdError = handleCount > 2 ? handles[2] : startup.StartupInfo.hStdOutput;
  startup.lpAttributeList = list;
  // With a console it shares it (Ctrl-C reaches it too, as a terminal's does); without one
  // it gets none, rather than a console window of its own.
  const DWORD flags =
      EXTENDED_STARTUPINFO_PRESENT | (GetConsoleWindow() == nullptr ? CREATE_NO_WINDOW : 0);
  PROCESS_INFORMATION process = {};
  const bool started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                      flags, nullptr, nullptr, &startup.StartupInfo,
                                      &process) != 0;
  const DWORD code = GetLastError();
  DeleteProcThreadAttributeList(list);
  for (DWORD n = 0; n < handleCount; ++n) CloseHandle(handles[n]);
  if (!started) {
    CloseHandle(writeEnd);
    reason = "cannot start " + args[0] + ": " + systemMessage(code);
    return false;
  }
  CloseHandle(process.hThread);
  child.process = reinterpret_cast<intptr_t>(process.hProcess);
  child.input = reinterpret_cast<intptr_t>(writeEnd);
  return true;
}

PipeWrite writeToProgram(ChildProgram& child, const unsigned char* bytes, size_t size,
                         int waitMs, size_t& written, std::string& reason) {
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

bool programExited(ChildProgram& child, ProgramExit& exit) {
  const HANDLE process = handleOf(child.process);
  if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return false;
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) code = 0;
  CloseHandle(process);
  child.process = -1;
  exit.bySignal = false;
  exit.code = int(code);
  return true;
}

void killProgram(ChildProgram& child) {
  closeProgramInput(child);
  if (child.process == -1) return;
  const HANDLE process = handleOf(child.process);
  TerminateProcess(process, 1);
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
  child.process = -1;
}
