// The memory file: the embedded module seen as a file, for the module player's loader.
//
//   openMemoryFile(name)        a new MemoryFile over the embedded soundtrack.xm: size its
//                               length, position 0; the name is not looked at. Size 0 and no
//                               data when the module was not built in.
//   closeMemoryFile(file)       frees the record.
//   readMemoryFile(buf, n, f)   copies up to n bytes from the position into buf and moves the
//                               position past them; a read that reaches the end copies what
//                               is left (0 at the end). Returns the bytes copied.
//   seekMemoryFile(f, off, o)   origin 0: position = off; 1: position + off; 2: size + off;
//                               any other origin leaves it. The result is clamped to 0..size.
//   tellMemoryFile(f)           the position.
//   useMemoryFileSource(b, n)   files opened from now on show these n bytes instead of the
//                               embedded module (tests); useMemoryFileSource(nullptr, 0)
//                               goes back to the module.
//
// The player holds an open file as an opaque handle (MusicFileHandle); these functions are
// the five file callbacks it is given.
#pragma once
#include <cstdint>

struct MemoryFile {
  int32_t size;               // bytes in the module
  int32_t position;           // 0..size
  const unsigned char* data;  // the module's first byte; not owned
};

using MusicFileHandle = void*;  // an open MemoryFile, as the player sees it

MusicFileHandle openMemoryFile(const char* name);
void closeMemoryFile(MusicFileHandle handle);
int32_t readMemoryFile(void* buffer, int32_t count, MusicFileHandle handle);
void seekMemoryFile(MusicFileHandle handle, int32_t offset, int8_t origin);
int32_t tellMemoryFile(MusicFileHandle handle);
void useMemoryFileSource(const unsigned char* bytes, int32_t size);
