// What a new GL context is made on. One file per platform:
//
//   prepareContextSurface()  called by the display just before it makes a GL context on the
//                            window. On the desktop it does nothing: every context starts
//                            from GL's defaults. In a web page it puts a new canvas in place
//                            of the window's (the same element id, size and style): a canvas
//                            keeps the first WebGL context it was asked for, state, textures
//                            and all, so only a new canvas gives a new context.
#pragma once

void prepareContextSurface();
