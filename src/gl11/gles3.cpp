// The OpenGL 1.1 layer's device on OpenGL ES 3 (WebGL 2 on the web): the shaders that do the
// fixed-function pipeline's work per vertex and per fragment, the stream its triangles go
// through, and the GL's own calls passed on.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gl11/device.h"

namespace {

// Per vertex: the transforms, the OpenGL 1.1 lighting equation for the front face and, for
// two-sided lighting, the back face (normal reversed, back material), the texture matrix, and
// the fog distance (the eye's z, as a fixed-function GL takes it).
const char* const kVertexShader = R"(#version 300 es
precision highp float;
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 vertexColour;
layout(location = 2) in vec3 vertexNormal;
layout(location = 3) in vec2 vertexTexCoord;

struct Light {
  bool enabled;
  vec4 ambient, diffuse, specular, position;
  vec3 attenuation;
};
struct Material {
  vec4 ambient, diffuse, specular, emission;
  float shininess;
};

uniform mat4 modelview, projection, textureMatrix;
uniform mat3 normalMatrix;
uniform bool lighting, normalizeNormals, twoSide, colourMaterial;
uniform vec4 modelAmbient;
uniform bool inheritColour, inheritNormal, inheritTexCoord;
uniform vec4 currentColour;
uniform vec3 currentNormal;
uniform vec2 currentTexCoord;
uniform Light lights[8];
uniform Material front, back;

out vec4 frontColour;
out vec4 backColour;
out vec3 textureCoordinates;
out float fogDistance;

vec4 colour;

vec4 lit(Material material, vec3 eye, vec3 n) {
  vec4 ambient = colourMaterial ? colour : material.ambient;
  vec4 diffuse = colourMaterial ? colour : material.diffuse;
  vec3 sum = material.emission.rgb + ambient.rgb * modelAmbient.rgb;
  for (int i = 0; i < 8; ++i) {
    if (!lights[i].enabled) continue;
    vec3 toLight;
    float attenuation = 1.0;
    if (lights[i].position.w != 0.0) {
      toLight = lights[i].position.xyz / lights[i].position.w - eye;
      float d = length(toLight);
      toLight /= d;
      vec3 k = lights[i].attenuation;
      attenuation = 1.0 / (k.x + k.y * d + k.z * d * d);
    } else {
      toLight = normalize(lights[i].position.xyz);
    }
    float nDotL = dot(n, toLight);
    vec3 term = ambient.rgb * lights[i].ambient.rgb +
                max(nDotL, 0.0) * diffuse.rgb * lights[i].diffuse.rgb;
    if (nDotL > 0.0) {
      vec3 halfway = normalize(toLight + vec3(0.0, 0.0, 1.0));
      float nDotH = max(dot(n, halfway), 0.0);
      float shine = material.shininess == 0.0 ? 1.0 : pow(nDotH, material.shininess);
      term += shine * material.specular.rgb * lights[i].specular.rgb;
    }
    sum += attenuation * term;
  }
  return clamp(vec4(sum, diffuse.a), 0.0, 1.0);
}

void main() {
  colour = inheritColour ? currentColour : vertexColour;
  vec3 normal = inheritNormal ? currentNormal : vertexNormal;
  vec2 texCoord = inheritTexCoord ? currentTexCoord : vertexTexCoord;
  vec4 eyePosition = modelview * position;
  gl_Position = projection * eyePosition;
  if (lighting) {
    vec3 eye = eyePosition.xyz / eyePosition.w;
    vec3 n = normalMatrix * normal;
    if (normalizeNormals) n = normalize(n);
    frontColour = lit(front, eye, n);
    backColour = twoSide ? lit(back, eye, -n) : frontColour;
  } else {
    frontColour = clamp(colour, 0.0, 1.0);
    backColour = frontColour;
  }
  textureCoordinates = (textureMatrix * vec4(texCoord, 0.0, 1.0)).xyw;
  fogDistance = abs(eyePosition.z);
}
)";

// Per fragment: the face's colour, modulated by the texture, then fog.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
in vec4 frontColour;
in vec4 backColour;
in vec3 textureCoordinates;
in float fogDistance;
uniform bool twoSide, texturing;
uniform int fog;
uniform float fogDensity, fogStart, fogEnd;
uniform vec4 fogColour;
uniform sampler2D image;
out vec4 fragment;

void main() {
  vec4 c = (twoSide && !gl_FrontFacing) ? backColour : frontColour;
  if (texturing) c *= textureProj(image, textureCoordinates);
  if (fog != 0) {
    float f;
    if (fog == 0x0800) f = exp(-fogDensity * fogDistance);
    else if (fog == 0x0801) f = exp(-pow(fogDensity * fogDistance, 2.0));
    else f = (fogEnd - fogDistance) / (fogEnd - fogStart);
    c.rgb = mix(fogColour.rgb, c.rgb, clamp(f, 0.0, 1.0));
  }
  fragment = c;
}
)";

struct LightLocations {
  GLint enabled, ambient, diffuse, specular, position, attenuation;
};
struct MaterialLocations {
  GLint ambient, diffuse, specular, emission, shininess;
};

