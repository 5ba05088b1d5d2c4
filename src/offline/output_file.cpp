#include "offline/output_file.h"

#include <utility>

#include "platform/process.h"
#include "platform/stop_signals.h"

namespace {

constexpr size_t kWriteChunk = 1 << 20;  // bytes per write, so a stop signal is seen soon
constexpr int kTemporaryNameTries = 100;

struct OutputFiles {
  unsigned temporaryCount;  // temporary files named so far, for unique names
};
OutputFiles outputs;

std::string failure(const std::string& path, const std::string& reason) {
  return "cannot write " + path + ": " + reason;
}

// A failed write's reason: "interrupted" once a stop signal has come, the system's otherwise.
std::string writeFailure(const std::string& path, const std::string& reason) {
  return stopSignal() != 0 ? "writing " + path + " was interrupted" : failure(path, reason);
}

// The folder part of path with its trailing '/', or "" for a bare name.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// ".ext" of the last path component, or "" when it has none.
std::string extensionOf(const std::string& path) {
  const size_t start = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
  const size_t dot = path.rfind('.');
  return dot == std::string::npos || dot <= start ? "" : path.substr(dot);
}

// Where a write to path lands: path itself when nothing is there, the regular file it names
// or links to otherwise. existing gets that file's permission bits, or -1 for a new file.
bool resolveTarget(const std::string& path, std::string& target, int& existing,
                   std::string& error) {
  PathType type = PathType::Missing;
  int permissions = 0;
  std::string reason;
  existing = -1;
  target = path;
  if (!pathType(path, false, type, permissions, reason)) {
    error = failure(path, reason);
    return false;
  }
  if (type == PathType::Missing) return true;
  if (type == PathType::Link) {
    if (!pathType(path, true, type, permissions, reason) || type == PathType::Missing ||
        !resolvePath(path, target, reason)) {
      error = "cannot write " + path + ": it is a link to nothing that can be written";
      return false;
    }
  }
  if (type != PathType::File) {
    error = "cannot write " + path + ": not a regular file; give the path of a file";
    return false;
  }
  if (!canWriteFile(target, reason)) {
    error = failure(path, reason);
    return false;
  }
  existing = permissions;
  return true;
}

// Writes every byte to file, in chunks, stopping early once a stop signal has come; false
// with error naming path otherwise.
bool writeAll(FileHandle file, const std::string& path, const unsigned char* bytes, size_t size,
              std::string& error) {
  std::string reason;
  while (size > 0) {
    size_t written = 0;
    if (stopSignal() != 0 ||
        !writeToFile(file, bytes, size < kWriteChunk ? size : kWriteChunk, written, reason)) {
      error = writeFailure(path, reason);
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

// Removes a file of this run; the stop watchdog no longer needs to.
void removeTemporary(const std::string& path) {
  removeFile(path);
  disownRunFile(path);
}

// Owns the file just made at path, with the stop clean-up held since before it was made;
// where there is no memory left to note it, the file goes again.
bool ownNewFile(FileHandle& file, const std::string& path, std::string& reason) {
  if (ownRunFile(path)) return true;
  std::string ignored;
  closeFile(file, ignored);
  removeFile(path);
  reason = "out of memory";
  return false;
}

// Writes fill's bytes to file, a file this run just created at path, and closes it; on
// failure the file is removed again.
bool fillNewFile(FileHandle file, const std::string& path, const FillBytes& fill,
                 std::string& error) {
  const bool written =
      fill([&](const unsigned char* bytes, size_t size,
               std::string& writeError) { return writeAll(file, path, bytes, size, writeError); },
           error);
  std::string reason;
  const bool closed = closeFile(file, reason);
  if (written && closed) return true;
  if (written) error = failure(path, reason);
  removeTemporary(path);
  return false;
}

// The fill that hands over bytes already in memory.
FillBytes fillWith(const std::vector<unsigned char>& bytes) {
  return [&bytes](const WriteBytes& write, std::string& error) {
    return write(bytes.data(), bytes.size(), error);
  };
}

}  // namespace

OutputFile::~OutputFile() { discardOutputFile(*this); }

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) {
  if (!path.empty() && path != other.path) removeTemporary(path);
  path = std::move(other.path);
  other.path.clear();
  return *this;
}

TemporaryFile::~TemporaryFile() {
  if (!path.empty()) removeTemporary(path);
}

bool checkOutputTarget(const std::string& path, std::string& error) {
  std::string target;
  int existing = -1;
  return resolveTarget(path, target, existing, error);
}

bool beginOutputFile(const std::string& path, OutputFile& file, std::string& error) {
  discardOutputFile(file);
  file.target.clear();
  int existing = -1;
  if (!resolveTarget(path, file.target, existing, error)) return false;
  const std::string stem =
      folderOf(file.target) + ".quartzmoth-" + std::to_string(currentProcessId());
  const std::string extension = extensionOf(file.target);
  std::string reason;
  for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
    const std::string name = stem + "-" + std::to_string(outputs.temporaryCount++) + extension;
    bool nameTaken = false;
    holdStopCleanup();
    const bool made = createFile(name, file.fd, nameTaken, reason) &&
                      ownNewFile(file.fd, name, reason);
    releaseStopCleanup();
    if (made) {
      file.temporary = name;
      if (existing < 0) return true;
      // The new file takes the old one's owner and group (as far as this program may: root
      // replacing a user's file must not leave it root's), then its permissions, which a
      // change of owner can clear.
      copyFileOwner(file.target, file.fd);
      if (!setFilePermissions(file.fd, existing, reason)) {
        error = failure(path, reason);
        discardOutputFile(file);
        return false;
      }
      return true;
    }
    if (!nameTaken) break;
  }
  error = failure(path, reason);
  return false;
}

bool writeOutputBytes(OutputFile& file, const unsigned char* bytes, size_t size,
                      std::string& error) {
  return writeAll(file.fd, file.target, bytes, size, error);
}

bool commitOutputFile(OutputFile& file, std::string& error) {
  std::string reason;
  if (!flushFileToDisk(file.fd, reason)) {
    error = writeFailure(file.target, reason);
    discardOutputFile(file);
    return false;
  }
  const bool closed = closeFile(file.fd, reason);
  if (!closed || stopSignal() != 0) {
    error = writeFailure(file.target, reason);
    discardOutputFile(file);
    return false;
  }
  if (!replaceByRename(file.temporary, file.target, reason)) {
    error = failure(file.target, reason);
    discardOutputFile(file);
    return false;
  }
  disownRunFile(file.temporary);
  file.temporary.clear();
  return true;
}

void discardOutputFile(OutputFile& file) {
  std::string reason;
  if (file.fd != kNoFile) closeFile(file.fd, reason);
  if (!file.temporary.empty()) removeTemporary(file.temporary);
  file.temporary.clear();
}

bool replaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                 std::string& error) {
  OutputFile file;
  return beginOutputFile(path, file, error) &&
         writeOutputBytes(file, bytes.data(), bytes.size(), error) &&
         commitOutputFile(file, error);
}

