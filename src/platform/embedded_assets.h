// Embedded assets: the files of assets/ (images, font strip, module), built into the
// program's read-only data by the build (cmake/EmbedAssets.cmake).
//
//   findEmbeddedAsset(name)  the bytes of assets/<name>, looked up by file name
//                            ("stars.bin"); {nullptr, 0} when no such asset was built in.
#pragma once

struct EmbeddedAsset {
  const unsigned char* bytes;  // read-only, lives for the whole process
  unsigned size;               // in bytes
};

EmbeddedAsset findEmbeddedAsset(const char* fileName);
