// The OpenGL 1.1 layer's device on OpenGL ES 3 (WebGL 2 on the web): the shaders that do the
// fixed-function pipeline's work per vertex and per fragment, the stream its triangles go
// through, and the GL's own calls passed on.
#include <GLES3/gl3.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gl11/device.h"

namespace {

constexpr float kPi = 3.14159265f;

// The shaders come in variants, one for each combination of the fixed-function state that
// changes what they compute (lighting and how, the number of lights on, texturing, fog),
// each compiled when first drawn with: a GL of the fixed-function kind does the same, and a
// shader without the branches it does not take runs far faster on a software renderer. The
// variant's choices are the macros at its top.
//
// Per vertex: the transforms, the OpenGL 1.1 lighting equation for the front face and, for
// two-sided lighting, the back face (normal reversed, back material), the texture matrix, and
// the fog distance (the eye's z, as a fixed-function GL takes it).
const char* const kVertexShader = R"(
precision highp float;
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 vertexColour;
layout(location = 2) in vec3 vertexNormal;
layout(location = 3) in vec2 vertexTexCoord;

uniform mat4 modelview, projection, textureMatrix;
uniform mat3 normalMatrix;
uniform bool inheritColour, inheritNormal, inheritTexCoord;
uniform vec4 currentColour;
uniform vec3 currentNormal;
uniform vec2 currentTexCoord;

out vec4 frontColour;
#if LIGHTING && TWO_SIDE
out vec4 backColour;
#endif
#if TEXTURING
out vec3 textureCoordinates;
#endif
#if FOG
out float fogDistance;
#endif

#if LIGHTING
struct Light {
  vec4 ambient, diffuse, specular, position;
  vec3 attenuation;
  vec3 spotDirection;
  float spotExponent, spotCosCutoff;  // the cosine below -1 for a light without a cone
};
struct Material {
  vec4 ambient, diffuse, specular, emission;
  float shininess;
};
uniform vec4 modelAmbient;
#if LIGHT_COUNT > 0
uniform Light lights[LIGHT_COUNT];
#endif
uniform Material front;
#if TWO_SIDE
uniform Material back;
#endif

vec4 lit(Material material, vec4 colour, vec3 eye, vec3 n) {
#if COLOUR_MATERIAL
  vec4 ambient = colour, diffuse = colour;
#else
  vec4 ambient = material.ambient, diffuse = material.diffuse;
#endif
  vec3 sum = material.emission.rgb + ambient.rgb * modelAmbient.rgb;
#if LIGHT_COUNT > 0
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 toLight;
    float attenuation = 1.0;
    if (lights[i].position.w != 0.0) {
      toLight = lights[i].position.xyz / lights[i].position.w - eye;
      float d = length(toLight);
      toLight /= d;
      vec3 k = lights[i].attenuation;
      attenuation = 1.0 / (k.x + k.y * d + k.z * d * d);
#if SPOT
      if (lights[i].spotCosCutoff >= -1.0) {
        float cosine = dot(-toLight, normalize(lights[i].spotDirection));
        attenuation *= cosine < lights[i].spotCosCutoff
                           ? 0.0
                           : pow(max(cosine, 0.0), lights[i].spotExponent);
      }
#endif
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
#endif
  return clamp(vec4(sum, diffuse.a), 0.0, 1.0);
}
#endif

void main() {
  vec4 colour = inheritColour ? currentColour : vertexColour;
  vec4 eyePosition = modelview * position;
  gl_Position = projection * eyePosition;
#if LIGHTING
  vec3 normal = inheritNormal ? currentNormal : vertexNormal;
  vec3 eye = eyePosition.xyz / eyePosition.w;
  vec3 n = normalMatrix * normal;
#if NORMALIZE
  n = normalize(n);
#endif
  frontColour = lit(front, colour, eye, n);
#if TWO_SIDE
  backColour = lit(back, colour, eye, -n);
#endif
#else
  frontColour = clamp(colour, 0.0, 1.0);
#endif
#if TEXTURING
  vec2 texCoord = inheritTexCoord ? currentTexCoord : vertexTexCoord;
  textureCoordinates = (textureMatrix * vec4(texCoord, 0.0, 1.0)).xyw;
#endif
#if FOG
  fogDistance = abs(eyePosition.z);
#endif
}
)";

// Per fragment: the face's colour, modulated by the texture, then fog (FOG 1 GL_EXP, 2
// GL_EXP2, 3 GL_LINEAR).
const char* const kFragmentShader = R"(
precision highp float;
in vec4 frontColour;
#if LIGHTING && TWO_SIDE
in vec4 backColour;
#endif
#if TEXTURING
in vec3 textureCoordinates;
uniform sampler2D image;
#endif
#if FOG
in float fogDistance;
uniform float fogDensity, fogStart, fogEnd;
uniform vec4 fogColour;
#endif
out vec4 fragment;

void main() {
#if LIGHTING && TWO_SIDE
  vec4 c = gl_FrontFacing ? frontColour : backColour;
#else
  vec4 c = frontColour;
#endif
#if TEXTURING
  c *= textureProj(image, textureCoordinates);
#endif
#if FOG == 1
  float f = exp(-fogDensity * fogDistance);
#elif FOG == 2
  float f = exp(-pow(fogDensity * fogDistance, 2.0));
#elif FOG == 3
  float f = (fogEnd - fogDistance) / (fogEnd - fogStart);
#endif
#if FOG
  c.rgb = mix(fogColour.rgb, c.rgb, clamp(f, 0.0, 1.0));
#endif
  fragment = c;
}
)";