bool createNewFile(const std::string& path, const FillBytes& fill, std::string& error) {
  FileHandle file = kNoFile;
  bool nameTaken = false;
  std::string reason;
  holdStopCleanup();
  const bool made = createFile(path, file, nameTaken, reason) && ownNewFile(file, path, reason);
  releaseStopCleanup();
  if (!made) {
    error = failure(path, reason);
    return false;
  }
  return fillNewFile(file, path, fill, error);
}

bool createTemporaryFile(const char* suffix, const FillBytes& fill, TemporaryFile& file,
                         std::string& error) {
  FileHandle handle = kNoFile;
  std::string name, reason;
  file = TemporaryFile{};
  holdStopCleanup();
  const bool made =
      createUniqueFile(temporaryFolder() + "/quartzmoth-", suffix, handle, name, reason) &&
      ownNewFile(handle, name, reason);
  releaseStopCleanup();
  if (!made) {
    error = failure(name, reason);
    return false;
  }
  if (!fillNewFile(handle, name, fill, error)) return false;
  file.path = name;
  return true;
}

bool createNewFile(const std::string& path, const std::vector<unsigned char>& bytes,
                   std::string& error) {
  return createNewFile(path, fillWith(bytes), error);
}

bool createTemporaryFile(const char* suffix, const std::vector<unsigned char>& bytes,
                         TemporaryFile& file, std::string& error) {
  return createTemporaryFile(suffix, fillWith(bytes), file, error);
}
