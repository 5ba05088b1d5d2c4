// The name of the renderer behind the current GL context, for telling a software renderer
// (which draws on the processor) from a graphics card. One file per platform:
//
//   rendererName()  the current context's renderer: GL_RENDERER on the desktop; in a web
//                   page the renderer behind WebGL (its GL_RENDERER is always "WebKit
//                   WebGL"), as WEBGL_debug_renderer_info unmasks it ("ANGLE (Google, Vulkan
//                   1.3.0 (SwiftShader Device ...") where the browser offers that, else the
//                   masked name. Empty when the context says none.
#pragma once

#include <string>

std::string rendererName();