// What a variant computes.
struct Variant {
  // All but lighting and texturing stay false when lighting is off, since the shader reads them
  // only under LIGHTING.
  bool lighting, twoSide, colourMaterial, normalize, texturing;
  int lightCount;  // the lights on, 0 to kDeviceLights
  int fog;         // 0 none, 1 GL_EXP, 2 GL_EXP2, 3 GL_LINEAR
  bool spot;       // a light on has a cone
  // The comparison is the key of the program cache. A member added here has to reach variantHeader
  // too, or equal shaders are compiled twice under different keys.
  bool operator==(const Variant&) const = default;
};

// Uniform locations for one slot of the shader's lights array. A slot is a place among the lights
// that are on, not the number of the GL light.
struct LightLocations {
  GLint ambient, diffuse, specular, position, attenuation, spotDirection, spotExponent,
      spotCosCutoff;
};
struct MaterialLocations {
  GLint ambient, diffuse, specular, emission, shininess;
};

// A variant's program and its uniforms' locations (-1 for those it does without, which
// glUniform ignores).
struct Program {
  Variant variant;
  GLuint program;
  GLint modelview, projection, textureMatrix, normalMatrix, inheritColour, inheritNormal,
      inheritTexCoord, currentColour, currentNormal, currentTexCoord, modelAmbient, fogDensity,
      fogStart, fogEnd, fogColour;
  // Slots from the variant's lightCount upward hold -1, because the shader's array is only that
  // long.
  LightLocations lights[kDeviceLights];
  MaterialLocations front, back;
};

// The GL objects the device keeps for itself. Their names mean something only on the context they
// were made on, so deviceStart replaces the whole struct at once.
struct Device {
  bool ready = false;
  // Grows by one for each new variant drawn with and is emptied only by deviceStart.
  std::vector<Program> programs;  // the variants compiled so far
  GLuint vertexArray = 0;
  GLuint stream = 0;           // the vertex buffer immediate-mode triangles go through
  GLuint readFramebuffer = 0;  // for reading textures back
};

Device device;

// Prints the GL's log and ends the process. As it never returns, compile and makeProgram go on
// only with an object that built.
[[noreturn]] void fail(const char* what, const char* log) {
  std::fprintf(stderr, "quartzmoth: the GL layer's %s failed: %s\n", what, log);
  std::abort();
}

GLuint compile(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to fit with its terminator, and the empty initial value keeps the buffer
    // printable if the GL writes nothing.
    char log[2048] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    fail("shader", log);
  }
  return shader;
}

