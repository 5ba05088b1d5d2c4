// The start-up heap on Windows: left as the system sets it up. The C runtime allocates from a
// system heap (low-fragmentation for small blocks, big blocks mapped one by one) that offers
// no setting like glibc's thresholds, and large pages need a privilege that ordinary users
// lack, so there is nothing to prepare.
#include "platform/heap.h"

void prepareStartupHeap() {}
