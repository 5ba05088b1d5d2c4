/*
 * Checks that looking up an unknown name yields null bytes and size zero.
 */
#include <gtest/gtest.h>

#include "platform/embedded_assets.h"

TEST(EmbeddedAssets, UnknownNameFindsNothing) {
  EmbeddedAsset asset = findEmbeddedAsset("no-such-asset.bin");
  EXPECT_EQ(asset.bytes, nullptr);
  EXPECT_EQ(asset.size, 0u);
}
