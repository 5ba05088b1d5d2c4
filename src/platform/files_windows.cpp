// Files on Windows, through the wide-character API: the program's UTF-8 paths are turned into
// UTF-16, so any file name works whatever the system's code page; Windows reads '/' as '\'.
// Reasons are the system's own messages.
#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/system_text_windows.h"

namespace {

// Full names this long or longer need the "\\?\" prefix: the system's length limit.
constexpr size_t kShortPathLength = MAX_PATH;

// The characters of unique names: letters and digits.
constexpr char kNameCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct FileNames {
  unsigned uniqueCount;  // names tried by createUniqueFile, mixed into the next name
};
FileNames names;

bool fail(std::string& reason) {
  reason = systemMessage(GetLastError());
  return false;
}

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool isMissing(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// Opens what is at path to look at it, following links or not; INVALID_HANDLE_VALUE on
// failure, with the reason in GetLastError().
HANDLE openForLooking(const std::string& path, bool followLinks) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS |
                      (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, flags, nullptr);
}

// A path from the system in the program's form: '\' made '/', and without the "\\?\" that
// the system's full names begin with, unless the name is too long to be read without it.
std::string fromSystemPath(std::wstring path) {
  if (path.size() < kShortPathLength) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) path = L"\\\\" + path.substr(8);
    else if (path.rfind(L"\\\\?\\", 0) == 0) path = path.substr(4);
  }
  std::string out = toUtf8(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// Six characters for a unique name, from the clock, the process id and a running count.
std::string uniqueCharacters() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  uint64_t mix = uint64_t(counter.QuadPart) * 6364136223846793005ull +
                 uint64_t(GetCurrentProcessId()) * 1442695040888963407ull + names.uniqueCount++;
  std::string out;
  for (int n = 0; n < 6; ++n) {
    mix = mix * 6364136223846793005ull + 1442695040888963407ull;
    out += kNameCharacters[(mix >> 33) % (sizeof kNameCharacters - 1)];
  }
  return out;
}

}  // namespace

bool pathType(const std::string& path, bool followLinks, PathType& type, int& permissions,
              std::string& reason) {
  permissions = 0;
  const HANDLE handle = openForLooking(path, followLinks);
  if (handle == INVALID_HANDLE_VALUE) {
    if (!isMissing(GetLastError())) return fail(reason);
    type = PathType::Missing;
    return true;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const DWORD kind = GetFileType(handle);
  const bool known = kind != FILE_TYPE_DISK || GetFileInformationByHandle(handle, &info);
  const DWORD code = GetLastError();
  CloseHandle(handle);
  if (!known) {
    SetLastError(code);
    return fail(reason);
  }
  if (kind != FILE_TYPE_DISK) {
    type = PathType::Other;  // a device, a pipe, the console
    return true;
  }
  const DWORD attributes = info.dwFileAttributes;
  type = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? PathType::Link
         : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? PathType::Folder
                                                          : PathType::File;
  // Windows files have no permission bits: read-only or not.
  permissions = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  return true;
}

bool resolvePath(const std::string& path, std::string& resolved, std::string& reason) {
  const HANDLE handle = openForLooking(path, true);
  if (handle == INVALID_HANDLE_VALUE) return fail(reason);
  std::wstring name(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), 0);
  if (length >= name.size()) {
    name.resize(length);
    length = GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), 0);
  }
  const DWORD code = GetLastError();
  CloseHandle(handle);
  if (length == 0 || length >= name.size()) {
    SetLastError(code);
    return fail(reason);
  }
  name.resize(length);
  resolved = fromSystemPath(name);
  return true;
}

bool canWriteFile(const std::string& path, std::string& reason) {
  const HANDLE handle = CreateFileW(systemPath(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(reason);
  CloseHandle(handle);
  return true;
}

bool folderIsEmpty(const std::string& path, bool& empty, std::string& reason) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(systemPath(path + "/*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return fail(reason);
  empty = true;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") empty = false;
  } while (empty && FindNextFileW(search, &entry));
  FindClose(search);
  return true;
}

bool makeFolder(const std::string& path, bool& made, std::string& reason) {
  made = CreateDirectoryW(systemPath(path).c_str(), nullptr) != 0;
  return made || GetLastError() == ERROR_ALREADY_EXISTS || fail(reason);
}

void removeFile(const std::string& path) { DeleteFileW(systemPath(path).c_str()); }

void removeFolder(const std::string& path) { RemoveDirectoryW(systemPath(path).c_str()); }

std::string temporaryFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  std::string folder = fromSystemPath(std::wstring(buffer, length));
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder.empty() ? "." : folder;
}

bool createFile(const std::string& path, FileHandle& file, bool& nameTaken, std::string& reason) {
  // No security attributes: the handle is not inherited by programs this one starts.
  const HANDLE handle = CreateFileW(systemPath(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD code = GetLastError();
  nameTaken = handle == INVALID_HANDLE_VALUE &&
              (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS);
  if (handle == INVALID_HANDLE_VALUE) return fail(reason);
  file = reinterpret_cast<FileHandle>(handle);
  return true;
}

bool createUniqueFile(const std::string& stem, const std::string& suffix, FileHandle& file,
                      std::string& path, std::string& reason) {
  constexpr int kTries = 100;
  bool nameTaken = true;
  for (int tries = 0; tries < kTries && nameTaken; ++tries) {
    path = stem + uniqueCharacters() + suffix;
    if (createFile(path, file, nameTaken, reason)) return true;
  }
  return false;
}

bool writeToFile(FileHandle file, const unsigned char* bytes, size_t size, size_t& written,
                 std::string& reason) {
  constexpr size_t kLargestWrite = size_t(1) << 30;  // WriteFile counts in 32 bits
  DWORD count = 0;
  const DWORD chunk = DWORD(size < kLargestWrite ? size : kLargestWrite);
  const bool wrote = WriteFile(handleOf(file), bytes, chunk, &count, nullptr) != 0;
  written = count;
  return wrote || fail(reason);
}

// Windows files carry no owner that a program may set short of an administrator's
// privileges: the new file keeps its creator, as a file written in place by that user would.
void copyFileOwner(const std::string&, FileHandle) {}

bool fileSize(const std::string& path, uint64_t& size, std::string& reason) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExW(systemPath(path).c_str(), GetFileExInfoStandard, &info))
    return fail(reason);
  size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return true;
}

// Windows files carry no permission bits: a new file gets the access rights of its folder,
// as the file it replaces did.
bool setFilePermissions(FileHandle, int, std::string&) { return true; }

bool flushFileToDisk(FileHandle file, std::string& reason) {
  return FlushFileBuffers(handleOf(file)) != 0 || fail(reason);
}

bool closeFile(FileHandle& file, std::string& reason) {
  const bool closed = CloseHandle(handleOf(file)) != 0;
  file = kNoFile;
  return closed || fail(reason);
}

bool replaceByRename(const std::string& from, const std::string& to, std::string& reason) {
  return MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
         fail(reason);
}

bool checkStandardOutput(std::string& reason) {
  const intptr_t handle = _get_osfhandle(_fileno(stdout));
  if (handle != -1 && handle != -2) return true;
  reason = systemMessage(ERROR_INVALID_HANDLE);
  return false;
}

// Windows has no file-size limit that ends a program: a write past what the file system
// holds fails with an error, as the caller wants.
void treatFileSizeLimitAsWriteError() {}

std::string programPath(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}
