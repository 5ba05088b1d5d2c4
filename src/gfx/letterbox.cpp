// The letterbox and picture viewports, at the show size.
#include "gfx/letterbox.h"

#include "show_gl.h"

#include "platform/show_size.h"

void useLetterboxViewport() {
  const PixelRect band = showLetterbox();
  glViewport(band.x, band.y, band.width, band.height);
}

void usePictureViewport() {
  const PixelRect picture = showPicture();
  glViewport(picture.x, picture.y, picture.width, picture.height);
}
