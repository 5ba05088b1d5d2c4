// Placeholder until the module player lands: the show runs silently.
#include "sound/soundtrack.h"

void initMusic(const char*) {}
void startMusic() {}
void stopMusic() {}
void closeMusic() {}
MusicStatus musicStatus() { return MusicNone; }
void useOfflineSoundOutput(bool) {}
bool renderSoundtrack(uint32_t, uint32_t, std::vector<int16_t>&) { return false; }