struct Device {
  bool ready = false;
  GLuint program = 0;
  GLuint vertexArray = 0;
  GLuint stream = 0;           // the vertex buffer immediate-mode triangles go through
  GLuint readFramebuffer = 0;  // for reading textures back
  GLint modelview, projection, textureMatrix, normalMatrix, lighting, normalize, twoSide,
      colourMaterial, texturing, inheritColour, inheritNormal, inheritTexCoord, currentColour,
      currentNormal, currentTexCoord, modelAmbient, fog, fogDensity, fogStart, fogEnd, fogColour,
      image;
  LightLocations lights[kDeviceLights];
  MaterialLocations front, back;
};

Device device;

[[noreturn]] void fail(const char* what, const char* log) {
  std::fprintf(stderr, "quartzmoth: the GL layer's %s failed: %s\n", what, log);
  std::abort();
}

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    fail("shader", log);
  }
  return shader;
}

GLint uniform(const std::string& name) {
  return glGetUniformLocation(device.program, name.c_str());
}

MaterialLocations materialLocations(const std::string& name) {
  return {uniform(name + ".ambient"), uniform(name + ".diffuse"), uniform(name + ".specular"),
          uniform(name + ".emission"), uniform(name + ".shininess")};
}

void attributeLayout() {
  const GLsizei stride = sizeof(DeviceVertex);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DeviceVertex, position)));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DeviceVertex, colour)));
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DeviceVertex, normal)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DeviceVertex, texCoord)));
}

// The program, its uniforms' locations and the vertex array, made on first use on the
// current context; the program stays in use and the vertex array bound from then on.
void makeReady() {
  if (device.ready) return;
  device.ready = true;
  device.program = glCreateProgram();
  glAttachShader(device.program, compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(device.program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
  glLinkProgram(device.program);
  GLint ok = 0;
  glGetProgramiv(device.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = "";
    glGetProgramInfoLog(device.program, sizeof log, nullptr, log);
    fail("shader program", log);
  }
  glUseProgram(device.program);
  device.modelview = uniform("modelview");
  device.projection = uniform("projection");
  device.textureMatrix = uniform("textureMatrix");
  device.normalMatrix = uniform("normalMatrix");
  device.lighting = uniform("lighting");
  device.normalize = uniform("normalizeNormals");
  device.twoSide = uniform("twoSide");
  device.colourMaterial = uniform("colourMaterial");
  device.texturing = uniform("texturing");
  device.modelAmbient = uniform("modelAmbient");
  device.inheritColour = uniform("inheritColour");
  device.inheritNormal = uniform("inheritNormal");
  device.inheritTexCoord = uniform("inheritTexCoord");
  device.currentColour = uniform("currentColour");
  device.currentNormal = uniform("currentNormal");
  device.currentTexCoord = uniform("currentTexCoord");
  device.fog = uniform("fog");
  device.fogDensity = uniform("fogDensity");
  device.fogStart = uniform("fogStart");
  device.fogEnd = uniform("fogEnd");
  device.fogColour = uniform("fogColour");
  device.image = uniform("image");
  for (int i = 0; i < kDeviceLights; ++i) {
    const std::string light = "lights[" + std::to_string(i) + "]";
    device.lights[i] = {uniform(light + ".enabled"),  uniform(light + ".ambient"),
                        uniform(light + ".diffuse"),  uniform(light + ".specular"),
                        uniform(light + ".position"), uniform(light + ".attenuation")};
  }
  device.front = materialLocations("front");
  device.back = materialLocations("back");
  glUniform1i(device.image, 0);
  glGenVertexArrays(1, &device.vertexArray);
  glBindVertexArray(device.vertexArray);
  glGenBuffers(1, &device.stream);
}

void setMaterial(const MaterialLocations& at, const DeviceMaterial& material) {
  glUniform4fv(at.ambient, 1, material.ambient);
  glUniform4fv(at.diffuse, 1, material.diffuse);
  glUniform4fv(at.specular, 1, material.specular);
  glUniform4fv(at.emission, 1, material.emission);
  glUniform1f(at.shininess, material.shininess);
}

void setUniforms(const DeviceUniforms& u) {
  glUniformMatrix4fv(device.modelview, 1, GL_FALSE, u.modelview);
  glUniformMatrix4fv(device.projection, 1, GL_FALSE, u.projection);
  glUniformMatrix4fv(device.textureMatrix, 1, GL_FALSE, u.textureMatrix);
  glUniformMatrix3fv(device.normalMatrix, 1, GL_FALSE, u.normalMatrix);
  glUniform1i(device.lighting, u.lighting);
  glUniform1i(device.normalize, u.normalize);
  glUniform1i(device.twoSide, u.twoSide);
  glUniform1i(device.colourMaterial, u.colourMaterial);
  glUniform1i(device.texturing, u.texturing);
  glUniform4fv(device.modelAmbient, 1, u.modelAmbient);
  glUniform1i(device.inheritColour, u.inheritColour);
  glUniform1i(device.inheritNormal, u.inheritNormal);
  glUniform1i(device.inheritTexCoord, u.inheritTexCoord);
  glUniform4fv(device.currentColour, 1, u.colour);
  glUniform3fv(device.currentNormal, 1, u.normal);
  glUniform2fv(device.currentTexCoord, 1, u.texCoord);
  for (int i = 0; i < kDeviceLights; ++i) {
    const DeviceLight& light = u.lights[i];
    const LightLocations& at = device.lights[i];
    glUniform1i(at.enabled, light.enabled);
    if (!light.enabled) continue;
    glUniform4fv(at.ambient, 1, light.ambient);
    glUniform4fv(at.diffuse, 1, light.diffuse);
    glUniform4fv(at.specular, 1, light.specular);
    glUniform4fv(at.position, 1, light.position);
    glUniform3fv(at.attenuation, 1, light.attenuation);
  }
  setMaterial(device.front, u.front);
  setMaterial(device.back, u.back);
  glUniform1i(device.fog, u.fog);
  glUniform1f(device.fogDensity, u.fogDensity);
  glUniform1f(device.fogStart, u.fogStart);
  glUniform1f(device.fogEnd, u.fogEnd);
  glUniform4fv(device.fogColour, 1, u.fogColour);
}

}  // namespace

void deviceStart() { device = Device{}; }

void deviceDraw(const DeviceVertex* vertices, int count, const DeviceUniforms& uniforms) {
  makeReady();
  if (count <= 0) return;
  setUniforms(uniforms);
  glBindBuffer(GL_ARRAY_BUFFER, device.stream);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * sizeof(DeviceVertex), vertices,
               GL_STREAM_DRAW);
  attributeLayout();
  glDrawArrays(GL_TRIANGLES, 0, count);
}