// The macros that choose the variant, after the version line.
std::string variantHeader(const Variant& v) {
  // The version line has to be the first thing in the source, so the shader text is appended to
  // this header. The bools are promoted to int by std::to_string and come out as 0 or 1, which #if
  // can test. A lit draw with two lights on and GL_EXP2 fog gets LIGHTING 1, LIGHT_COUNT 2 and FOG
  // 2.
  return "#version 300 es\n#define LIGHTING " + std::to_string(v.lighting) +
         "\n#define TWO_SIDE " + std::to_string(v.twoSide) + "\n#define COLOUR_MATERIAL " +
         std::to_string(v.colourMaterial) + "\n#define NORMALIZE " + std::to_string(v.normalize) +
         "\n#define TEXTURING " + std::to_string(v.texturing) + "\n#define LIGHT_COUNT " +
         std::to_string(v.lightCount) + "\n#define FOG " + std::to_string(v.fog) +
         "\n#define SPOT " + std::to_string(v.spot) + "\n";
}

// Gives -1 for a name the linked program does not use, including one declared but optimised away,
// so a missing uniform needs no special case.
GLint uniform(GLuint program, const std::string& name) {
  return glGetUniformLocation(program, name.c_str());
}

MaterialLocations materialLocations(GLuint program, const std::string& name) {
  return {uniform(program, name + ".ambient"), uniform(program, name + ".diffuse"),
          uniform(program, name + ".specular"), uniform(program, name + ".emission"),
          uniform(program, name + ".shininess")};
}

// Builds both stages from the same header, so that the outputs of the vertex shader and the inputs
// of the fragment shader are switched on together and the link can match them. The locations are
// looked up once here and reused for each draw. The new program is left in use.
Program makeProgram(const Variant& variant) {
  Program p{};
  p.variant = variant;
  p.program = glCreateProgram();
  const std::string header = variantHeader(variant);
  const GLuint vertex = compile(GL_VERTEX_SHADER, header + kVertexShader);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, header + kFragmentShader);
  glAttachShader(p.program, vertex);
  glAttachShader(p.program, fragment);
  glLinkProgram(p.program);
  GLint ok = 0;
  glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = "";
    glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
    fail("shader program", log);
  }
  // Both shaders are still attached, so this only marks them; the GL frees them when the program
  // goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  const GLuint id = p.program;
  p.modelview = uniform(id, "modelview");
  p.projection = uniform(id, "projection");
  p.textureMatrix = uniform(id, "textureMatrix");
  p.normalMatrix = uniform(id, "normalMatrix");
  p.inheritColour = uniform(id, "inheritColour");
  p.inheritNormal = uniform(id, "inheritNormal");
  p.inheritTexCoord = uniform(id, "inheritTexCoord");
  p.currentColour = uniform(id, "currentColour");
  p.currentNormal = uniform(id, "currentNormal");
  p.currentTexCoord = uniform(id, "currentTexCoord");
  p.modelAmbient = uniform(id, "modelAmbient");
  p.fogDensity = uniform(id, "fogDensity");
  p.fogStart = uniform(id, "fogStart");
  p.fogEnd = uniform(id, "fogEnd");
  p.fogColour = uniform(id, "fogColour");
  // All eight slots are asked for whatever the variant's light count; with two lights on, slots 2
  // to 7 come back as -1.
  for (int i = 0; i < kDeviceLights; ++i) {
    const std::string light = "lights[" + std::to_string(i) + "]";
    p.lights[i] = {uniform(id, light + ".ambient"),      uniform(id, light + ".diffuse"),
                   uniform(id, light + ".specular"),     uniform(id, light + ".position"),
                   uniform(id, light + ".attenuation"),  uniform(id, light + ".spotDirection"),
                   uniform(id, light + ".spotExponent"), uniform(id, light + ".spotCosCutoff")};
  }
  p.front = materialLocations(id, "front");
  p.back = materialLocations(id, "back");
  // glUniform writes to the program in use, so this has to come before the sampler is set. The
  // sampler reads texture unit 0, the unit active by default, where deviceBindTexture then puts
  // its texture. The value stays with the program, so setting it once is enough.
  glUseProgram(id);
  glUniform1i(uniform(id, "image"), 0);
  return p;
}

// The vertex array and the stream, made on first use on the current context; the vertex
// array stays bound from then on.
void makeReady() {
  // Called at the head of each function that needs these objects, so the first one after
  // deviceStart makes them. A context has to be current by then.
  if (device.ready) return;
  device.ready = true;
  glGenVertexArrays(1, &device.vertexArray);
  glBindVertexArray(device.vertexArray);
  // Only a name so far; deviceDraw gives the buffer its storage.
  glGenBuffers(1, &device.stream);
}

