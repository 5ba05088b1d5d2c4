// The soundtrack steps and the module player under them: messages on failure, stop and free
// on SDL's dummy audio output, closing a player that never opened its output, offline mixing;
// and starting the song part-way: the player lands on the sample asked for and sounds as the
// song does at that moment when played from the start, and the cued song plays from the time
// it is given, unless the show stopped it first.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/embedded_assets.h"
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

// The whole offline render in memory; largestBlock gets the most samples handed over at once.
bool renderWhole(uint32_t stopMs, uint32_t endMs, std::vector<int16_t>& out,
                 size_t& largestBlock) {
  out.clear();
  largestBlock = 0;
  return renderSoundtrack(stopMs, endMs, [&](const int16_t* samples, size_t count) {
    out.insert(out.end(), samples, samples + count);
    largestBlock = std::max(largestBlock, count);
    return true;
  });
}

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

// A seek starts the song again (rewind, cue): without an output it says nothing more; a
// fresh start of the show (--loop's next pass) says both messages again.
TEST_F(SoundtrackTest, UnusableOutputIsSaidOnceAPassNotAgainOnEachSeek) {
  AudioDriver driver("no-such-audio-driver");
  testing::internal::CaptureStderr();
  initMusic(kSongName);
  startMusic();
  for (uint32_t ms : {5000u, 90000u}) {
    rewindMusic();
    cueMusic();
    playCuedMusicFrom(ms);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error upon initialization!\nError while start playing!\n");
  closeMusic();
  testing::internal::CaptureStderr();
  initMusic(kSongName);
  cueMusic();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error upon initialization!\nError while start playing!\n");
  closeMusic();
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
  setPlayerFileCallbacks(openMemoryFile, closeMemoryFile, readMemoryFile, seekMemoryFile,
                         tellMemoryFile);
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

// The song up to the stop, then the song faded out in a straight line over 20 ms (882 frames),
// then silence.
TEST_F(SoundtrackTest, OfflineRenderIsTheSongThenAFadeThenSilence) {
  std::vector<int16_t> out;
  size_t largestBlock = 0;
  ASSERT_TRUE(renderWhole(2000, 3000, out, largestBlock));
  ASSERT_EQ(out.size(), 2u * 132300);
  ASSERT_EQ(soundtrackSamples(3000), out.size());
  EXPECT_LE(largestBlock, 2u * 4096) << "handed over a block at a time";
  bool soundBeforeStop = false, silentAfterFade = true;
  for (size_t i = 0; i < 2 * 88200; i++) soundBeforeStop = soundBeforeStop || out[i] != 0;
  EXPECT_TRUE(soundBeforeStop);
  std::vector<int16_t> unstopped;
  ASSERT_TRUE(renderSoundtrack(3000, 3000, unstopped));
  const int fade = 882;
  for (int f = 0; f < fade; f++)
    for (int c = 0; c < 2; c++) {
      size_t i = 2 * (88200 + f) + c;
      ASSERT_EQ(out[i], unstopped[i] * (fade - 1 - f) / fade) << "frame " << f << " of the fade";
    }
  for (size_t i = 2 * (88200 + fade); i < out.size(); i++)
    silentAfterFade = silentAfterFade && out[i] == 0;
  EXPECT_TRUE(silentAfterFade);
  std::vector<int16_t> again;
  ASSERT_TRUE(renderWhole(2000, 3000, again, largestBlock));
  EXPECT_EQ(out, again);
  std::vector<int16_t> partOfLonger;
  ASSERT_TRUE(renderWhole(2500, 2500, partOfLonger, largestBlock));
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 2 * 88200, partOfLonger.begin()))
      << "the song does not start at sample 0";
}

TEST_F(SoundtrackTest, OfflineRenderFailsWithoutAModule) {
  static const unsigned char kJunk[8] = {1, 2, 3};
  useMemoryFileSource(kJunk, sizeof kJunk);
  std::vector<int16_t> out;
  size_t largestBlock = 0;
  EXPECT_FALSE(renderWhole(1000, 2000, out, largestBlock));
}

TEST_F(SoundtrackTest, OfflineRenderStopsWhenTheTakerGivesUp) {
  int blocks = 0;
  EXPECT_FALSE(renderSoundtrack(2000, 3000, [&](const int16_t*, size_t) { return ++blocks < 3; }));
  EXPECT_EQ(blocks, 3);
}

constexpr int kRate = 44100;        // frames a second
constexpr int kWindowFrames = 441;  // 10 ms loudness windows
constexpr int kWindows = 200;       // 2 s compared

PlayerSong* loadSong() {
  setPlayerFileCallbacks(openMemoryFile, closeMemoryFile, readMemoryFile, seekMemoryFile,
                         tellMemoryFile);
  usePlayerOfflineOutput(true);
  if (!initPlayer(kRate)) return nullptr;
  return loadPlayerSong("soundtrack.xm");
}

// RMS loudness of each 10 ms window of interleaved stereo.
std::vector<double> loudness(const int16_t* samples) {
  std::vector<double> windows(kWindows);
  for (int w = 0; w < kWindows; ++w) {
    double sum = 0;
    for (int i = 0; i < 2 * kWindowFrames; ++i) {
      const double x = samples[2 * w * kWindowFrames + i];
      sum += x * x;
    }
    windows[w] = std::sqrt(sum / (2 * kWindowFrames));
  }
  return windows;
}