unsigned deviceCreateBuffer(const DeviceVertex* vertices, int count) {
  makeReady();
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * sizeof(DeviceVertex), vertices,
               GL_STATIC_DRAW);
  return buffer;
}

void deviceDrawBuffer(unsigned buffer, int first, int count, const DeviceUniforms& uniforms) {
  makeReady();
  if (count <= 0) return;
  setUniforms(uniforms);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  attributeLayout();
  glDrawArrays(GL_TRIANGLES, first, count);
}

void deviceDeleteBuffer(unsigned buffer) {
  GLuint name = buffer;
  glDeleteBuffers(1, &name);
}

void deviceEnable(unsigned cap, bool on) {
  if (on) glEnable(cap);
  else glDisable(cap);
}
void deviceViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
void deviceScissor(int x, int y, int width, int height) { glScissor(x, y, width, height); }
void deviceClearColour(float red, float green, float blue, float alpha) {
  glClearColor(red, green, blue, alpha);
}
void deviceClear(unsigned mask) { glClear(mask); }
void deviceColourMask(bool red, bool green, bool blue, bool alpha) {
  glColorMask(red, green, blue, alpha);
}
void deviceDepthMask(bool on) { glDepthMask(on); }
void deviceDepthFunc(unsigned func) { glDepthFunc(func); }
void deviceBlendFunc(unsigned source, unsigned destination) { glBlendFunc(source, destination); }
void deviceCullFace(unsigned mode) { glCullFace(mode); }
void deviceLineWidth(float width) { glLineWidth(width); }
void deviceDrawBufferMode(unsigned mode) {
  const GLenum buffers[1] = {mode};
  glDrawBuffers(1, buffers);
}
void devicePixelStore(unsigned name, int value) { glPixelStorei(name, value); }
void deviceReadPixels(int x, int y, int width, int height, unsigned format, unsigned type,
                      void* pixels) {
  glReadPixels(x, y, width, height, format, type, pixels);
}
void deviceFinish() { glFinish(); }
unsigned deviceError() { return glGetError(); }
const char* deviceString(unsigned name) {
  return reinterpret_cast<const char*>(glGetString(name));
}
void deviceIntegers(unsigned name, int* out) { glGetIntegerv(name, out); }

void deviceGenTextures(int count, unsigned* names) { glGenTextures(count, names); }
void deviceDeleteTextures(int count, const unsigned* names) { glDeleteTextures(count, names); }
void deviceBindTexture(unsigned texture) { glBindTexture(GL_TEXTURE_2D, texture); }
void deviceTexParameter(unsigned name, int value) { glTexParameteri(GL_TEXTURE_2D, name, value); }
void deviceTexImage(int level, int width, int height, const void* pixels) {
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels);
}
void deviceTexSubImage(int level, int x, int y, int width, int height, unsigned format,
                       unsigned type, const void* pixels) {
  glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, format, type, pixels);
}
void deviceCopyTexSubImage(int level, int x, int y, int sourceX, int sourceY, int width,
                           int height) {
  glCopyTexSubImage2D(GL_TEXTURE_2D, level, x, y, sourceX, sourceY, width, height);
}

// OpenGL ES has no glGetTexImage: the level is attached to a framebuffer of the layer's own
// and read from there; the framebuffer that was bound for reading is bound again.
void deviceReadTexture(unsigned texture, int level, int width, int height, void* out) {
  makeReady();
  GLint bound = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
  if (device.readFramebuffer == 0) glGenFramebuffers(1, &device.readFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, device.readFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, bound);
}
