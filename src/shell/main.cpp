// quartzmoth: plays the show, or renders it offline (see usageText()). Three stages: the
// command line, a heap ready for what the show builds, then live play or the offline run.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "offline/offline.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/heap.h"
#include "platform/message_line.h"
#include "platform/standard_streams.h"
#include "platform/stop_signals.h"
#include "platform/tick_clock.h"
#include "shell/help.h"
#include "shell/live.h"
#include "shell/options.h"

namespace {

// Writes text to standard output, all of it or a message saying why not.
bool printToStdout(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return true;
  std::fprintf(stderr, "quartzmoth: cannot write to standard output: %s\n", std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) try {
  keepStandardStreamsOpen();
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quartzmoth: %s (see --help)\n", oneLine(error).c_str());
    return 2;
  }
  if (options.mode == RunMode::Help) return printToStdout(usageText()) ? 0 : 1;
  if (options.mode == RunMode::Version)
    return printToStdout("quartzmoth " QUARTZMOTH_VERSION "\n") ? 0 : 1;
  if (options.mode == RunMode::Settings) {
    // A screen saver's settings, asked for by Windows: there are none to set.
    constexpr const char* kNoSettings = "quartzmoth has no settings to change.";
    return showInformationBox(kNoSettings) ||
                   printToStdout("quartzmoth has no settings to change.\n")
               ? 0
               : 1;
  }

  prepareStartupHeap();
  usePace(options.pace);  // live, offline and in every seek alike
  return options.mode == RunMode::Live ? runLive(options) : runOffline(options.offline);
} catch (const std::bad_alloc&) {
  // Memory ran out, or (below) a thread could not start: an ordinary failure, with nothing
  // left of what the run wrote.
  removeRunFiles();
  reportError("out of memory");
  return 1;
} catch (const std::system_error& failure) {
  removeRunFiles();
  reportError(std::string("cannot start a thread: ") + failure.code().message());
  return 1;
}
