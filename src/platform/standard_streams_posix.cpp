// Standard streams on POSIX: descriptors 0, 1 and 2.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

struct StandardStreams {
  std::atomic<int> savedError{-1};  // standard error's own descriptor while it is muted
};
StandardStreams streams;

}  // namespace

void keepStandardStreamsOpen() {
  // open() takes the lowest free descriptor, so a closed 0, 1 or 2 is filled in order. Read
  // only: a write to a stand-in fails as a write to a closed descriptor does.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int standIn = open("/dev/null", O_RDONLY);
    if (standIn >= 0 && standIn != fd) close(standIn);
  }
}

void muteErrorOutput() {
  if (streams.savedError.load() >= 0) return;
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0) {
    streams.savedError.store(saved);
  } else if (saved >= 0) {
    close(saved);
  }
  if (nowhere >= 0) close(nowhere);
}

void restoreErrorOutput() {
  const int saved = streams.savedError.exchange(-1);
  if (saved < 0) return;
  dup2(saved, STDERR_FILENO);
  close(saved);
}

bool errorOutputIsTerminal() { return isatty(STDERR_FILENO) != 0; }

void writeErrorLineNow(const char* text) {
  iovec parts[2] = {{const_cast<char*>(text), std::strlen(text)}, {const_cast<char*>("\n"), 1}};
  while (writev(STDERR_FILENO, parts, 2) < 0 && errno == EINTR) {
  }
}
