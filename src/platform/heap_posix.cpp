// The start-up heap on Linux (glibc's allocator).
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "platform/heap.h"

namespace {

// The heap the start-up fills: about 40 MB of textures, meshes and driver state.
constexpr size_t kStartupHeapBytes = size_t(64) << 20;
constexpr uintptr_t kHugePageBytes = uintptr_t(2) << 20;

}  // namespace

void prepareStartupHeap() {
  // Blocks of any size up to the whole heap come from one heap that keeps what is freed, so
  // the driver's texture storage and the toolkit's buffers reuse pages instead of mapping
  // fresh ones.
  mallopt(M_MMAP_THRESHOLD, int(kStartupHeapBytes));
  mallopt(M_TRIM_THRESHOLD, int(kStartupHeapBytes * 4));
  // Grow the heap once and ask for huge pages on it: one fault per 2 MB instead of 512. Where
  // the system offers no huge pages the advice is ignored.
  char* block = static_cast<char*>(std::malloc(kStartupHeapBytes - 4096));
  if (block == nullptr) return;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kHugePageBytes - 1) &
                          ~(kHugePageBytes - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + kStartupHeapBytes - 4096) &
                        ~(kHugePageBytes - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  std::free(block);
}
