// Text at the Windows API boundary, for the *_windows.cpp files of the platform layer. The
// program's strings are UTF-8; the wide-character API takes and gives UTF-16.
//
//   toWide(text)         text as UTF-16; text that is not valid UTF-8 is read in the
//                        system's code page instead, so no name is lost.
//   toUtf8(text)         UTF-16 text as UTF-8.
//   systemPath(path)     a program path (UTF-8, '/'-separated) for the wide-character file
//                        API. A long full name that begins "//?/" (the system's "\\?\",
//                        which lifts the length limit) gets '\' throughout, as that form
//                        requires; any other path goes as it is (Windows reads '/' as '\').
//   systemPathInto(path, out, capacity)
//                        the same into out, ended by a zero, without allocating (for a
//                        watchdog or a crash); false when it does not fit in capacity units.
//   systemMessage(code)  the system's message for an error code (GetLastError's), without
//                        its closing full stop and line end: "Access is denied".
#pragma once
#include <windows.h>

#include <string>

std::wstring toWide(const std::string& text);
std::string toUtf8(const std::wstring& text);
std::wstring systemPath(const std::string& path);
bool systemPathInto(const std::string& path, wchar_t* out, size_t capacity);
std::string systemMessage(DWORD code);
