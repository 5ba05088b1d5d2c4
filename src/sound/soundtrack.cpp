// The soundtrack steps of the show around the module player.
#include "sound/soundtrack.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display.h"
#include "sound/memory_file.h"
#include "sound/module_player.h"
#include "sound/sound_format.h"

static struct {
  PlayerSong* song;   // nullptr when initialising or loading failed
  bool musicPlaying;  // set once starting was attempted, cleared by the stop
  bool songStarted;   // the song was played or cued (for the trace)
  bool cued;          // cueMusic was called; playCuedMusicFrom has not yet been
  bool missingSaid;   // "Error while start playing!" has been shown since initMusic
} music;

static void setMemoryFileCallbacks() {
  setPlayerFileCallbacks(openMemoryFile, closeMemoryFile, readMemoryFile, seekMemoryFile,
                         tellMemoryFile);
}

void useOfflineSoundOutput(bool on) { usePlayerOfflineOutput(on); }

void initMusic(const char* name) {
  setMemoryFileCallbacks();
  if (!initPlayer(kSoundRate)) {
    showErrorMessage("Error upon initialization!");
    return;
  }
  music.song = loadPlayerSong(name);
}

// The show's start step as the show sees it: the music counts as playing from here on, and a
// missing song is reported, once: a seek that starts the song again (rewindMusic, then
// cueMusic) says nothing more. True when there is a song to play.
static bool markMusicStarted() {
  music.musicPlaying = true;
  if (!music.song) {
    if (!music.missingSaid) showErrorMessage("Error while start playing!");
    music.missingSaid = true;
    return false;
  }
  music.songStarted = true;
  return true;
}

void startMusic() {
  if (music.musicPlaying) return;
  if (markMusicStarted()) playPlayerSong(music.song);
}

void cueMusic() {
  if (music.musicPlaying) return;
  markMusicStarted();
  music.cued = true;
}

void playCuedMusicFrom(uint32_t ms) {
  if (!music.cued) return;
  music.cued = false;
  if (music.musicPlaying && music.song) playPlayerSongFrom(music.song, ms);
}

void pauseMusic() {
  if (!music.musicPlaying || !music.song || music.cued) return;
  stopPlayerSong(music.song);
  music.cued = true;
}

void rewindMusic() {
  if (music.song) stopPlayerSong(music.song);
  music.musicPlaying = false;
  music.songStarted = false;
  music.cued = false;
}

void stopMusic() {
  if (!music.musicPlaying) return;
  if (music.song) stopPlayerSong(music.song);
  music.musicPlaying = false;
}

void closeMusic() {
  if (music.song) freePlayerSong(music.song);
  closePlayer();
  music = {};
}

MusicStatus musicStatus() {
  if (!music.songStarted) return MusicNone;
  return music.musicPlaying ? MusicPlaying : MusicStopped;
}

uint32_t musicPositionMs() {
  if (!music.song) return 0;
  return static_cast<uint32_t>(std::llround(playerSongSeconds(music.song) * 1000.0));
}

uint64_t soundtrackSamples(uint32_t endMs) {
  return kSoundChannels * (uint64_t(endMs) * kSoundRate / 1000);
}

bool renderSoundtrack(uint32_t stopMs, uint32_t endMs,
                      const std::function<bool(const int16_t* samples, size_t count)>& take) {
  constexpr uint64_t kBlockFrames = 4096;  // stereo frames handed over at a time
  setMemoryFileCallbacks();
  PlayerSong* song = loadPlayerSong("soundtrack.xm");
  if (!song) return false;
  if (stopMs > endMs) stopMs = endMs;
  const uint64_t endFrames = uint64_t(endMs) * kSoundRate / 1000;
  const uint64_t stopFrames = uint64_t(stopMs) * kSoundRate / 1000;
  // The stop fades the song out over its first frames, as the player's stop does.
  const uint64_t fadeFrames = std::min<uint64_t>(playerStopFadeFrames(), endFrames - stopFrames);
  const uint64_t songFrames = stopFrames + fadeFrames;
  // The song is mixed in one go: the player rounds a little differently where a mix is split
  // into several calls. The silence after it is never held.
  std::vector<int16_t> mixed(2 * songFrames);
  mixPlayerSong(song, mixed.data(), static_cast<int>(stopFrames));
  fadeOutPlayerSong(song, mixed.data() + 2 * stopFrames, static_cast<int>(fadeFrames));
  freePlayerSong(song);
  const int16_t silence[2 * kBlockFrames] = {};
  bool taken = true;
  for (uint64_t done = 0; done < endFrames && taken; done += kBlockFrames) {
    const uint64_t frames = std::min(kBlockFrames, endFrames - done);
    const uint64_t fromSong = done < songFrames ? std::min(frames, songFrames - done) : 0;
    if (fromSong > 0) taken = take(mixed.data() + 2 * done, static_cast<size_t>(2 * fromSong));
    if (taken && frames > fromSong)
      taken = take(silence, static_cast<size_t>(2 * (frames - fromSong)));
  }
  return taken;
}

bool renderSoundtrack(uint32_t stopMs, uint32_t endMs, std::vector<int16_t>& out) {
  out.clear();
  out.reserve(soundtrackSamples(endMs));
  return renderSoundtrack(stopMs, endMs, [&out](const int16_t* samples, size_t count) {
    out.insert(out.end(), samples, samples + count);
    return true;
  });
}
