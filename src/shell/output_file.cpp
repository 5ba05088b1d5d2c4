/*
 * Writes files so that a failure or a stop signal leaves no half-written result under the wanted
 * name. Replacing goes through a temporary file in the target's folder: beginOutputFile opens it,
 * writeOutputBytes fills it, and commitOutputFile renames it over the target or, on failure,
 * removes it. After a failed write the caller must call discardOutputFile, as replaceFile does.
 * createNewFile and createTemporaryFile write straight to a file they have just created and remove
 * it if filling fails.
 */
#include "shell/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "shell/stop_signals.h"

namespace {

constexpr size_t kWriteChunk = 1 << 20;  // bytes per write, so a stop signal is seen soon
constexpr int kTemporaryNameTries = 100;

struct OutputFiles {
  unsigned temporaryCount;  // temporary files named so far, for unique names
};
// Starts at zero and goes up with each name tried, so no two tries in a run share a number until
// it wraps.
OutputFiles outputs;

std::string failure(const std::string& path, int errorNumber) {
  return "cannot write " + path + ": " + std::strerror(errorNumber);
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
  // A dot that opens the name doesn't count, so "a/.cfg" has no extension; nor does one in a
  // folder, as in "a.b/c".
  return dot == std::string::npos || dot <= start ? "" : path.substr(dot);
}

// Where a write to path lands: path itself when nothing is there, the regular file it names
// or links to otherwise. existing gets that file's permission bits, or -1 for a new file.
bool resolveTarget(const std::string& path, std::string& target, int& existing,
                   std::string& error) {
  struct stat info;
  existing = -1;
  target = path;
  // lstat looks at a link itself, so a dangling link isn't mistaken for a free name.
  if (lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    error = failure(path, errno);
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    // stat refills info from the file behind the link, so the checks below judge that file. With
    // realpath's result as target, the later rename replaces the file and leaves the link in
    // place.
    if (stat(path.c_str(), &info) != 0 || realpath(path.c_str(), resolved) == nullptr) {
      error = "cannot write " + path + ": it is a link to nothing that can be written";
      return false;
    }
    target = resolved;
  }
  // The rename would put a plain file in place of a device or a pipe.
  if (!S_ISREG(info.st_mode)) {
    error = "cannot write " + path + ": not a regular file; give the path of a file";
    return false;
  }
  // rename asks for write permission on the folder, not on the file, so a read-only file would be
  // replaced without this test.
  if (access(target.c_str(), W_OK) != 0) {
    error = failure(path, errno);
    return false;
  }
  existing = static_cast<int>(info.st_mode & 0777);
  return true;
}

// Writes every byte to fd, in chunks; false with errno set, or EINTR after a stop signal.
bool writeAll(int fd, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    if (stopSignal() != 0) {
      errno = EINTR;
      return false;
    }
    const ssize_t written = write(fd, bytes, size < kWriteChunk ? size : kWriteChunk);
    if (written < 0) {
      // Goes back to the stop signal test: a signal that isn't a stop just repeats the write.
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked; the rest goes out in the next round.
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

std::string writeFailure(const std::string& path, int errorNumber) {
  return errorNumber == EINTR && stopSignal() != 0 ? "writing " + path + " was interrupted"
                                                   : failure(path, errorNumber);
}

// Writes bytes to fd, a file this run just created at path, and closes it; on failure the
// file is removed again.
bool fillNewFile(int fd, const std::string& path, const std::vector<unsigned char>& bytes,
                 std::string& error) {
  const bool written = writeAll(fd, bytes.data(), bytes.size());
  // Saved because close may change errno. close runs even after a failed write, and its own
  // failure counts as a failed write too.
  const int writeError = errno;
  const bool closed = close(fd) == 0;
  if (written && closed) return true;
  error = written ? failure(path, errno) : writeFailure(path, writeError);
  unlink(path.c_str());
  return false;
}

}  // namespace

// Creates nothing, so a path can be tried before any long work; beginOutputFile resolves it
// afresh.
bool checkOutputTarget(const std::string& path, std::string& error) {
  std::string target;
  int existing = -1;
  return resolveTarget(path, target, existing, error);
}

bool beginOutputFile(const std::string& path, OutputFile& file, std::string& error) {
  file = OutputFile{};
  int existing = -1;
  if (!resolveTarget(path, file.target, existing, error)) return false;
  // The same folder means the same file system, which rename needs. For "/v/show.mp4" and process
  // 4242 the first name is "/v/.quartzmoth-4242-0.mp4".
  const std::string stem = folderOf(file.target) + ".quartzmoth-" + std::to_string(getpid());
  const std::string extension = extensionOf(file.target);
  for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
    const std::string name = stem + "-" + std::to_string(outputs.temporaryCount++) + extension;
    // O_EXCL makes a taken name fail with EEXIST, and the next number is tried.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file.temporary = name;
      file.fd = fd;
      // The umask cuts the mode given to open, so the old file's permission bits are set
      // separately. The name and descriptor are stored first so that discardOutputFile can clean
      // up.
      if (existing >= 0 && fchmod(fd, static_cast<mode_t>(existing)) != 0) {
        error = failure(path, errno);
        discardOutputFile(file);
        return false;
      }
      return true;
    }
    if (errno != EEXIST) break;
  }
  error = failure(path, errno);
  return false;
}

