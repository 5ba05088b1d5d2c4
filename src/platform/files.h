// Files and folders as the offline outputs need them, one implementation per OS
// (files_posix.cpp, files_windows.cpp). Paths are the program's own strings, UTF-8 and
// '/'-separated (programPath makes a path the user gave so).
// A call that fails returns false and sets reason to the system's text for the failure
// (on Linux strerror's: "No such file or directory"); the caller adds which path it was.
//
//   pathType(path, followLinks, type, permissions, reason)
//                 what is at path: Missing (nothing there, not a failure), File (a regular
//                 file), Folder, Link (only when followLinks is false) or Other; permissions
//                 gets its permission bits (0777 mask; on Windows 0444 for a read-only file,
//                 0666 for another).
//   resolvePath(path, resolved, reason)  the path the chain of links at path ends at: each
//                                        link's target, taken from the link's folder when
//                                        relative. Never made absolute, so a deep current
//                                        folder (past PATH_MAX) is no obstacle. On Windows
//                                        the full name the links end at, in the long form
//                                        ("//?/C:/...") when it is past the length limit.
//   canWriteFile(path, reason)           whether this program may write the file at path.
//   folderIsEmpty(path, empty, reason)   whether the folder holds no entries.
//   makeFolder(path, made, reason)       makes a folder; an existing one is no failure and
//                                        leaves made false.
//   removeFile(path) / removeFolder(path)  removes a file / an empty folder; failures ignored.
//   temporaryFolder()                    $TMPDIR, or /tmp when it is unset or empty; on
//                                        Windows the user's temporary folder (%TMP%).
//   createFile(path, file, nameTaken, reason)
//                 creates a new, empty file open for writing; never opens or replaces an
//                 existing one (nameTaken is set when that is why it failed). The handle is
//                 not inherited by programs this one starts.
//   createUniqueFile(stem, suffix, file, path, reason)
//                 creates a new file named stem + six random characters + suffix; path gets
//                 the name (on failure the name last tried).
//   writeToFile(file, bytes, size, written, reason)
//                 one write of up to size bytes; written says how many went. A write that a
//                 signal interrupted is no failure: it writes 0 bytes.
//   setFilePermissions(file, permissions, reason)  sets the open file's permission bits
//                                        (Windows has none to set: the file keeps the
//                                        access rights of its folder).
//   copyFileOwner(from, file)            gives the open file the owner and group of the file
//                                        at from, each as far as this program may set it
//                                        (root: both; others: a group they belong to).
//   fileSize(path, size, reason)         the size in bytes of the file at path.
//   flushFileToDisk(file, reason)        returns once every byte written is on the disk.
//   closeFile(file, reason)              closes the file (always) and sets it to kNoFile.
//   replaceByRename(from, to, reason)    renames from over to in one step.
//   checkStandardOutput(reason)          whether this program's standard output is open for
//                                        writing.
//   treatFileSizeLimitAsWriteError()     process-wide from then on: a write past the
//                                        system's file-size limit fails ("File too large")
//                                        instead of ending the program without a word.
//   programPath(path)                    a path the user gave, in the program's form: on
//                                        Windows, where '\' and '/' both separate folders,
//                                        every '\' becomes '/'; elsewhere path itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

using FileHandle = intptr_t;  // an open file: a descriptor, or a HANDLE's value
constexpr FileHandle kNoFile = -1;

enum class PathType { Missing, File, Folder, Link, Other };

bool pathType(const std::string& path, bool followLinks, PathType& type, int& permissions,
              std::string& reason);
bool resolvePath(const std::string& path, std::string& resolved, std::string& reason);
bool canWriteFile(const std::string& path, std::string& reason);
bool folderIsEmpty(const std::string& path, bool& empty, std::string& reason);
bool makeFolder(const std::string& path, bool& made, std::string& reason);
void removeFile(const std::string& path);
void removeFolder(const std::string& path);
std::string temporaryFolder();
bool createFile(const std::string& path, FileHandle& file, bool& nameTaken, std::string& reason);
bool createUniqueFile(const std::string& stem, const std::string& suffix, FileHandle& file,
                      std::string& path, std::string& reason);
bool writeToFile(FileHandle file, const unsigned char* bytes, size_t size, size_t& written,
                 std::string& reason);
bool setFilePermissions(FileHandle file, int permissions, std::string& reason);
void copyFileOwner(const std::string& from, FileHandle file);
bool fileSize(const std::string& path, uint64_t& size, std::string& reason);
bool flushFileToDisk(FileHandle file, std::string& reason);
bool closeFile(FileHandle& file, std::string& reason);
bool replaceByRename(const std::string& from, const std::string& to, std::string& reason);
bool checkStandardOutput(std::string& reason);
void treatFileSizeLimitAsWriteError();
std::string programPath(const std::string& path);