// Points the four shader inputs at the fields of DeviceVertex. Each pointer call stores the buffer
// bound to GL_ARRAY_BUFFER at that moment, so the buffer must be bound first. The stream and the
// display lists' buffers share one vertex array, so this is repeated for each draw; otherwise a
// draw would read the buffer of the one before.
void attributeLayout() {
  const GLsizei stride = sizeof(DeviceVertex);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
  // With a buffer bound, the last argument is a byte offset into it, not an address. The first
  // argument matches the layout locations in the vertex shader. With 4-byte floats the offsets are
  // 0, 16, 32 and 44, and the stride is 52.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DeviceVertex, position)));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DeviceVertex, colour)));
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DeviceVertex, normal)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(DeviceVertex, texCoord)));
}

// Writes to the program in use, so useProgramFor calls it after glUseProgram. In a variant without
// lighting, or for the back material without two-sided lighting, the locations are -1 and the
// calls do nothing.
void setMaterial(const MaterialLocations& at, const DeviceMaterial& material) {
  glUniform4fv(at.ambient, 1, material.ambient);
  glUniform4fv(at.diffuse, 1, material.diffuse);
  glUniform4fv(at.specular, 1, material.specular);
  glUniform4fv(at.emission, 1, material.emission);
  glUniform1f(at.shininess, material.shininess);
}

// Turns the GL fog mode into the number the fragment shader tests as FOG. The values are written
// out because the ES 3 header has no GL_EXP or GL_EXP2. Mode 0, and one not listed, gives a shader
// without fog.
int fogVariant(int mode) {
  switch (mode) {
    case 0x0800: return 1;  // GL_EXP
    case 0x0801: return 2;  // GL_EXP2
    case 0x2601: return 3;  // GL_LINEAR
    default: return 0;
  }
}

// The variant for the draw's state, in use, with the state as its uniforms: the lights on
// packed into its first slots, in order.
void useProgramFor(const DeviceUniforms& u) {
  // The lighting options start false and are filled in only for a lit draw, so unlit draws that
  // differ only in, say, GL_NORMALIZE share one program.
  Variant variant{u.lighting != 0,   false, false, false, u.texturing != 0, 0,
                  fogVariant(u.fog), false};
  if (variant.lighting) {
    variant.twoSide = u.twoSide != 0;
    variant.colourMaterial = u.colourMaterial != 0;
    variant.normalize = u.normalize != 0;
    for (const DeviceLight& light : u.lights) {
      variant.lightCount += light.enabled != 0;
      // One enabled light with a cone turns SPOT on for the whole program; the lights without one
      // are then told apart by their cutoff cosine. 180 is compared exactly, as it is the value
      // that stands for no cone.
      variant.spot = variant.spot || (light.enabled && light.spotCutoff != 180);
    }
  }
  // A linear search over the variants met so far. A new one is compiled and linked on the spot, so
  // the first draw with a new combination of state takes longer.
  const Program* p = nullptr;
  for (const Program& program : device.programs)
    if (program.variant == variant) p = &program;
  if (p == nullptr) {
    device.programs.push_back(makeProgram(variant));
    // Taken after push_back, which may move the elements. The pointer is used only within this
    // call, so later growth of the vector cannot leave it dangling.
    p = &device.programs.back();
  }
  // Each program keeps its own uniform values, and this one may last have been used many draws ago
  // with other state. So the state is sent afresh for each draw instead of only what changed.
  glUseProgram(p->program);
  // GL_FALSE means no transposing: the matrices arrive column-major, as GLSL stores them.
  glUniformMatrix4fv(p->modelview, 1, GL_FALSE, u.modelview);
  glUniformMatrix4fv(p->projection, 1, GL_FALSE, u.projection);
  glUniformMatrix4fv(p->textureMatrix, 1, GL_FALSE, u.textureMatrix);
  glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, u.normalMatrix);
  // These flags hold for the whole draw: where one is set, the shader ignores that field of the
  // vertices and uses the current value sent below.
  glUniform1i(p->inheritColour, u.inheritColour);
  glUniform1i(p->inheritNormal, u.inheritNormal);
  glUniform1i(p->inheritTexCoord, u.inheritTexCoord);
  glUniform4fv(p->currentColour, 1, u.colour);
  glUniform3fv(p->currentNormal, 1, u.normal);
  glUniform2fv(p->currentTexCoord, 1, u.texCoord);
  glUniform4fv(p->modelAmbient, 1, u.modelAmbient);
  // Only enabled lights advance the slot. With lights 0 and 3 on, LIGHT_COUNT is 2, light 0 goes
  // to slot 0 and light 3 to slot 1. The test is the same one that counted them, so slot never
  // passes lightCount; without lighting the count stays 0 and the loop does not run.
  int slot = 0;
  for (int i = 0; i < kDeviceLights && variant.lighting; ++i) {
    const DeviceLight& light = u.lights[i];
    if (!light.enabled) continue;
    const LightLocations& at = p->lights[slot++];
    glUniform4fv(at.ambient, 1, light.ambient);
    glUniform4fv(at.diffuse, 1, light.diffuse);
    glUniform4fv(at.specular, 1, light.specular);
    glUniform4fv(at.position, 1, light.position);
    glUniform3fv(at.attenuation, 1, light.attenuation);
    glUniform3fv(at.spotDirection, 1, light.spotDirection);
    glUniform1f(at.spotExponent, light.spotExponent);
    // The shader compares cosines, so the angle is converted once here: a cutoff of 60 degrees
    // becomes 0.5. No cosine is below -1, so -2 fails the shader's test and the light shines all
    // round.
    glUniform1f(at.spotCosCutoff,
                light.spotCutoff == 180 ? -2.0f : std::cos(light.spotCutoff * kPi / 180));
  }
  setMaterial(p->front, u.front);
  setMaterial(p->back, u.back);
  glUniform1f(p->fogDensity, u.fogDensity);
  glUniform1f(p->fogStart, u.fogStart);
  glUniform1f(p->fogEnd, u.fogEnd);
  glUniform4fv(p->fogColour, 1, u.fogColour);
}

}  // namespace

