// Placeholder until the captions land: the show runs without words.
#include "overlays/overlays.h"

void buildCaptionTextures() {}
void showLoadingCaption() {}
void showBreakCaption() {}
void showEndCaption() {}
OverlayRoutine findOverlayRoutine(int) { return nullptr; }
void releaseLastCaption() {}
