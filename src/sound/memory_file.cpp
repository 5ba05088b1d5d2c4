/*
 * Serves a block of bytes already in memory through file-style calls. Opening picks the bytes, the
 * override if one is set and otherwise the embedded asset, and records them in a heap object whose
 * address is the handle the other calls cast back. A later change of override leaves open handles
 * on their old bytes.
 */
#include "sound/memory_file.h"

#include <cstring>

#include "platform/embedded_assets.h"

// Bytes that stand in for the module while a test has set them.
static EmbeddedAsset sourceOverride = {nullptr, 0};

void useMemoryFileSource(const unsigned char* bytes, int32_t size) {
  sourceOverride = {bytes, static_cast<unsigned>(size)};
}

MusicFileHandle openMemoryFile(const char*) {
  EmbeddedAsset module = sourceOverride.bytes ? sourceOverride
                                              : findEmbeddedAsset("soundtrack.xm");
  MemoryFile* file = new MemoryFile;
  file->size = static_cast<int32_t>(module.size);
  file->position = 0;
  file->data = module.bytes;
  return file;
}

void closeMemoryFile(MusicFileHandle handle) { delete static_cast<MemoryFile*>(handle); }

int32_t readMemoryFile(void* buffer, int32_t count, MusicFileHandle handle) {
  MemoryFile* file = static_cast<MemoryFile*>(handle);
  // With size 10 and position 8, a request for 4 becomes 2; the next one becomes 0 and skips the
  // copy.
  if (file->position + count >= file->size) count = file->size - file->position;
  if (count > 0) std::memcpy(buffer, file->data + file->position, count);
  file->position += count;
  return count;
}

void seekMemoryFile(MusicFileHandle handle, int32_t offset, int8_t origin) {
  MemoryFile* file = static_cast<MemoryFile*>(handle);
  if (origin == 0) file->position = offset;
  else if (origin == 1) file->position = file->position + offset;
  else if (origin == 2) file->position = file->size + offset;
  // Keeps size - position from going negative in the next read.
  if (file->position > file->size) file->position = file->size;
  if (file->position < 0) file->position = 0;
}

int32_t tellMemoryFile(MusicFileHandle handle) {
  return static_cast<MemoryFile*>(handle)->position;
}
