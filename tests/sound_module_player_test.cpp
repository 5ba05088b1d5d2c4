// The module player's volume: the samples the sound device gets are the song's, scaled by
// the volume, while the song's own mix stays as it is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/embedded_assets.h"
#include "sound/memory_file.h"
#include "sound/module_player.h"

namespace {

TEST(ScaleToVolume, ScalesTowardsZeroAndLeavesAFullVolumeAlone) {
  const struct {
    int16_t in;
    int percent;
    int16_t out;
  } cases[] = {
      {1000, 100, 1000},    {1000, 70, 700},       {-1000, 70, -700}, {32767, 50, 16383},
      {-32768, 50, -16384}, {-32768, 100, -32768}, {15, 10, 1},       {-15, 10, -1},
      {9, 10, 0},           {12345, 0, 0},         {-7, 200, -7},
  };
  for (const auto& c : cases) {
    int16_t sample = c.in;
    scaleToVolume(&sample, 1, c.percent);
    EXPECT_EQ(sample, c.out) << c.in << " at " << c.percent << " %";
  }
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The samples SDL's disk driver wrote for the device, from the first one that is not silent
// (the device writes silence until the song starts).
std::vector<int16_t> heardFrom(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
  size_t first = 0;
  while (first < samples.size() && samples[first] == 0) ++first;
  return std::vector<int16_t>(samples.begin() + first, samples.end());
}

// Plays the song on SDL's disk driver at percent for a moment: what the device got.
std::vector<int16_t> playAtVolume(int percent, const std::string& path) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  setPlayerFileCallbacks(openMemoryFile, closeMemoryFile, readMemoryFile, seekMemoryFile,
                         tellMemoryFile);
  setPlayerVolume(percent);
  EXPECT_TRUE(initPlayer(44100));
  PlayerSong* song = loadPlayerSong("x");
  EXPECT_NE(song, nullptr);
  if (song == nullptr) return {};
  playPlayerSong(song);
  // Until the audio thread has mixed 0.5 s of it (up to 10 s on a busy machine).
  for (int i = 0; i < 1000 && playerSongSeconds(song) < 0.5; i++) sleepMs(10);
  freePlayerSong(song);
  closePlayer();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  setPlayerVolume(100);
  return heardFrom(path);
}

TEST(PlayerVolume, TheDeviceGetsTheSongScaledByTheVolume) {
  if (!findEmbeddedAsset("soundtrack.xm").bytes) FAIL() << "soundtrack.xm is not built in";
  // The song's first 0.25 s as mixed, without a device.
  usePlayerOfflineOutput(true);
  setPlayerFileCallbacks(openMemoryFile, closeMemoryFile, readMemoryFile, seekMemoryFile,
                         tellMemoryFile);
  ASSERT_TRUE(initPlayer(44100));
  PlayerSong* song = loadPlayerSong("x");
  ASSERT_NE(song, nullptr);
  const int frames = 44100 / 4;
  std::vector<int16_t> mixed(2 * size_t(frames));
  mixPlayerSong(song, mixed.data(), frames);
  freePlayerSong(song);
  closePlayer();
  usePlayerOfflineOutput(false);

  const std::string path =
      testing::TempDir() + "quartzmoth-volume-" + std::to_string(getpid()) + ".raw";
  for (const int percent : {100, 30}) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    std::vector<int16_t> expected = mixed;
    scaleToVolume(expected.data(), expected.size(), percent);
    size_t first = 0;
    while (first < expected.size() && expected[first] == 0) ++first;
    expected.erase(expected.begin(), expected.begin() + first);
    expected.resize(expected.size() / 2);  // well within what the device played
    const std::vector<int16_t> heard = playAtVolume(percent, path);
    std::remove(path.c_str());
    ASSERT_GE(heard.size(), expected.size());
    const std::vector<int16_t> start(heard.begin(), heard.begin() + expected.size());
    EXPECT_TRUE(start == expected) << "the device did not get the song at the volume";
  }
}

}  // namespace
