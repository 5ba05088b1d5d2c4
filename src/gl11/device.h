// What the OpenGL 1.1 layer asks of the GL underneath (OpenGL ES 3 or WebGL 2): its
// framebuffer operations passed on as they come, textures, vertex buffers, and triangles drawn
// by the layer's shaders with the fixed-function state of the draw given as uniforms. The
// enumerants are OpenGL's own values, which the two share for everything passed here.
// Implemented in gles3.cpp, the only file of the layer that includes a GL header of the
// system; nothing outside src/gl11/ includes this one.
//
//   DeviceVertex             one vertex as the shaders take it: object position (x, y, z, w),
//                            colour, normal, texture coordinates (s, t).
//   DeviceLight, DeviceMaterial, DeviceUniforms
//                            the fixed-function state a draw is shaded with: matrices, lights
//                            (eye space), materials, fog, texturing on or off.
//   deviceStart()            on a new context: the shaders and buffers made on the one before
//                            forgotten (they went with it), made again on first use.
//   deviceDraw(vertices, count, uniforms)
//                            draws count / 3 triangles from the vertices, streamed.
//   deviceCreateBuffer(vertices, count) / deviceDrawBuffer(buffer, first, count, uniforms) /
//   deviceDeleteBuffer(buffer)
//                            a vertex buffer kept on the GL (a display list's), drawn from.
//   deviceEnable(cap, on) .. deviceFinish()
//                            the GL underneath's own calls of those names.
//   deviceReadTexture(texture, level, width, height, out)
//                            a texture level's RGBA bytes read through a framebuffer made for
//                            it, the framebuffers bound before left bound again.
#pragma once

struct DeviceVertex {
  float position[4];  // object coordinates, w 1 unless given
  float colour[4];    // RGBA, 0 to 1 (clamped by the shader)
  float normal[3];    // object coordinates, as given (normalised only under GL_NORMALIZE)
  float texCoord[2];  // s, t before the texture matrix
};

struct DeviceLight {
  int enabled;
  float ambient[4], diffuse[4], specular[4];
  float position[4];       // eye coordinates; w 0 for a directional light
  float attenuation[3];    // constant, linear, quadratic
  float spotDirection[3];  // eye coordinates
  float spotExponent;
  float spotCutoff;  // degrees, 0 to 90; 180 for a light that shines all round
};

struct DeviceMaterial {
  float ambient[4], diffuse[4], specular[4], emission[4];
  float shininess;
};

constexpr int kDeviceLights = 8;

struct DeviceUniforms {
  float modelview[16], projection[16], textureMatrix[16];  // column-major
  float normalMatrix[9];  // inverse transpose of the modelview's upper 3 x 3, column-major
  int lighting, normalize, twoSide, colourMaterial, texturing;
  // A display list's vertices that were compiled before any glColor, glNormal or glTexCoord
  // of the list take those from the current values when the list is called: these.
  int inheritColour, inheritNormal, inheritTexCoord;
  float colour[4], normal[3], texCoord[2];
  float modelAmbient[4];
  DeviceLight lights[kDeviceLights];
  DeviceMaterial front, back;
  int fog;  // 0 off, else the fog mode (GL_EXP, GL_EXP2, GL_LINEAR)
  float fogDensity, fogStart, fogEnd, fogColour[4];
};

void deviceStart();
void deviceDraw(const DeviceVertex* vertices, int count, const DeviceUniforms& uniforms);
unsigned deviceCreateBuffer(const DeviceVertex* vertices, int count);
void deviceDrawBuffer(unsigned buffer, int first, int count, const DeviceUniforms& uniforms);
void deviceDeleteBuffer(unsigned buffer);

void deviceEnable(unsigned cap, bool on);
void deviceViewport(int x, int y, int width, int height);
void deviceScissor(int x, int y, int width, int height);
void deviceClearColour(float red, float green, float blue, float alpha);
void deviceClear(unsigned mask);
void deviceColourMask(bool red, bool green, bool blue, bool alpha);
void deviceDepthMask(bool on);
void deviceDepthFunc(unsigned func);
void deviceBlendFunc(unsigned source, unsigned destination);
void deviceCullFace(unsigned mode);
void deviceLineWidth(float width);
void deviceDrawBufferMode(unsigned mode);
void devicePixelStore(unsigned name, int value);
void deviceReadPixels(int x, int y, int width, int height, unsigned format, unsigned type,
                      void* pixels);
void deviceFinish();
unsigned deviceError();
const char* deviceString(unsigned name);
void deviceIntegers(unsigned name, int* out);

void deviceGenTextures(int count, unsigned* names);
void deviceDeleteTextures(int count, const unsigned* names);
void deviceBindTexture(unsigned texture);
void deviceTexParameter(unsigned name, int value);
// RGBA bytes into a level of the bound texture, kept as RGBA8.
void deviceTexImage(int level, int width, int height, const void* pixels);
void deviceTexSubImage(int level, int x, int y, int width, int height, unsigned format,
                       unsigned type, const void* pixels);
void deviceCopyTexSubImage(int level, int x, int y, int sourceX, int sourceY, int width,
                           int height);
void deviceReadTexture(unsigned texture, int level, int width, int height, void* out);
