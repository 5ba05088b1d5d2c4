// The module player and the soundtrack steps around it: messages on failure, stop and free
// on SDL's dummy audio output, closing a player that never opened its output, offline mixing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "embedded_assets.h"
#include "sound/memory_file.h"
#include "sound/module_player.h"
#include "sound/soundtrack.h"

namespace {

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    hadOld = old != nullptr;
    if (hadOld) oldValue = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (hadOld) setenv("SDL_AUDIODRIVER", oldValue.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }

 private:
  bool hadOld;
  std::string oldValue;
};

class SoundtrackTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!findEmbeddedAsset("soundtrack.xm").bytes) FAIL() << "soundtrack.xm is not built in";
    useOfflineSoundOutput(false);
  }
  void TearDown() override {
    useOfflineSoundOutput(false);
    useMemoryFileSource(nullptr, 0);
  }
};

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST_F(SoundtrackTest, UnusableOutputGivesBothMessagesAndStaysSilent) {
  AudioDriver driver("no-such-audio-driver");
  testing::internal::CaptureStderr();
  initMusic(kSongName);
  startMusic();
  startMusic();  // acts once
  stopMusic();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error upon initialization!\nError while start playing!\n");
  EXPECT_EQ(musicStatus(), MusicNone);
  closeMusic();  // closes a player whose output never opened
}

TEST_F(SoundtrackTest, ModuleThatDoesNotLoadGivesOnlyTheStartMessage) {
  AudioDriver driver("dummy");
  static const unsigned char kJunk[64] = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd'};
  useMemoryFileSource(kJunk, sizeof kJunk);
  testing::internal::CaptureStderr();
  initMusic(kSongName);
  startMusic();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error while start playing!\n");
  EXPECT_EQ(musicStatus(), MusicNone);
  closeMusic();
}

TEST_F(SoundtrackTest, PlaysThenStopsOnceAndTheStatusFollows) {
  AudioDriver driver("dummy");
  testing::internal::CaptureStderr();
  initMusic(kSongName);
  EXPECT_EQ(musicStatus(), MusicNone);
  startMusic();
  EXPECT_EQ(musicStatus(), MusicPlaying);
  stopMusic();
  EXPECT_EQ(musicStatus(), MusicStopped);
  stopMusic();
  EXPECT_EQ(musicStatus(), MusicStopped);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  closeMusic();
}

// Counts the loader's use of the file callbacks around the memory file.
struct FileCalls {
  int opens, closes, reads, openNow;
};
FileCalls calls;
MusicFileHandle countOpen(const char* name) {
  calls.opens++, calls.openNow++;
  return openMemoryFile(name);
}
void countClose(MusicFileHandle h) {
  calls.closes++, calls.openNow--;
  closeMemoryFile(h);
}
int32_t countRead(void* buffer, int32_t count, MusicFileHandle h) {
  calls.reads++;
  return readMemoryFile(buffer, count, h);
}

TEST_F(SoundtrackTest, LoadReadsThroughTheCallbacksAndClosesBeforeReturning) {
  AudioDriver driver("dummy");
  calls = {};
  setPlayerFileCallbacks(countOpen, countClose, countRead, seekMemoryFile, tellMemoryFile);
  ASSERT_TRUE(initPlayer(44100));
  PlayerSong* song = loadPlayerSong(kSongName);
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(calls.opens, 1);
  EXPECT_EQ(calls.closes, 1);
  EXPECT_EQ(calls.openNow, 0);
  EXPECT_GE(calls.reads, 1);
  freePlayerSong(song);
  closePlayer();
}

TEST_F(SoundtrackTest, InitialiseRefusesWithoutAllCallbacks) {
  AudioDriver driver("dummy");
  setPlayerFileCallbacks(openMemoryFile, closeMemoryFile, readMemoryFile, nullptr, tellMemoryFile);
  EXPECT_FALSE(initPlayer(44100));
  closePlayer();
}

TEST_F(SoundtrackTest, StopHaltsTheAudioThreadThenFreeReleases) {
  AudioDriver driver("dummy");
  setPlayerFileCallbacks(openMemoryFile, closeMemoryFile, readMemoryFile, seekMemoryFile, tellMemoryFile);
  ASSERT_TRUE(initPlayer(44100));
  PlayerSong* song = loadPlayerSong("x");
  ASSERT_NE(song, nullptr);
  playPlayerSong(song);
  // wait (up to 5 s on a busy machine) until the audio thread has mixed 0.3 s of it
  double mixed = 0;
  for (int i = 0; i < 500 && mixed < 0.3; i++, sleepMs(10)) mixed = playerSongSeconds(song);
  EXPECT_GE(mixed, 0.3) << "the audio thread does not mix the song";
  stopPlayerSong(song);
  double atStop = playerSongSeconds(song);
  sleepMs(150);
  EXPECT_EQ(playerSongSeconds(song), atStop) << "mixed after the stop returned";
  playPlayerSong(song);  // plays again from its first order
  EXPECT_LT(playerSongSeconds(song), atStop);
  freePlayerSong(song);  // while playing
  closePlayer();
}

TEST_F(SoundtrackTest, CloseWithoutAnyOutput) {
  closePlayer();
  closeMusic();
  EXPECT_EQ(musicStatus(), MusicNone);
}

TEST_F(SoundtrackTest, OfflineOutputOpensNoDevice) {
  AudioDriver driver("no-such-audio-driver");
  useOfflineSoundOutput(true);
  testing::internal::CaptureStderr();
  initMusic(kSongName);
  startMusic();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(musicStatus(), MusicPlaying);
  stopMusic();
  EXPECT_EQ(musicStatus(), MusicStopped);
  closeMusic();
}

TEST_F(SoundtrackTest, OfflineRenderIsTheSongThenSilence) {
  std::vector<int16_t> out;
  ASSERT_TRUE(renderSoundtrack(2000, 3000, out));
  ASSERT_EQ(out.size(), 2u * 132300);
  bool soundBeforeStop = false, silentAfterStop = true;
  for (size_t i = 0; i < 2 * 88200; i++) soundBeforeStop = soundBeforeStop || out[i] != 0;
  EXPECT_TRUE(soundBeforeStop);
  for (size_t i = 2 * 88200; i < out.size(); i++) silentAfterStop = silentAfterStop && out[i] == 0;
  EXPECT_TRUE(silentAfterStop);
  std::vector<int16_t> again;
  ASSERT_TRUE(renderSoundtrack(2000, 3000, again));
  EXPECT_EQ(out, again);
  std::vector<int16_t> partOfLonger;
  ASSERT_TRUE(renderSoundtrack(2500, 2500, partOfLonger));
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2 * 88200, partOfLonger.begin()))
      << "the song does not start at sample 0";
}

TEST_F(SoundtrackTest, OfflineRenderFailsWithoutAModule) {
  static const unsigned char kJunk[8] = {1, 2, 3};
  useMemoryFileSource(kJunk, sizeof kJunk);
  std::vector<int16_t> out;
  EXPECT_FALSE(renderSoundtrack(1000, 2000, out));
}

}  // namespace
