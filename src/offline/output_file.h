// Output files written so that a failure never harms what was there before.
//
// A file the program replaces is written to a temporary file in the same folder and renamed
// over it only once every byte is on disk; a failed or interrupted write removes the
// temporary file and leaves the old one as it was. Nothing that is not a regular file is
// ever written, truncated or removed. Every failure comes with a one-line reason that names
// the path and gives the system's error text.
//
//   checkOutputTarget(path, error)   true when path may be replaced: it does not exist, or it
//                                    is a regular file, or a link to one, that we may write.
//   beginOutputFile(path, file, error)  creates an empty temporary file for path in the
//                                    folder of the file path ends up at (links followed),
//                                    named ".quartzmoth-<pid>-<n>" plus path's extension,
//                                    with the permissions of the file it will replace and,
//                                    where this program may set them, its owner and group.
//                                    Replacing gives the target path a new file: another
//                                    hard link to the old file keeps the old content.
//   writeOutputBytes(file, bytes, size, error)  appends bytes to the temporary file.
//   commitOutputFile(file, error)    flushes the temporary file to disk and renames it over
//                                    the target; on failure the temporary file is removed.
//   discardOutputFile(file)          removes the temporary file; harmless when there is none.
//                                    An OutputFile dropped before its commit discards itself.
//   replaceFile(path, bytes, error)  all of the above for bytes already in memory.
//   createNewFile(path, fill or bytes, error)  writes a file that must not exist yet (never
//                                    replaces anything); removes it again if the write fails.
//                                    The file stays owned (stop_signals.h) until the caller
//                                    disowns it: a stop the run cannot serve takes it away.
//   createTemporaryFile(suffix, fill or bytes, file, error)  writes the bytes to a new file of a unique
//                                    name ending in suffix in $TMPDIR (or /tmp); file.path
//                                    names it. The file is removed when file is dropped
//                                    or another TemporaryFile is moved into it.
//
// A file's content comes from fill(write, error), which hands it over a piece at a time,
// in order, through write(bytes, size, error); either returns false, with a one-line error,
// to give up. So a large file (the soundtrack) is never held whole in memory.
//
// Writes stop with "interrupted" as their reason once a stop signal has arrived. Every
// temporary file is owned (stop_signals.h) from the moment it exists until it is renamed into
// place or removed, so that a stop the run cannot serve still takes it away.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

using WriteBytes =
    std::function<bool(const unsigned char* bytes, size_t size, std::string& error)>;
using FillBytes = std::function<bool(const WriteBytes& write, std::string& error)>;

struct OutputFile {
  std::string target;       // the file to replace or create, links resolved
  std::string temporary;    // the temporary file in the target's folder; "" when none
  FileHandle fd = kNoFile;  // open for writing while the file is in progress

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();
};

struct TemporaryFile {
  std::string path;  // the file; "" when none

  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  TemporaryFile& operator=(TemporaryFile&& other);
  ~TemporaryFile();
};

bool checkOutputTarget(const std::string& path, std::string& error);
bool beginOutputFile(const std::string& path, OutputFile& file, std::string& error);
bool writeOutputBytes(OutputFile& file, const unsigned char* bytes, size_t size,
                      std::string& error);
bool commitOutputFile(OutputFile& file, std::string& error);
void discardOutputFile(OutputFile& file);
bool replaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                 std::string& error);
bool createNewFile(const std::string& path, const FillBytes& fill, std::string& error);
bool createNewFile(const std::string& path, const std::vector<unsigned char>& bytes,
                   std::string& error);
bool createTemporaryFile(const char* suffix, const FillBytes& fill, TemporaryFile& file,
                         std::string& error);
bool createTemporaryFile(const char* suffix, const std::vector<unsigned char>& bytes,
                         TemporaryFile& file, std::string& error);
