// The soundtrack: the embedded module played by the module player.
//
//   initMusic(name)     sets the player's file callbacks, initialises it at 44100 Hz and
//                       loads the module (the name is ignored: the show passes kSongName);
//                       on a player that cannot initialise, shows "Error upon
//                       initialization!".
//   startMusic()        plays the loaded song from its start, or shows "Error while start
//                       playing!" when there is none (once after initMusic: starting again
//                       after rewindMusic says nothing more); the show goes on either way.
//   cueMusic()          as startMusic, but the song waits, silent, for playCuedMusicFrom; the
//                       status reads playing meanwhile and stopMusic stops it as usual.
//   playCuedMusicFrom(ms)  plays the cued song from ms milliseconds into it, unless stopMusic
//                       came first; acts once after cueMusic.
//   pauseMusic()        silences a playing song and cues it again: playCuedMusicFrom picks
//                       it up; the status reads playing meanwhile.
//   rewindMusic()       the song back to where initMusic left it: silent, neither started
//                       nor cued (status none), for startMusic or cueMusic to start afresh.
//   stopMusic()         stops the song; acts on its first call only.
//   closeMusic()        frees the song and closes the player; initMusic may follow again.
//   musicStatus()       for the trace: MusicNone (no song playing was ever started),
//                       MusicPlaying, MusicStopped.
//   musicPositionMs()   how far into the song the player has mixed, ms; 0 without a song.
//   useOfflineSoundOutput(on)  before initMusic: the player opens no sound device; the song
//                       is mixed on demand by renderSoundtrack instead (offline modes).
//   soundtrackSamples(endMs)  how many samples (16-bit values, both channels counted)
//                       renderSoundtrack hands over for endMs.
//   renderSoundtrack(stopMs, endMs, take)  mixes the soundtrack as the show plays it, from
//                       demo time 0: the song until stopMs, faded out over the 20 ms from
//                       there as the player's stop does, silence to endMs; 44100 Hz
//                       16-bit stereo interleaved, handed to take a block of at most a few
//                       thousand samples at a time, so that what take makes of them (a WAV
//                       file) need never be held whole. False when the module won't load, or
//                       take returned false (which stops it).
//   renderSoundtrack(stopMs, endMs, out)  the same, the samples all into out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

enum MusicStatus { MusicNone, MusicPlaying, MusicStopped };

// The name the show hands the player's loader for its one module; the memory file behind the
// loader ignores it.
constexpr const char* kSongName = "minifmodroziroruzaravava";

void initMusic(const char* name);
void startMusic();
void cueMusic();
void playCuedMusicFrom(uint32_t ms);
void pauseMusic();
void rewindMusic();
void stopMusic();
void closeMusic();
MusicStatus musicStatus();
uint32_t musicPositionMs();
void useOfflineSoundOutput(bool on);
uint64_t soundtrackSamples(uint32_t endMs);
bool renderSoundtrack(uint32_t stopMs, uint32_t endMs,
                      const std::function<bool(const int16_t* samples, size_t count)>& take);
bool renderSoundtrack(uint32_t stopMs, uint32_t endMs, std::vector<int16_t>& out);