// Makes no GL calls. The old names are dropped, not deleted, because on the new context the same
// numbers could belong to other objects.
void deviceStart() { device = Device{}; }

// Draws vertices held in the caller's memory. glBufferData copies them before it returns, so the
// caller may reuse the array straight away.
void deviceDraw(const DeviceVertex* vertices, int count, const DeviceUniforms& uniforms) {
  makeReady();
  if (count <= 0) return;
  useProgramFor(uniforms);
  glBindBuffer(GL_ARRAY_BUFFER, device.stream);
  // The store is specified anew for each draw, which lets the GL hand out fresh memory instead of
  // waiting for an earlier draw still reading the old contents.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * sizeof(DeviceVertex), vertices,
               GL_STREAM_DRAW);
  attributeLayout();
  glDrawArrays(GL_TRIANGLES, 0, count);
}

// Uploads the vertices once for repeated drawing. The caller owns the returned name and gives it
// back through deviceDeleteBuffer. The buffer stays bound to GL_ARRAY_BUFFER, which does not
// matter to the draws here, as each binds its own first.
unsigned deviceCreateBuffer(const DeviceVertex* vertices, int count) {
  makeReady();
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * sizeof(DeviceVertex), vertices,
               GL_STATIC_DRAW);
  return buffer;
}

// Draws part of a kept buffer, so the draws of one display list can share it. The range counts
// vertices, not bytes: first 6 and count 3 draws vertices 6, 7 and 8. Nothing is uploaded but the
// uniforms, so a list can be replayed under other matrices or lights.
void deviceDrawBuffer(unsigned buffer, int first, int count, const DeviceUniforms& uniforms) {
  makeReady();
  if (count <= 0) return;
  useProgramFor(uniforms);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  attributeLayout();
  glDrawArrays(GL_TRIANGLES, first, count);
}

// The GL ignores the name 0, so a list whose buffer is still 0 can be passed here.
void deviceDeleteBuffer(unsigned buffer) {
  GLuint name = buffer;
  glDeleteBuffers(1, &name);
}

