// The soundtrack steps of the show around the module player.
#include "sound/soundtrack.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"
#include "sound/memory_file.h"
#include "sound/module_player.h"

static struct {
  PlayerSong* song;   // nullptr when initialising or loading failed
  bool musicPlaying;  // set once starting was attempted, cleared by the stop
  bool songStarted;   // the song was played or cued (for the trace)
  bool cued;          // cueMusic was called; playCuedMusicFrom has not yet been
} music;

static void setMemoryFileCallbacks() {
  setPlayerFileCallbacks(openMemoryFile, closeMemoryFile, readMemoryFile, seekMemoryFile,
                         tellMemoryFile);
}

void useOfflineSoundOutput(bool on) { usePlayerOfflineOutput(on); }

void initMusic(const char* name) {
  setMemoryFileCallbacks();
  if (!initPlayer(44100)) {
    showErrorMessage("Error upon initialization!");
    return;
  }
  music.song = loadPlayerSong(name);
}

// The show's start step as the show sees it: the music counts as playing from here on, and a
// missing song is reported. True when there is a song to play.
static bool markMusicStarted() {
  music.musicPlaying = true;
  if (!music.song) {
    showErrorMessage("Error while start playing!");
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

bool renderSoundtrack(uint32_t stopMs, uint32_t endMs, std::vector<int16_t>& out) {
  setMemoryFileCallbacks();
  PlayerSong* song = loadPlayerSong("soundtrack.xm");
  if (!song) return false;
  if (stopMs > endMs) stopMs = endMs;
  uint64_t endFrames = uint64_t(endMs) * 44100 / 1000;
  uint64_t stopFrames = uint64_t(stopMs) * 44100 / 1000;
  out.assign(2 * endFrames, 0);
  mixPlayerSong(song, out.data(), static_cast<int>(stopFrames));
  fadeOutPlayerSong(
      song, out.data() + 2 * stopFrames,
      static_cast<int>(std::min<uint64_t>(playerStopFadeFrames(), endFrames - stopFrames)));
  freePlayerSong(song);
  return true;
}
