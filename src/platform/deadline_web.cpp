// The deadlines in a web page: none. A page runs on the browser's one thread, where no
// watchdog can run beside a call that does not return; the browser itself offers to stop a
// page that stops answering.
#include "platform/deadline.h"

#include <cstdint>

void startDeadline(uint32_t, int, const char*) {}
void stopDeadline() {}
void startStartupWatch(uint32_t, const char*, uint32_t, const char*) {}
void stopStartupWatch() {}
void holdDeadlines() {}
void resumeDeadlines() {}
