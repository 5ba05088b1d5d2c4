// The module player on libopenmpt (parsing, mixing) and SDL2 audio (the output and its
// thread). SDL calls audioCallback on its own thread with the device lock held, so taking
// that lock on the main thread is how play, stop and free hand the song over safely.
#include "sound/module_player.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/standard_streams.h"
#include "sound/sound_format.h"

struct PlayerSong {
  openmpt_module* module;  // parsed module and its play position
};

static struct {
  PlayerOpenFn open;
  PlayerCloseFn close;
  PlayerReadFn read;
  PlayerSeekFn seek;
  PlayerTellFn tell;
  bool offline;               // no device: songs are mixed only on demand
  bool audioStarted;          // SDL's audio subsystem is up (needs a matching quit)
  SDL_AudioDeviceID device;   // 0 while no output is open
  int mixRate = kSoundRate;   // Hz
  PlayerSong* current;        // the song the audio thread mixes; nullptr for silence
  std::vector<int16_t> tail;  // a stopped song's fade-out, mixed by the stop, played after it
  size_t tailPlayed;          // samples of tail the audio thread has played
} player;

void mixPlayerSong(PlayerSong* song, int16_t* out, int frames) {
  int done = 0;
  while (done < frames) {
    size_t got = openmpt_module_read_interleaved_stereo(song->module, player.mixRate,
                                                        frames - done, out + 2 * done);
    if (got == 0) break;
    done += static_cast<int>(got);
  }
  std::memset(out + 2 * done, 0, sizeof(int16_t) * 2 * (frames - done));
}

int playerStopFadeFrames() { return player.mixRate / 50; }

// The ramp in whole numbers, so that it comes out the same on every platform.
void fadeOutPlayerSong(PlayerSong* song, int16_t* out, int frames) {
  mixPlayerSong(song, out, frames);
  for (int i = 0; i < frames; i++)
    for (int c = 0; c < 2; c++)
      out[2 * i + c] = static_cast<int16_t>(out[2 * i + c] * (frames - 1 - i) / frames);
}

static void mixDeviceAudio(Uint8* stream, int bytes) {
  int frames = bytes / (2 * static_cast<int>(sizeof(int16_t)));
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  if (player.current) {
    mixPlayerSong(player.current, out, frames);
    return;
  }
  size_t samples = 2 * static_cast<size_t>(frames);
  size_t fromTail = std::min(samples, player.tail.size() - player.tailPlayed);
  std::memcpy(out, player.tail.data() + player.tailPlayed, fromTail * sizeof(int16_t));
  player.tailPlayed += fromTail;
  std::memset(out + fromTail, 0, (samples - fromTail) * sizeof(int16_t));
}

// The device's volume, percent: set on the main thread, read on the audio thread.
static std::atomic<int> deviceVolume{100};

void setPlayerVolume(int percent) { deviceVolume = std::clamp(percent, 0, 100); }

void scaleToVolume(int16_t* samples, size_t count, int percent) {
  if (percent >= 100) return;
  for (size_t i = 0; i < count; i++)
    samples[i] = static_cast<int16_t>(samples[i] * percent / 100);
}

// What the device plays: the song or its fade, at the volume set.
static void audioCallback(void*, Uint8* stream, int bytes) {
  mixDeviceAudio(stream, bytes);
  scaleToVolume(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t), deviceVolume);
}

void setPlayerFileCallbacks(PlayerOpenFn open, PlayerCloseFn close, PlayerReadFn read,
                            PlayerSeekFn seek, PlayerTellFn tell) {
  player.open = open;
  player.close = close;
  player.read = read;
  player.seek = seek;
  player.tell = tell;
}

void usePlayerOfflineOutput(bool on) { player.offline = on; }

// The sound output at mixRate. The sound libraries' own words on why there is none (ALSA's
// "cannot find card" lines, a sound server's) are kept off standard error: the show says
// that itself, in one line.
static bool openOutput(int mixRate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  player.audioStarted = true;
  SDL_AudioSpec want{};
  want.freq = mixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;  // frames per callback: about 23 ms at 44100 Hz
  want.callback = audioCallback;
  SDL_AudioSpec have{};
  player.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (player.device != 0) return true;
  // No output: nothing of the sound libraries stays running (ALSA's device watch would
  // speak again later).
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  player.audioStarted = false;
  return false;
}

