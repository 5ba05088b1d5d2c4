// The module player: parses an XM module and mixes it, on libopenmpt, into SDL2's audio
// output (16-bit stereo), mixing on SDL's audio thread.
//
//   setPlayerFileCallbacks(open, close, read, seek, tell)  the file functions the loader
//                       reads a module through; kept until closePlayer.
//   initPlayer(mixRate) opens the sound output at mixRate Hz, 16-bit stereo (offline: opens
//                       nothing). False when a callback is missing or the output won't open;
//                       the sound libraries' own messages meanwhile are kept off stderr.
//   loadPlayerSong(name) opens the file through the open callback, reads it whole through
//                       read, seek and tell, closes it before returning; the song, or nullptr
//                       when the module does not parse.
//   playPlayerSong(song) starts the song from its first order (stopping it first if it was
//                       playing) and returns at once; the audio thread mixes it.
//   playPlayerSongFrom(song, ms)  the same, but ms milliseconds into the song, to the sample.
//   stopPlayerSong(song) ends playback: the song fades out over the next 20 ms (mixed here,
//                       played by the audio thread), so the stop does not click; on return the
//                       audio thread no longer touches the song.
//   freePlayerSong(song) stops it if it still plays, then releases it.
//   closePlayer()       closes the sound output (also one that never opened) and forgets the
//                       callbacks.
//
//   usePlayerOfflineOutput(on)  before initPlayer: no sound device; songs are mixed only by
//                       mixPlayerSong.
//   mixPlayerSong(song, out, frames)  mixes the next frames of the song into out (interleaved
//                       stereo, mixRate of initPlayer or 44100 Hz), silence after its end; the
//                       audio thread mixes with this same function.
//   fadeOutPlayerSong(song, out, frames)  mixes the next frames of the song as mixPlayerSong
//                       does, falling in a straight line to silence: the stop's fade.
//   playerStopFadeFrames()  frames in the stop's fade: 20 ms at the mix rate.
//   playerSongSeconds(song)  how far the song has been mixed, in seconds.
//
//   setPlayerVolume(percent)  how loud the sound output plays, 0 (silent) to 100 (as mixed,
//                       the default), held within that range; applied as the audio thread
//                       hands the device its samples, so mixPlayerSong and every offline mix
//                       are never changed by it. Kept over closePlayer and initPlayer.
//   scaleToVolume(samples, count, percent)  what the volume does to samples: each times
//                       percent / 100, rounded towards 0; nothing at 100 or more.
//   kPlayerGainMillibel  libopenmpt's master gain on every song, 1/100 dB: the module is
//                       written with that much headroom, since other players (libxmp,
//                       libmikmod) mix it about as much hotter, and gets its level back here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sound/memory_file.h"

constexpr int kPlayerGainMillibel = 240;

struct PlayerSong;

using PlayerOpenFn = MusicFileHandle (*)(const char* name);
using PlayerCloseFn = void (*)(MusicFileHandle handle);
using PlayerReadFn = int32_t (*)(void* buffer, int32_t count, MusicFileHandle handle);
using PlayerSeekFn = void (*)(MusicFileHandle handle, int32_t offset, int8_t origin);
using PlayerTellFn = int32_t (*)(MusicFileHandle handle);

void setPlayerFileCallbacks(PlayerOpenFn open, PlayerCloseFn close, PlayerReadFn read,
                            PlayerSeekFn seek, PlayerTellFn tell);
bool initPlayer(int mixRate);
PlayerSong* loadPlayerSong(const char* name);
void playPlayerSong(PlayerSong* song);
void playPlayerSongFrom(PlayerSong* song, uint32_t ms);
void stopPlayerSong(PlayerSong* song);
void freePlayerSong(PlayerSong* song);
void closePlayer();

void usePlayerOfflineOutput(bool on);
void mixPlayerSong(PlayerSong* song, int16_t* out, int frames);
void fadeOutPlayerSong(PlayerSong* song, int16_t* out, int frames);
int playerStopFadeFrames();
double playerSongSeconds(PlayerSong* song);
void setPlayerVolume(int percent);
void scaleToVolume(int16_t* samples, size_t count, int percent);
