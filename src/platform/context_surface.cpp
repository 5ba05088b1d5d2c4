// A desktop GL context starts from GL's defaults on the window as it is.
#include "platform/context_surface.h"

void prepareContextSurface() {}
