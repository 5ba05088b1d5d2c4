// The X display's connection: Xlib's handlers for a broken connection and a refused request,
// which by default print several lines each and leave through exit() (whose clean-up can
// abort on a thread still running).
#include "platform/display_connection.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>

#include "platform/standard_streams.h"

namespace {

struct Watch {
  std::atomic<const char*> message{nullptr};  // the one line said on the way out
  bool handling = false;                      // the handlers are in place
};
Watch watch;

[[noreturn]] void endWithMessage() {
  restoreErrorOutput();
  writeErrorLineNow(watch.message.load());
  std::_Exit(1);
}

int onBrokenConnection(Display*) { endWithMessage(); }
int onRefusedRequest(Display*, XErrorEvent*) { endWithMessage(); }

}  // namespace

// Set once, before the display is opened: SDL puts its own handler for refused requests in
// front of this one and hands the error on to it.
void watchDisplayConnection(const char* message) {
  watch.message.store(message);
  if (watch.handling) return;
  watch.handling = true;
  XSetIOErrorHandler(onBrokenConnection);
  XSetErrorHandler(onRefusedRequest);
}