// The capability goes straight to OpenGL ES, which answers fixed-function ones such as GL_LIGHTING
// with GL_INVALID_ENUM. Those have to be kept by the caller and passed in DeviceUniforms.
void deviceEnable(unsigned cap, bool on) {
  if (on) glEnable(cap);
  else glDisable(cap);
}
void deviceViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
void deviceScissor(int x, int y, int width, int height) { glScissor(x, y, width, height); }
void deviceClearColour(float red, float green, float blue, float alpha) {
  glClearColor(red, green, blue, alpha);
}
// Clearing obeys the scissor box and the colour and depth masks, so a depth clear while
// deviceDepthMask is off leaves the depth buffer as it was.
void deviceClear(unsigned mask) { glClear(mask); }
void deviceColourMask(bool red, bool green, bool blue, bool alpha) {
  glColorMask(red, green, blue, alpha);
}
void deviceDepthMask(bool on) { glDepthMask(on); }
void deviceDepthFunc(unsigned func) { glDepthFunc(func); }
void deviceBlendFunc(unsigned source, unsigned destination) { glBlendFunc(source, destination); }
void deviceCullFace(unsigned mode) { glCullFace(mode); }
void deviceLineWidth(float width) { glLineWidth(width); }
// OpenGL ES has no glDrawBuffer, so the mode goes as a list of one. ES takes GL_BACK or GL_NONE
// for the default framebuffer, and GL_COLOR_ATTACHMENT0 or GL_NONE in this first place for a
// framebuffer object.
void deviceDrawBufferMode(unsigned mode) {
  const GLenum buffers[1] = {mode};
  glDrawBuffers(1, buffers);
}
// The setting lasts until changed. Pack values shape what deviceReadPixels and deviceReadTexture
// write, unpack values how the texture uploads read.
void devicePixelStore(unsigned name, int value) { glPixelStorei(name, value); }
void deviceReadPixels(int x, int y, int width, int height, unsigned format, unsigned type,
                      void* pixels) {
  glReadPixels(x, y, width, height, format, type, pixels);
}
void deviceFinish() { glFinish(); }
// Reading an error clears it, and errors raised by the device's own calls are reported here too.
unsigned deviceError() { return glGetError(); }
// The string belongs to the GL and must not be freed; an unknown name gives null.
const char* deviceString(unsigned name) {
  return reinterpret_cast<const char*>(glGetString(name));
}
// The array has to hold as many values as the name yields, for example 4 for GL_VIEWPORT and 1 for
// GL_MAX_TEXTURE_SIZE.
void deviceIntegers(unsigned name, int* out) { glGetIntegerv(name, out); }

void deviceGenTextures(int count, unsigned* names) { glGenTextures(count, names); }
void deviceDeleteTextures(int count, const unsigned* names) { glDeleteTextures(count, names); }
// The parameter, upload and copy calls below act on the texture bound here.
void deviceBindTexture(unsigned texture) { glBindTexture(GL_TEXTURE_2D, texture); }
void deviceTexParameter(unsigned name, int value) { glTexParameteri(GL_TEXTURE_2D, name, value); }
// Sets the size of the level and replaces what it held. Null pixels allocate it without supplying
// contents.
void deviceTexImage(int level, int width, int height, const void* pixels) {
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels);
}
// The level must already exist and contain the rectangle. For the RGBA8 levels made above, ES
// accepts GL_RGBA with GL_UNSIGNED_BYTE.
void deviceTexSubImage(int level, int x, int y, int width, int height, unsigned format,
                       unsigned type, const void* pixels) {
  glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, format, type, pixels);
}
// The source rectangle comes from the framebuffer bound for reading, with its origin at the lower
// left.
void deviceCopyTexSubImage(int level, int x, int y, int sourceX, int sourceY, int width,
                           int height) {
  glCopyTexSubImage2D(GL_TEXTURE_2D, level, x, y, sourceX, sourceY, width, height);
}

// OpenGL ES has no glGetTexImage: the level is attached to a framebuffer of the layer's own
// and read from there; the framebuffer that was bound for reading is bound again.
void deviceReadTexture(unsigned texture, int level, int width, int height, void* out) {
  makeReady();
  GLint bound = 0;
  // Only the read binding is saved and changed, so drawing goes on into the same framebuffer.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
  if (device.readFramebuffer == 0) glGenFramebuffers(1, &device.readFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, device.readFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
  // Rows of RGBA bytes are multiples of 4, so with the default pack settings they are written
  // without gaps: a 64 by 32 level needs 8192 bytes at out.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
  // Detached while the framebuffer is still bound, as the call acts on the binding. A texture left
  // attached to an unbound framebuffer would keep its storage after being deleted.
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, bound);
}