bool writeOutputBytes(OutputFile& file, const unsigned char* bytes, size_t size,
                      std::string& error) {
  if (writeAll(file.fd, bytes, size)) return true;
  error = writeFailure(file.target, errno);
  return false;
}

bool commitOutputFile(OutputFile& file, std::string& error) {
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (fsync(file.fd) != 0) {
    error = writeFailure(file.target, errno);
    discardOutputFile(file);
    return false;
  }
  const int closed = close(file.fd);
  // Cleared before any failure is handled, so discardOutputFile can't close the descriptor twice.
  file.fd = -1;
  // Last look for a stop signal: up to here the old file is untouched.
  if (closed != 0 || stopSignal() != 0) {
    error = writeFailure(file.target, closed != 0 ? errno : EINTR);
    discardOutputFile(file);
    return false;
  }
  // Swaps the file in one step, so a reader finds either the old content or the whole new one.
  if (rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    error = failure(file.target, errno);
    discardOutputFile(file);
    return false;
  }
  file.temporary.clear();
  return true;
}

// May be called again, or after a commit: a descriptor of -1 and an empty name leave nothing to
// do.
void discardOutputFile(OutputFile& file) {
  if (file.fd >= 0) close(file.fd);
  file.fd = -1;
  if (!file.temporary.empty()) unlink(file.temporary.c_str());
  file.temporary.clear();
}

bool replaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                 std::string& error) {
  OutputFile file;
  if (!beginOutputFile(path, file, error)) return false;
  if (!writeOutputBytes(file, bytes.data(), bytes.size(), error)) {
    discardOutputFile(file);
    return false;
  }
  return commitOutputFile(file, error);
}

bool createNewFile(const std::string& path, const std::vector<unsigned char>& bytes,
                   std::string& error) {
  // O_EXCL refuses whatever already has this name, even a dangling link.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = failure(path, errno);
    return false;
  }
  return fillNewFile(fd, path, bytes, error);
}

bool createTemporaryFile(const char* suffix, const std::vector<unsigned char>& bytes,
                         std::string& path, std::string& error) {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
  std::string name = std::string(folder) + "/quartzmoth-XXXXXX" + suffix;
  // mkostemps replaces the six X's inside name itself; the suffix length, 4 for ".wav", tells it
  // where they end.
  const int fd = mkostemps(name.data(), static_cast<int>(std::strlen(suffix)), O_CLOEXEC);
  if (fd < 0) {
    error = failure(name, errno);
    return false;
  }
  if (!fillNewFile(fd, name, bytes, error)) return false;
  // Set only on success. The file stays until the caller removes it.
  path = name;
  return true;
}
