/*
 * Converts text between the program's byte strings and the UTF-16 that Windows calls take.
 * Incoming bytes are read as strict UTF-8 first and in the system's ANSI code page only if that
 * fails. Paths then get their separators adjusted, either in a new string or in a caller's buffer.
 */
#include "platform/system_text_windows.h"

std::wstring toWide(const std::string& text) {
  for (UINT codePage : {UINT(CP_UTF8), UINT(CP_ACP)}) {
    // Without this flag bad bytes would be replaced, not refused, and the second code page never
    // tried: a lone 0xE9 fails here and is read as ANSI.
    const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int length =
        MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), nullptr, 0);
    if (length == 0 && !text.empty()) continue;
    std::wstring out(size_t(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), out.data(), length);
    return out;
  }
  return {};
}

std::string toUtf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr,
                      nullptr);
  return out;
}

namespace {

// The long full form "//?/" takes '\' throughout.
void useLongFormSeparators(wchar_t* path, size_t length) {
  // Windows takes "/" in ordinary paths but not after this prefix: "//?/C:/a" becomes "\\?\C:\a",
  // while "C:/a" stays as it is.
  if (length < 4 || path[0] != L'/' || path[1] != L'/' || path[2] != L'?' || path[3] != L'/')
    return;
  for (size_t n = 0; n < length; ++n)
    if (path[n] == L'/') path[n] = L'\\';
}

}  // namespace

std::wstring systemPath(const std::string& path) {
  std::wstring out = toWide(path);
  useLongFormSeparators(out.data(), out.size());
  return out;
}

// Allocates no string, unlike systemPath, so removeOwnedPath can use it during a crash. False when
// the path does not fit.
bool systemPathInto(const std::string& path, wchar_t* out, size_t capacity) {
  for (UINT codePage : {UINT(CP_UTF8), UINT(CP_ACP)}) {
    const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int length = path.empty()
                           ? 0
                           : MultiByteToWideChar(codePage, flags, path.data(), int(path.size()),
                                                 out, int(capacity - 1));
    if (length == 0 && !path.empty()) continue;
    // The conversion writes no terminator; capacity - 1 above kept room for it.
    out[length] = L'\0';
    useLongFormSeparators(out, size_t(length));
    return true;
  }
  return false;
}

std::string systemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text, which LocalFree releases below.
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                      FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD length =
      FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string message = length > 0 ? toUtf8(std::wstring(buffer, length))
                                   : "system error " + std::to_string(code);
  LocalFree(buffer);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message;
}