bool initPlayer(int mixRate) {
  if (!player.open || !player.close || !player.read || !player.seek || !player.tell) return false;
  player.mixRate = mixRate;
  if (player.offline) return true;
  muteErrorOutput();
  const bool opened = openOutput(mixRate);
  restoreErrorOutput();
  return opened;
}

PlayerSong* loadPlayerSong(const char* name) {
  MusicFileHandle file = player.open(name);
  player.seek(file, 0, 2);
  int32_t size = player.tell(file);
  player.seek(file, 0, 0);
  std::vector<unsigned char> bytes(size > 0 ? size : 0);
  int32_t got = size > 0 ? player.read(bytes.data(), size, file) : 0;
  player.close(file);
  if (got <= 0) return nullptr;
  openmpt_module* module = openmpt_module_create_from_memory2(
      bytes.data(), static_cast<size_t>(got), openmpt_log_func_silent, nullptr,
      openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
  if (!module) return nullptr;
  // No dither: the 16-bit output is the same on every run. Seeks put every sample where
  // playing from the start would have it, so a song started part-way sounds the same. The
  // master gain gives back the headroom the module leaves.
  openmpt_module_ctl_set_integer(module, "dither", 0);
  openmpt_module_ctl_set_boolean(module, "seek.sync_samples", 1);
  openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                  kPlayerGainMillibel);
  return new PlayerSong{module};
}

// A song that plays is not cut off but faded out: the stop mixes its next 20 ms falling to
// silence and leaves them to the audio thread, which plays them and then silence. Offline
// there is nothing to fade: the render fades by itself.
void stopPlayerSong(PlayerSong* song) {
  if (player.device) SDL_LockAudioDevice(player.device);
  if (player.current == song && player.device) {
    player.tail.assign(2 * static_cast<size_t>(playerStopFadeFrames()), 0);
    player.tailPlayed = 0;
    fadeOutPlayerSong(song, player.tail.data(), playerStopFadeFrames());
  }
  if (player.current == song) player.current = nullptr;
  if (player.device) SDL_UnlockAudioDevice(player.device);
}

// Hands a song that is not playing to the audio thread.
static void startMixing(PlayerSong* song) {
  if (player.device) SDL_LockAudioDevice(player.device);
  player.current = song;
  player.tailPlayed = player.tail.size();
  if (player.device) {
    SDL_UnlockAudioDevice(player.device);
    SDL_PauseAudioDevice(player.device, 0);
  }
}

void playPlayerSong(PlayerSong* song) {
  stopPlayerSong(song);
  openmpt_module_set_position_order_row(song->module, 0, 0);
  startMixing(song);
}

// libopenmpt seeks to the start of the first row at or after the time asked. Rows last
// about 0.12 s at most, so asking half a second early lands at or before ms; the rest up to
// ms is mixed and thrown away.
void playPlayerSongFrom(PlayerSong* song, uint32_t ms) {
  stopPlayerSong(song);
  const double target = ms / 1000.0;
  const double lead = 0.5;  // seconds
  openmpt_module_set_position_seconds(song->module, target > lead ? target - lead : 0.0);
  const double at = openmpt_module_get_position_seconds(song->module);
  int64_t unheard = target > at ? std::llround((target - at) * player.mixRate) : 0;  // frames
  int16_t scratch[2 * 1024];
  while (unheard > 0) {
    const int frames = unheard < 1024 ? static_cast<int>(unheard) : 1024;
    mixPlayerSong(song, scratch, frames);
    unheard -= frames;
  }
  startMixing(song);
}

void freePlayerSong(PlayerSong* song) {
  stopPlayerSong(song);
  openmpt_module_destroy(song->module);
  delete song;
}

void closePlayer() {
  if (player.device) SDL_CloseAudioDevice(player.device);
  player.device = 0;
  if (player.audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  player.audioStarted = false;
  player.current = nullptr;
  setPlayerFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
}

double playerSongSeconds(PlayerSong* song) {
  if (player.device) SDL_LockAudioDevice(player.device);
  double seconds = openmpt_module_get_position_seconds(song->module);
  if (player.device) SDL_UnlockAudioDevice(player.device);
  return seconds;
}
