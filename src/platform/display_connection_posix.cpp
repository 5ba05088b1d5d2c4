// The X display's connection: Xlib's handlers for a broken connection and a refused request,
// which by default print several lines each and leave through exit() (whose clean-up can
// abort on a thread still running); and the copies of the connection that forked processes
// hold.
#include "platform/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "platform/process.h"
#include "platform/standard_streams.h"

namespace {

struct Watch {
  std::atomic<const char*> message{nullptr};  // the one line said on the way out
  bool handling = false;                      // the handlers are in place
  pid_t forking = 0;                          // the process that forks, set just before
};
Watch watch;

[[noreturn]] void endWithMessage() {
  restoreErrorOutput();
  writeErrorLineNow(watch.message.load());
  std::_Exit(1);
}

int onBrokenConnection(Display*) { endWithMessage(); }
int onRefusedRequest(Display*, XErrorEvent*) { endWithMessage(); }

// SDL shows a message box on X in a forked copy of the program, which holds the program's
// display connection too: outliving the program (ended by a deadline or a signal while the
// box waits), it would keep the show's window on the screen, answering nothing. The copy
// is killed when the program ends, and ends at once if the program is gone already.
// Programs started with posix_spawn (ffmpeg) never run these handlers.
void beforeFork() { watch.forking = getpid(); }
void inForkedChild() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != watch.forking) _exit(1);
}

}  // namespace

// Set once, before the display is opened: SDL puts its own handler for refused requests in
// front of this one and hands the error on to it. A write to a connection the server has cut
// must fail and reach the handler, not end the program by SIGPIPE first.
void watchDisplayConnection(const char* message) {
  watch.message.store(message);
  if (watch.handling) return;
  watch.handling = true;
  ignoreBrokenPipes();
  pthread_atfork(beforeFork, nullptr, inForkedChild);
  XSetIOErrorHandler(onBrokenConnection);
  XSetErrorHandler(onRefusedRequest);
}

// SDL's own size when the window is not on X (Wayland, or a driver that shows no window).
void windowSizeOnDisplay(SDL_Window* window, int& width, int& height) {
  SDL_GL_GetDrawableSize(window, &width, &height);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Window root = 0;
  int x = 0, y = 0;
  unsigned int serverWidth = 0, serverHeight = 0, border = 0, depth = 0;
  if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &serverWidth,
                   &serverHeight, &border, &depth) == 0)
    return;
  width = int(serverWidth);
  height = int(serverHeight);
}
