/*
 * Carries out the file calls directly on POSIX system calls, with a file handle being a plain
 * descriptor widened to FileHandle. Nearly every call that can fail ends in the same helper, which
 * turns errno into the caller's reason and returns false, so a call reads as "succeeded, or fail".
 * Nothing is kept between calls; the one process-wide effect is the ignored file-size signal.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Reads errno as it stands, so it must run before any other call that could change errno.
bool fail(std::string& reason) {
  reason = std::strerror(errno);
  return false;
}

int descriptor(FileHandle file) { return static_cast<int>(file); }

}  // namespace

// Type is left unset on failure. With followLinks, a link whose target is gone counts as Missing;
// without it, the link itself is reported.
bool pathType(const std::string& path, bool followLinks, PathType& type, int& permissions,
              std::string& reason) {
  struct stat info;
  const int looked = followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  permissions = 0;
  if (looked != 0) {
    if (errno != ENOENT) return fail(reason);
    type = PathType::Missing;
    return true;
  }
  type = S_ISREG(info.st_mode)   ? PathType::File
         : S_ISDIR(info.st_mode) ? PathType::Folder
         : S_ISLNK(info.st_mode) ? PathType::Link
                                 : PathType::Other;
  permissions = static_cast<int>(info.st_mode & 0777);
  return true;
}

// Follows only links at the path's last part, one per round; links among its folders stay in the
// result. A link whose target is missing fails at the next lstat.
bool resolvePath(const std::string& path, std::string& resolved, std::string& reason) {
  constexpr int kMostLinks = 40;  // as the system follows at most
  resolved = path;
  // Round n looks at the path after n links, so a chain of 40 still resolves and one of 41 ends in
  // ELOOP.
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info;
    if (lstat(resolved.c_str(), &info) != 0) return fail(reason);
    if (!S_ISLNK(info.st_mode)) return true;
    std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t length = readlink(resolved.c_str(), target.data(), target.size());
    if (length < 0) return fail(reason);
    // readlink adds no terminator and returns the real length, so the spare characters are cut off
    // here.
    target.resize(static_cast<size_t>(length));
    const size_t slash = resolved.rfind('/');
    // A relative target replaces only the last name: "out/latest" pointing to "a.png" becomes
    // "out/a.png", while "/srv/a.png" replaces the whole path.
    resolved = target[0] == '/' || slash == std::string::npos
                   ? target
                   : resolved.substr(0, slash + 1) + target;
  }
  errno = ELOOP;
  return fail(reason);
}

bool canWriteFile(const std::string& path, std::string& reason) {
  // access only asks and opens nothing; a missing file fails too.
  return access(path.c_str(), W_OK) == 0 || fail(reason);
}

bool folderIsEmpty(const std::string& path, bool& empty, std::string& reason) {
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) return fail(reason);
  empty = true;
  while (const dirent* entry = readdir(folder))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      empty = false;
  closedir(folder);
  return true;
}

bool makeFolder(const std::string& path, bool& made, std::string& reason) {
  made = mkdir(path.c_str(), 0777) == 0;
  // An existing name returns true with made false, so a caller can tell which folders it made
  // itself.
  return made || errno == EEXIST || fail(reason);
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

void removeFolder(const std::string& path) { rmdir(path.c_str()); }

std::string temporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder == nullptr || folder[0] == '\0' ? "/tmp" : folder;
}

bool createFile(const std::string& path, FileHandle& file, bool& nameTaken, std::string& reason) {
  // O_EXCL makes the existence check and the creation one step, and refuses even a dangling link
  // at path.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  nameTaken = fd < 0 && errno == EEXIST;
  if (fd < 0) return fail(reason);
  file = fd;
  return true;
}

bool createUniqueFile(const std::string& stem, const std::string& suffix, FileHandle& file,
                      std::string& path, std::string& reason) {
  path = stem + "XXXXXX" + suffix;
  // Writes the chosen characters over the X's inside path itself; the suffix length tells it where
  // they end.
  const int fd = mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) return fail(reason);
  file = fd;
  return true;
}

bool writeToFile(FileHandle file, const unsigned char* bytes, size_t size, size_t& written,
                 std::string& reason) {
  const ssize_t count = write(descriptor(file), bytes, size);
  written = count > 0 ? static_cast<size_t>(count) : 0;
  // A short or interrupted write still returns true, so the caller must go on from written until
  // all bytes are out.
  return count >= 0 || errno == EINTR || fail(reason);
}

bool setFilePermissions(FileHandle file, int permissions, std::string& reason) {
  return fchmod(descriptor(file), static_cast<mode_t>(permissions)) == 0 || fail(reason);
}

void copyFileOwner(const std::string& from, FileHandle file) {
  struct stat old, made;
  if (stat(from.c_str(), &old) != 0 || fstat(descriptor(file), &made) != 0) return;
  // Each on its own, failures ignored: a user may not give a file away, but may keep its
  // group.
  if (old.st_uid != made.st_uid) fchown(descriptor(file), old.st_uid, static_cast<gid_t>(-1));
  // An id of -1 leaves that half of the ownership unchanged.
  if (old.st_gid != made.st_gid) fchown(descriptor(file), static_cast<uid_t>(-1), old.st_gid);
}

bool fileSize(const std::string& path, uint64_t& size, std::string& reason) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return fail(reason);
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool flushFileToDisk(FileHandle file, std::string& reason) {
  return fsync(descriptor(file)) == 0 || fail(reason);
}

bool closeFile(FileHandle& file, std::string& reason) {
  const int closed = close(descriptor(file));
  // Cleared even when close fails, since the descriptor number may already be reused and a second
  // close could hit another file.
  file = kNoFile;
  return closed == 0 || fail(reason);
}

bool replaceByRename(const std::string& from, const std::string& to, std::string& reason) {
  // Both names must be on the same file system, or rename fails.
  return rename(from.c_str(), to.c_str()) == 0 || fail(reason);
}

bool checkStandardOutput(std::string& reason) {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0) return fail(reason);
  if ((flags & O_ACCMODE) != O_RDONLY) return true;
  errno = EBADF;  // the stand-in for a closed standard output (standard_streams.h)
  return fail(reason);
}

// With the signal ignored, write fails with EFBIG, which writeToFile reports like other errors.
void treatFileSizeLimitAsWriteError() { std::signal(SIGXFSZ, SIG_IGN); }

std::string programPath(const std::string& path) { return path; }