// How far loudness b strays from a, relative to a's size: 0 for the same envelope.
double envelopeDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double differences = 0, size = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    differences += (a[i] - b[i]) * (a[i] - b[i]);
    size += a[i] * a[i];
  }
  return std::sqrt(differences / size);
}

class StartPartWay : public testing::Test {
 protected:
  void SetUp() override {
    if (!findEmbeddedAsset("soundtrack.xm").bytes) FAIL() << "soundtrack.xm is not built in";
  }
  void TearDown() override {
    closeMusic();
    usePlayerOfflineOutput(false);
    useMemoryFileSource(nullptr, 0);
  }
};

TEST_F(StartPartWay, PlayerLandsOnTheSampleAndSoundsAsTheSongDoesThere) {
  const uint32_t startsMs[] = {1000, 37300, 61234, 100000, 140000};
  constexpr uint32_t kLastMs = 140000;

  // The song played from the start, to 2 s past the last start tested.
  PlayerSong* whole = loadSong();
  ASSERT_NE(whole, nullptr);
  const int totalFrames = (kLastMs / 1000 + 3) * kRate;
  std::vector<int16_t> played(2 * size_t(totalFrames));
  mixPlayerSong(whole, played.data(), totalFrames);
  freePlayerSong(whole);

  PlayerSong* song = loadPlayerSong("soundtrack.xm");
  ASSERT_NE(song, nullptr);
  std::vector<int16_t> started(2 * kWindows * kWindowFrames);
  for (uint32_t ms : startsMs) {
    SCOPED_TRACE(ms);
    playPlayerSongFrom(song, ms);
    EXPECT_NEAR(playerSongSeconds(song), ms / 1000.0, 1.5 / kRate);
    mixPlayerSong(song, started.data(), kWindows * kWindowFrames);
    const std::vector<double> heard = loudness(started.data());
    const int64_t frame = int64_t(ms) * kRate / 1000;
    const double there = envelopeDistance(loudness(&played[2 * frame]), heard);
    EXPECT_LT(there, 0.1) << "does not sound as the song does at " << ms << " ms";
    for (int shiftMs : {-20, 20}) {
      const double shifted =
          envelopeDistance(loudness(&played[2 * (frame + shiftMs * kRate / 1000)]), heard);
      EXPECT_LT(2 * there, shifted) << "sounds as much like the song " << shiftMs << " ms off";
    }
  }
  freePlayerSong(song);
  closePlayer();
}

TEST_F(StartPartWay, CuedSongPlaysFromTheTimeGivenUnlessStoppedFirst) {
  struct Case {
    bool stopFirst;       // the show stopped the music before it went live
    MusicStatus status;   // after playCuedMusicFrom
    uint32_t positionMs;  // where the song is then
  };
  const Case cases[] = {{false, MusicPlaying, 98765}, {true, MusicStopped, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopFirst);
    useOfflineSoundOutput(true);
    testing::internal::CaptureStderr();
    initMusic(kSongName);
    cueMusic();
    EXPECT_EQ(musicStatus(), MusicPlaying);  // as the show would see a started song
    EXPECT_EQ(musicPositionMs(), 0u);        // but nothing mixed yet
    if (c.stopFirst) stopMusic();
    playCuedMusicFrom(98765);
    EXPECT_EQ(musicStatus(), c.status);
    EXPECT_EQ(musicPositionMs(), c.positionMs);
    playCuedMusicFrom(5000);  // acts once
    EXPECT_EQ(musicPositionMs(), c.positionMs);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    closeMusic();
  }
}

TEST_F(StartPartWay, CueWithoutASongGivesTheStartMessage) {
  static const unsigned char kJunk[64] = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd'};
  useMemoryFileSource(kJunk, sizeof kJunk);
  useOfflineSoundOutput(true);
  testing::internal::CaptureStderr();
  initMusic(kSongName);
  cueMusic();
  playCuedMusicFrom(1000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error while start playing!\n");
  EXPECT_EQ(musicStatus(), MusicNone);
}

// Pausing cues the song where it is; a seek rewinds it and cues it afresh, also once the show
// has stopped it.
TEST_F(StartPartWay, PausedSongResumesFromTheTimeGivenAndARewoundOneStartsAfresh) {
  useOfflineSoundOutput(true);
  initMusic(kSongName);
  startMusic();
  pauseMusic();
  EXPECT_EQ(musicStatus(), MusicPlaying);
  playCuedMusicFrom(40000);
  EXPECT_EQ(musicPositionMs(), 40000u);
  playCuedMusicFrom(1000);  // acts once per pause
  EXPECT_EQ(musicPositionMs(), 40000u);

  stopMusic();
  pauseMusic();  // nothing to pause
  playCuedMusicFrom(1000);
  EXPECT_EQ(musicStatus(), MusicStopped);
  EXPECT_EQ(musicPositionMs(), 40000u);

  rewindMusic();
  EXPECT_EQ(musicStatus(), MusicNone);
  cueMusic();
  EXPECT_EQ(musicStatus(), MusicPlaying);
  playCuedMusicFrom(120000);
  EXPECT_EQ(musicPositionMs(), 120000u);
}

TEST_F(StartPartWay, StartedSongIsNotMovedByPlayCued) {
  useOfflineSoundOutput(true);
  initMusic(kSongName);
  startMusic();
  cueMusic();  // the song was started already: nothing to cue
  playCuedMusicFrom(50000);
  EXPECT_EQ(musicPositionMs(), 0u);
  EXPECT_EQ(musicStatus(), MusicPlaying);
}

}  // namespace
