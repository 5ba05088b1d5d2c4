// Windows closes a window through its messages (a close counts as Escape) and has no
// connection to a display server that another program can cut: nothing to watch.
#include "platform/display_connection.h"

void watchDisplayConnection(const char*) {}
