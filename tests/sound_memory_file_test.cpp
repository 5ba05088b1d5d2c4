// The memory file: reads clamped at the end, seeks from three origins, clamped to 0..size.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/embedded_assets.h"
#include "sound/memory_file.h"
#include "sound/soundtrack.h"

namespace {

const unsigned char kBytes[10] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

struct ReadCase {
  int32_t position, count;  // before the read
  int32_t copied, after;    // bytes copied, position after
};

TEST(MemoryFile, ReadsAreClampedToTheEnd) {
  const ReadCase cases[] = {
      {0, 4, 4, 4},    // inside
      {6, 4, 4, 10},   // exactly to the end
      {8, 4, 2, 10},   // across the end: what is left
      {10, 4, 0, 10},  // at the end: nothing
      {3, 0, 0, 3},    // nothing asked
  };
  for (const ReadCase& c : cases) {
    MemoryFile file{10, c.position, kBytes};
    unsigned char buffer[16];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(readMemoryFile(buffer, c.count, &file), c.copied) << "from " << c.position;
    EXPECT_EQ(file.position, c.after) << "from " << c.position;
    EXPECT_EQ(std::memcmp(buffer, kBytes + c.position, c.copied), 0);
    EXPECT_EQ(buffer[c.copied], 0xEE) << "wrote past the bytes it returned";
  }
}

struct SeekCase {
  int32_t position, offset;
  int8_t origin;
  int32_t after;
};

TEST(MemoryFile, SeeksFromEachOriginAndClamp) {
  const SeekCase cases[] = {
      {5, 3, 0, 3},                                  // from the start
      {5, 25, 0, 10},                                // past the end: the size
      {5, -1, 0, 0},                                 // before the start: 0
      {5, 2, 1, 7},                                  // from the position
      {5, -7, 1, 0},  {5, 9, 1, 10}, {5, 0, 2, 10},  // from the end
      {5, -3, 2, 7},  {5, 4, 2, 10}, {5, 3, 3, 5},   // unknown origins leave the position
      {5, 3, -1, 5},
  };
  for (const SeekCase& c : cases) {
    MemoryFile file{10, c.position, kBytes};
    seekMemoryFile(&file, c.offset, c.origin);
    EXPECT_EQ(file.position, c.after) << "offset " << c.offset << " origin " << int(c.origin);
    EXPECT_EQ(tellMemoryFile(&file), c.after);
  }
}

TEST(MemoryFile, AfterSeekingToTheEndAReadReturnsNothing) {
  MemoryFile file{10, 2, kBytes};
  seekMemoryFile(&file, 0, 2);
  unsigned char buffer[4];
  EXPECT_EQ(readMemoryFile(buffer, 4, &file), 0);
  EXPECT_EQ(tellMemoryFile(&file), 10);
}

TEST(MemoryFile, OpensTheEmbeddedModule) {
  EmbeddedAsset module = findEmbeddedAsset("soundtrack.xm");
  if (!module.bytes) FAIL() << "soundtrack.xm is not built in";
  MusicFileHandle handle = openMemoryFile(kSongName);
  const MemoryFile* file = static_cast<const MemoryFile*>(handle);
  EXPECT_EQ(file->size, static_cast<int32_t>(module.size));
  EXPECT_EQ(file->position, 0);
  EXPECT_EQ(file->data, module.bytes);
  char id[17];
  EXPECT_EQ(readMemoryFile(id, 17, handle), 17);
  EXPECT_EQ(std::memcmp(id, "Extended Module: ", 17), 0);
  closeMemoryFile(handle);
}

}  // namespace
