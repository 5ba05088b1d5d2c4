// The OpenGL 1.1 and GLU entry points of the layer: the state a fixed-function GL keeps
// (matrices, current attributes, lights, materials, fog, texture records, display lists, the
// attribute stacks), immediate mode assembled into triangles, and every draw handed to the
// device with that state. Calls on state the GL underneath keeps (blending, depth, culling,
// scissor, viewport, clearing, pixel storage) are passed on to it as they come; the layer keeps
// its own copy of them too, to answer glGet* and for glPushAttrib.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gl11/device.h"
#include "gl11/display_list.h"
#include "gl11/gl11.h"
#include "gl11/matrix.h"
#include "gl11/mipmaps.h"
#include "gl11/primitives.h"

namespace {

// A matrix stack starts with one matrix, so 31 pushes fit before glPushMatrix reports
// GL_STACK_OVERFLOW; the attribute stacks start empty and take 32.
constexpr int kStackDepth = 32;  // of each matrix stack and of the attribute stacks
// Levels 0 to 15, enough because 32768 is 2 to the 15th and halves down to 1 at level 15. The
// level arrays of TextureRecord have this length, so a level from a caller is checked against it
// before it is used as an index.
constexpr int kMaxLevels = 16;   // texture levels: up to 32768 x 32768

// One light as GL starts it, except light 0, whose white diffuse and specular colours are filled
// in by start().
struct Light {
  float ambient[4] = {0, 0, 0, 1};
  float diffuse[4] = {0, 0, 0, 1};
  float specular[4] = {0, 0, 0, 1};
  // The modelview is already applied when glLightfv stores this, so later matrix changes do not
  // move the light. The fourth value 0 makes it a directional light, which is GL's initial state.
  float position[4] = {0, 0, 1, 0};  // eye coordinates
  float spotDirection[3] = {0, 0, -1};
  // A cutoff of 180 means no cone at all; the other accepted values lie in 0 to 90.
  float spotExponent = 0, spotCutoff = 180;
  float attenuation[3] = {1, 0, 0};
};

// One face's material. While GL_COLOR_MATERIAL is on, trackColour overwrites the ambient and
// diffuse colours with the current colour.
struct Material {
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  float specular[4] = {0, 0, 0, 1};
  float emission[4] = {0, 0, 0, 1};
  float shininess = 0;
};

// The capabilities glEnable knows: those of the GL underneath are passed on to it; the
// layer's own it applies itself. GL_ALPHA_TEST, GL_TEXTURE_1D, GL_LINE_SMOOTH, logic op and
// clip planes are kept and answered, not applied: the show only ever turns them off.
struct Capability {
  // The key that capabilityIndex searches for; its row number is also the index into
  // Attributes::enabled.
  GLenum cap;
  bool device;  // the GL underneath has it
  bool on;      // its initial value
};
// A new row makes Attributes::enabled longer by itself. Code that asks for a fixed capability
// through isOn needs its row here, and there must be a GL_LIGHT row for each of the kDeviceLights
// lights, because uniforms() and glPopAttrib look them up without checking for -1.
constexpr Capability kCapabilities[] = {
    {GL_BLEND, true, false},           {GL_DEPTH_TEST, true, false},
    {GL_CULL_FACE, true, false},       {GL_SCISSOR_TEST, true, false},
    {GL_DITHER, true, true},           {GL_POLYGON_OFFSET_FILL, true, false},
    {GL_STENCIL_TEST, true, false},    {GL_LIGHTING, false, false},
    {GL_COLOR_MATERIAL, false, false}, {GL_NORMALIZE, false, false},
    {GL_TEXTURE_2D, false, false},     {GL_FOG, false, false},
    {GL_ALPHA_TEST, false, false},     {GL_TEXTURE_1D, false, false},
    {GL_LINE_SMOOTH, false, false},    {GL_COLOR_LOGIC_OP, false, false},
    {GL_CLIP_PLANE0, false, false},    {GL_CLIP_PLANE1, false, false},
    {GL_CLIP_PLANE2, false, false},    {GL_CLIP_PLANE3, false, false},
    {GL_CLIP_PLANE4, false, false},    {GL_CLIP_PLANE5, false, false},
    {GL_LIGHT0, false, false},         {GL_LIGHT1, false, false},
    {GL_LIGHT2, false, false},         {GL_LIGHT3, false, false},
    {GL_LIGHT4, false, false},         {GL_LIGHT5, false, false},
    {GL_LIGHT6, false, false},         {GL_LIGHT7, false, false}};
constexpr int kCapabilityCount = sizeof kCapabilities / sizeof kCapabilities[0];

// The state glPushAttrib saves, by group.
struct Attributes {
  // Has no initial value of its own: start() fills it from the table, which is why entry points
  // that read or change a capability call start() first.
  bool enabled[kCapabilityCount];  // GL_ENABLE_BIT, by kCapabilities' rows
  // GL_CURRENT_BIT
  float colour[4] = {1, 1, 1, 1};
  float normal[3] = {0, 0, 1};
  float texCoord[2] = {0, 0};
  // Kept after the viewport transform, with depth in 0 to 1. It is meaningful only while
  // rasterValid is true; glRasterPos2f leaves the old numbers in place when the new point is
  // clipped.
  float rasterPosition[3] = {0, 0, 0};  // window coordinates
  bool rasterValid = true;
  // GL_LIGHTING_BIT
  Light lights[kDeviceLights];
  // The index is the side number used in glMaterialfv, and uniforms() copies 0 to the front and 1
  // to the back.
  Material materials[2];  // front, back
  float modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
  bool twoSide = false;
  GLenum shadeModel = GL_SMOOTH;
  // GL_FOG_BIT
  GLenum fogMode = GL_EXP;
  float fogDensity = 1, fogStart = 0, fogEnd = 1;
  float fogColour[4] = {0, 0, 0, 0};
  // GL_COLOR_BUFFER_BIT
  GLenum blendSource = GL_ONE, blendDestination = GL_ZERO;
  bool colourMask[4] = {true, true, true, true};
  float clearColour[4] = {0, 0, 0, 0};
  GLenum drawBuffer = GL_BACK;
  // GL_DEPTH_BUFFER_BIT
  GLenum depthFunc = GL_LESS;
  bool depthMask = true;
  // GL_POLYGON_BIT
  GLenum cullFaceMode = GL_BACK;
  // GL_VIEWPORT_BIT, GL_SCISSOR_BIT
  int viewport[4] = {0, 0, 0, 0};
  int scissorBox[4] = {0, 0, 0, 0};
  // GL_TEXTURE_BIT
  GLuint texture = 0;
  // GL_MODULATE is the one value glTexEnvi lets in, so it is not passed on with a draw.
  GLenum textureEnvMode = GL_MODULATE;
  // GL_TRANSFORM_BIT
  GLenum matrixMode = GL_MODELVIEW;
  // GL_LINE_BIT, GL_PIXEL_MODE_BIT, GL_HINT_BIT
  float lineWidth = 1;
  float pixelZoom[2] = {1, 1};
  GLenum perspectiveHint = GL_DONT_CARE;
};

// The caller's glPixelStorei values with GL's defaults. They are mirrored here so that
// glPopClientAttrib and gluBuild2DMipmaps can send a whole set back to the device.
struct PixelStore {
  int unpackAlignment = 4, unpackRowLength = 0, unpackSkipRows = 0, unpackSkipPixels = 0;
  int packAlignment = 4, packRowLength = 0, packSkipRows = 0, packSkipPixels = 0;
};

// What the layer knows of a texture object: its levels' sizes and its minification filter,
// which together say whether it is complete (an incomplete texture turns texturing off).
struct TextureRecord {
  // A width of 0 marks a level that has not been specified; textureComplete, glGetTexImage and the
  // level queries rely on that.
  int width[kMaxLevels] = {};
  int height[kMaxLevels] = {};
  // GL's default filter wants mipmaps, so a texture given only a level 0 larger than 1 x 1 is
  // drawn untextured until its filter is set to GL_NEAREST or GL_LINEAR.
  GLenum minFilter = GL_NEAREST_MIPMAP_LINEAR;
};

// The arrays glInterleavedArrays sets.
struct ClientArrays {
  // The caller's memory, not a copy: glDrawElements reads through it at each draw, so it has to
  // stay valid until the last one.
  const unsigned char* base = nullptr;
  int stride = 0;
  int texCoordOffset = -1, normalOffset = -1, vertexOffset = -1;  // bytes; -1 none
};

// Everything the layer remembers for one context. startShowGLContext replaces it as a whole, so
// state added here is reset with it.
struct Layer {
  // Set by the first call of start(). While it is false the capabilities, the viewport and the
  // scissor box do not hold their initial values yet.
  bool started = false;
  Attributes state;
  // Runs parallel to attributeMasks: one full copy of the state and one mask for each
  // glPushAttrib, pushed and popped together.
  std::vector<Attributes> attributeStack;
  std::vector<GLbitfield> attributeMasks;
  PixelStore pixels;
  // pixelStack, arrayStack and clientMasks grow and shrink together whatever the mask says, so the
  // size of one tells the size of the others.
  std::vector<PixelStore> pixelStack;
  std::vector<ClientArrays> arrayStack;
  std::vector<GLbitfield> clientMasks;
  ClientArrays arrays;
  // Each stack begins with an identity matrix and glPopMatrix refuses to remove the last one, so
  // back() is valid at any time.
  std::vector<Matrix4> modelview{identityMatrix()}, projection{identityMatrix()},
      texture{identityMatrix()};
  // The oldest error not yet read by glGetError; later ones are dropped until then.
  GLenum error = GL_NO_ERROR;
  // immediate mode
  bool inBegin = false;
  GLenum primitive = GL_TRIANGLES;
  // The vertices of the primitive being gathered, in the order given. glBegin and glDrawElements
  // both empty it before use, and it keeps its memory between primitives, as do corners and
  // triangles.
  std::vector<DeviceVertex> primitiveVertices;
  std::vector<int> corners;
  std::vector<DeviceVertex> triangles;
  // display lists
  std::map<GLuint, DisplayList> lists;
  // Starts at 1 because 0 stands for no list, both in glNewList and in compiling.
  GLuint nextList = 1;
  GLuint compiling = 0;  // the list being compiled, or 0
  GLenum compileMode = GL_COMPILE;
  // Has no value until glNewList copies the current attributes in, so it may be read only while
  // compiling is not 0.
  float compileColour[4], compileNormal[3], compileTexCoord[2];  // the list's own current
  // Keyed by texture name, with 0 for GL's default texture. Entries appear through boundTexture,
  // not through glGenTextures.
  std::map<GLuint, TextureRecord> textures;
  // Owns the characters glGetString hands out for GL_VERSION, so that pointer lasts until the
  // string is built again or the layer is reset.
  std::string version, extensions = "GL_ARB_framebuffer_object";
};

Layer layer;

// GL keeps the first error: if GL_INVALID_ENUM and then GL_INVALID_VALUE occur, the next
// glGetError reports GL_INVALID_ENUM.
void setError(GLenum error) {
  if (layer.error == GL_NO_ERROR) layer.error = error;
}

// The row of a capability, or -1 for one the table lacks; callers that pass on a value from
// outside have to test for -1 before indexing.
int capabilityIndex(GLenum cap) {
  for (int i = 0; i < kCapabilityCount; ++i)
    if (kCapabilities[i].cap == cap) return i;
  return -1;
}

// For capabilities known to be in the table, since the index is used unchecked, and after start(),
// which fills the flags.
bool isOn(GLenum cap) { return layer.state.enabled[capabilityIndex(cap)]; }

// On first use on the context: the initial values of what the GL underneath keeps and the
// layer answers for (the viewport and scissor box start at the window's size).
void start() {
  // Nearly every entry point comes through here, so the work is done once per reset of the layer.
  // Asking the device for its viewport this late means a context must be current at the first GL
  // call, not when the program loads.
  if (layer.started) return;
  layer.started = true;
  for (int i = 0; i < kCapabilityCount; ++i) layer.state.enabled[i] = kCapabilities[i].on;
  Light& light0 = layer.state.lights[0];
  // Light 0 differs from the others in GL: white diffuse and specular where the others are black,
  // so enabling it alone already lights a scene.
  for (int i = 0; i < 4; ++i) light0.diffuse[i] = light0.specular[i] = 1;
  deviceIntegers(GL_VIEWPORT, layer.state.viewport);
  deviceIntegers(GL_SCISSOR_BOX, layer.state.scissorBox);
}

// The stack that matrix calls act on. Modelview is the default branch and also the initial mode;
// glMatrixMode admits no modes beyond the three.
std::vector<Matrix4>& currentStack() {
  switch (layer.state.matrixMode) {
    case GL_PROJECTION: return layer.projection;
    case GL_TEXTURE: return layer.texture;
    default: return layer.modelview;
  }
}

// Shared by the calls that build a matrix. The new matrix is the right-hand factor, so with column
// vectors the transformation given last acts on a vertex first: glTranslatef then glRotatef turns
// the object and then moves it.
void multiplyCurrent(const Matrix4& m) {
  start();
  Matrix4& top = currentStack().back();
  top = multiplied(top, m);
}

// Tells whether GL would sample the texture. A plain filter needs level 0 alone; a mipmap filter
// needs each halved level down to 1 x 1. An 8 x 2 texture must have 4 x 1, 2 x 1 and 1 x 1 at
// levels 1 to 3.
bool textureComplete(GLuint name) {
  const auto found = layer.textures.find(name);
  if (found == layer.textures.end()) return false;
  const TextureRecord& t = found->second;
  if (t.width[0] <= 0 || t.height[0] <= 0) return false;
  if (t.minFilter == GL_NEAREST || t.minFilter == GL_LINEAR) return true;
  int width = t.width[0], height = t.height[0];
  for (int level = 1; width > 1 || height > 1; ++level) {
    // Each side halves rounding down and stops at 1 on its own, so the shorter side waits at 1
    // while the longer one goes on.
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    // The level test comes first so that the arrays are not read past their end when level 0 is
    // larger than 16 levels can cover.
    if (level >= kMaxLevels || t.width[level] != width || t.height[level] != height) return false;
  }
  return true;
}

// The byte counts come from the destination, so the matching arrays of the two structures must
// keep the same length and element type.
void copyMaterial(DeviceMaterial& out, const Material& material) {
  std::memcpy(out.ambient, material.ambient, sizeof out.ambient);
  std::memcpy(out.diffuse, material.diffuse, sizeof out.diffuse);
  std::memcpy(out.specular, material.specular, sizeof out.specular);
  std::memcpy(out.emission, material.emission, sizeof out.emission);
  out.shininess = material.shininess;
}

// The fixed-function state of a draw now.
DeviceUniforms uniforms() {
  // Gathered afresh for every draw from the tops of the matrix stacks and the current attributes,
  // so a state change needs no notice to the device beyond being stored in the layer.
  const Attributes& s = layer.state;
  DeviceUniforms u{};
  std::memcpy(u.modelview, layer.modelview.back().m, sizeof u.modelview);
  std::memcpy(u.projection, layer.projection.back().m, sizeof u.projection);
  std::memcpy(u.textureMatrix, layer.texture.back().m, sizeof u.textureMatrix);
  // Derived from the modelview at draw time because normals do not transform like positions once
  // the matrix scales unevenly.
  normalMatrix(layer.modelview.back(), u.normalMatrix);
  u.lighting = isOn(GL_LIGHTING);
  u.normalize = isOn(GL_NORMALIZE);
  u.twoSide = s.twoSide;
  u.colourMaterial = isOn(GL_COLOR_MATERIAL);
  // An incomplete or unknown texture turns texturing off for this draw while GL_TEXTURE_2D itself
  // stays on, so the texture shows as soon as its missing levels arrive.
  u.texturing = isOn(GL_TEXTURE_2D) && textureComplete(s.texture);
  std::memcpy(u.colour, s.colour, sizeof u.colour);
  std::memcpy(u.normal, s.normal, sizeof u.normal);
  std::memcpy(u.texCoord, s.texCoord, sizeof u.texCoord);
  std::memcpy(u.modelAmbient, s.modelAmbient, sizeof u.modelAmbient);
  for (int i = 0; i < kDeviceLights; ++i) {
    const Light& light = s.lights[i];
    DeviceLight& out = u.lights[i];
    out.enabled = isOn(GL_LIGHT0 + i);
    std::memcpy(out.ambient, light.ambient, sizeof out.ambient);
    std::memcpy(out.diffuse, light.diffuse, sizeof out.diffuse);
    std::memcpy(out.specular, light.specular, sizeof out.specular);
    std::memcpy(out.position, light.position, sizeof out.position);
    std::memcpy(out.attenuation, light.attenuation, sizeof out.attenuation);
    std::memcpy(out.spotDirection, light.spotDirection, sizeof out.spotDirection);
    out.spotExponent = light.spotExponent;
    out.spotCutoff = light.spotCutoff;
  }
  copyMaterial(u.front, s.materials[0]);
  copyMaterial(u.back, s.materials[1]);
  // One number carries both the switch and the equation: 0 for no fog, otherwise the GL enumerant
  // of the mode.
  u.fog = isOn(GL_FOG) ? int(s.fogMode) : 0;
  u.fogDensity = s.fogDensity;
  u.fogStart = s.fogStart;
  u.fogEnd = s.fogEnd;
  std::memcpy(u.fogColour, s.fogColour, sizeof u.fogColour);
  return u;
}

// Triangles made in immediate mode or from arrays: drawn now, or compiled into the list.
void drawTriangles(const std::vector<DeviceVertex>& vertices) {
  // An empty primitive, such as glBegin directly followed by glEnd, neither reaches the device nor
  // leaves an entry in a list.
  if (vertices.empty()) return;
  if (layer.compiling != 0) {
    recordTriangles(layer.lists[layer.compiling], vertices.data(), int(vertices.size()));
    // With GL_COMPILE the triangles are only recorded; with GL_COMPILE_AND_EXECUTE the same
    // vertices go on to be drawn below.
    if (layer.compileMode == GL_COMPILE) return;
  }
  deviceDraw(vertices.data(), int(vertices.size()), uniforms());
}

// The primitive's vertices gathered in layer.primitiveVertices, put in the order of its
// triangles and drawn (or compiled); false for a mode that is no primitive the layer draws.
bool drawPrimitive(GLenum mode) {
  // The two scratch vectors are cleared here, not by the callers. triangleCorners yields indices
  // into primitiveVertices, and copying through them repeats shared vertices, so a quad's 4
  // vertices become the 6 of two triangles.
  layer.corners.clear();
  if (!triangleCorners(mode, int(layer.primitiveVertices.size()), layer.corners)) return false;
  layer.triangles.clear();
  for (int corner : layer.corners) layer.triangles.push_back(layer.primitiveVertices[corner]);
  drawTriangles(layer.triangles);
  return true;
}

// The colour material's tracking: with GL_COLOR_MATERIAL on, the current colour is the front
// and back materials' ambient and diffuse colour.
void trackColour() {
  // Called when the colour changes and when GL_COLOR_MATERIAL is enabled, which together keep the
  // stored materials up to date. Turning the capability off leaves the last tracked colour in
  // them, as GL does.
  if (!isOn(GL_COLOR_MATERIAL)) return;
  for (Material& material : layer.state.materials) {
    std::memcpy(material.ambient, layer.state.colour, sizeof material.ambient);
    std::memcpy(material.diffuse, layer.state.colour, sizeof material.diffuse);
  }
}

// All colour calls and list playback end here. While a list is compiled the colour is recorded and
// remembered as the list's own; under GL_COMPILE the current colour stays untouched, so compiling
// does not disturb later drawing.
void setColour(const float rgba[4]) {
  start();
  if (layer.compiling != 0) {
    recordAttribute(layer.lists[layer.compiling], ListAttribute::kColour, rgba);
    std::memcpy(layer.compileColour, rgba, sizeof layer.compileColour);
    if (layer.compileMode == GL_COMPILE) return;
  }
  std::memcpy(layer.state.colour, rgba, sizeof layer.state.colour);
  trackColour();
}

// Follows the same path as setColour. The fourth value only fills the four-float form that
// recordAttribute takes, and playback reads back the first three.
void setNormal(const float xyz[3]) {
  start();
  if (layer.compiling != 0) {
    const float values[4] = {xyz[0], xyz[1], xyz[2], 0};
    recordAttribute(layer.lists[layer.compiling], ListAttribute::kNormal, values);
    std::memcpy(layer.compileNormal, xyz, sizeof layer.compileNormal);
    if (layer.compileMode == GL_COMPILE) return;
  }
  std::memcpy(layer.state.normal, xyz, sizeof layer.state.normal);
}

// Follows the same path as setColour; the unused places are filled with 0 and 1, GL's defaults for
// the third and fourth texture coordinates.
void setTexCoord(const float st[2]) {
  start();
  if (layer.compiling != 0) {
    const float values[4] = {st[0], st[1], 0, 1};
    recordAttribute(layer.lists[layer.compiling], ListAttribute::kTexCoord, values);
    std::memcpy(layer.compileTexCoord, st, sizeof layer.compileTexCoord);
    if (layer.compileMode == GL_COMPILE) return;
  }
  std::memcpy(layer.state.texCoord, st, sizeof layer.state.texCoord);
}

// A vertex with the current attributes (a list's own while it is compiled).
void addVertex(float x, float y, float z) {
  if (!layer.inBegin) return;  // outside glBegin/glEnd a vertex is undefined: nothing drawn
  DeviceVertex v{{x, y, z, 1}, {}, {}, {}};
  // Under GL_COMPILE a glColor inside the list changes compileColour and not the current colour,
  // so the vertex has to read the list's copies to see it.
  const bool listOwn = layer.compiling != 0;
  std::memcpy(v.colour, listOwn ? layer.compileColour : layer.state.colour, sizeof v.colour);
  std::memcpy(v.normal, listOwn ? layer.compileNormal : layer.state.normal, sizeof v.normal);
  std::memcpy(v.texCoord, listOwn ? layer.compileTexCoord : layer.state.texCoord,
              sizeof v.texCoord);
  // Position and attributes are fixed here, but matrices, lights and texture are read when the
  // primitive is drawn at glEnd.
  layer.primitiveVertices.push_back(v);
}

// A display list's draw played back: its triangles from its buffer, with the current values
// for what the list did not give.
void playDraw(const DisplayList& list, const ListCommand& command) {
  // Collected for each command, not once per list, because attributes played earlier in the same
  // list change the current values a later draw inherits.
  DeviceUniforms u = uniforms();
  u.inheritColour = command.inheritColour;
  u.inheritNormal = command.inheritNormal;
  u.inheritTexCoord = command.inheritTexCoord;
  deviceDrawBuffer(list.buffer, command.first, command.count, u);
}

// Goes through the ordinary setters, so a colour in a list also updates the tracked materials, and
// the last values played remain current after the list ends, as in GL.
void playAttribute(ListAttribute kind, const float* values) {
  switch (kind) {
    case ListAttribute::kColour: setColour(values); break;
    case ListAttribute::kNormal: setNormal(values); break;
    case ListAttribute::kTexCoord: setTexCoord(values); break;
  }
}

// Turns a GL_LIGHT name into its entry; for a name out of range it sets the error and returns
// null, so callers just return.
Light* lightFor(GLenum light) {
  if (light < GL_LIGHT0 || light >= GL_LIGHT0 + kDeviceLights) {
    setError(GL_INVALID_ENUM);
    return nullptr;
  }
  return &layer.state.lights[light - GL_LIGHT0];
}

// The state of the GL underneath put back as the attributes say, after glPopAttrib.
void applyDeviceState(const Attributes& s, GLbitfield mask) {
  // Only the groups in the mask are sent, and from those only what the device keeps. Lighting,
  // fog, matrix mode and current attributes have no line here because each draw hands over what it
  // needs through uniforms().
  if (mask & GL_ENABLE_BIT)
    for (int i = 0; i < kCapabilityCount; ++i)
      if (kCapabilities[i].device) deviceEnable(kCapabilities[i].cap, s.enabled[i]);
  if (mask & GL_COLOR_BUFFER_BIT) {
    deviceBlendFunc(s.blendSource, s.blendDestination);
    deviceColourMask(s.colourMask[0], s.colourMask[1], s.colourMask[2], s.colourMask[3]);
    deviceClearColour(s.clearColour[0], s.clearColour[1], s.clearColour[2], s.clearColour[3]);
    deviceDrawBufferMode(s.drawBuffer);
  }
  if (mask & GL_DEPTH_BUFFER_BIT) {
    deviceDepthFunc(s.depthFunc);
    deviceDepthMask(s.depthMask);
  }
  if (mask & GL_POLYGON_BIT) deviceCullFace(s.cullFaceMode);
  if (mask & GL_VIEWPORT_BIT)
    deviceViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  if (mask & GL_SCISSOR_BIT)
    deviceScissor(s.scissorBox[0], s.scissorBox[1], s.scissorBox[2], s.scissorBox[3]);
  if (mask & GL_TEXTURE_BIT) deviceBindTexture(s.texture);
  if (mask & GL_LINE_BIT) deviceLineWidth(s.lineWidth);
}

// Sends the whole set, not just the differences, so the device matches the given values whatever
// it held before.
void applyPixelStore(const PixelStore& p) {
  devicePixelStore(GL_UNPACK_ALIGNMENT, p.unpackAlignment);
  devicePixelStore(GL_UNPACK_ROW_LENGTH, p.unpackRowLength);
  devicePixelStore(GL_UNPACK_SKIP_ROWS, p.unpackSkipRows);
  devicePixelStore(GL_UNPACK_SKIP_PIXELS, p.unpackSkipPixels);
  devicePixelStore(GL_PACK_ALIGNMENT, p.packAlignment);
  devicePixelStore(GL_PACK_ROW_LENGTH, p.packRowLength);
  devicePixelStore(GL_PACK_SKIP_ROWS, p.packSkipRows);
  devicePixelStore(GL_PACK_SKIP_PIXELS, p.packSkipPixels);
}

// The bound texture's record, made when first used.
TextureRecord& boundTexture() { return layer.textures[layer.state.texture]; }

// The one pixel layout the layer accepts, four unsigned bytes in RGBA order. It sets the error
// itself, so callers only have to leave when it returns false.
bool rgbaBytes(GLenum format, GLenum type) {
  if (format == GL_RGBA && type == GL_UNSIGNED_BYTE) return true;
  setError(GL_INVALID_ENUM);
  return false;
}

// How many values glGetIntegerv gives for the name.
int integerCount(GLenum name) {
  switch (name) {
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX: return 4;
    case GL_MAX_VIEWPORT_DIMS: return 2;
    default: return 1;
  }
}

// Reads four floats whatever the name means, so it must not be reached with a pointer to a single
// value.
void copy4(float out[4], const GLfloat* values) { std::memcpy(out, values, 4 * sizeof(float)); }

// glEnable and glDisable: the capability kept on or off, and passed on where the GL underneath
// has it.
void setCapability(GLenum cap, bool on) {
  start();
  const int i = capabilityIndex(cap);
  // An unknown capability changes nothing in the layer and is not passed to the GL underneath.
  if (i < 0) return setError(GL_INVALID_ENUM);
  layer.state.enabled[i] = on;
  if (kCapabilities[i].device) deviceEnable(cap, on);
}

}  // namespace

// State.

void glEnable(GLenum cap) {
  setCapability(cap, true);
  // The materials must take the colour already set, not wait for the next glColor: after
  // glColor3f(1, 0, 0) and then this enable, both sides are red at once.
  if (cap == GL_COLOR_MATERIAL) trackColour();
}

void glDisable(GLenum cap) { setCapability(cap, false); }

// Answered from the layer's copy, without asking the device, which does not know the capabilities
// marked false in the table.
GLboolean glIsEnabled(GLenum cap) {
  start();
  const int i = capabilityIndex(cap);
  if (i < 0) {
    setError(GL_INVALID_ENUM);
    return GL_FALSE;
  }
  return layer.state.enabled[i] ? GL_TRUE : GL_FALSE;
}

GLenum glGetError() {
  const GLenum error = layer.error;
  layer.error = GL_NO_ERROR;
  // The layer's own error goes first and hides the device's for this call; a second call then
  // reaches deviceError. A caller that wants a clean slate therefore calls until GL_NO_ERROR comes
  // back.
  return error != GL_NO_ERROR ? error : deviceError();
}

const GLubyte* glGetString(GLenum name) {
  start();
  const char* text = nullptr;
  if (name == GL_VERSION) {
    const char* underneath = deviceString(GL_VERSION);
    // The null test matters because adding a null pointer to a std::string is undefined.
    layer.version = std::string("1.1 quartzmoth layer on ") + (underneath ? underneath : "");
    text = layer.version.c_str();
  } else if (name == GL_EXTENSIONS) {
    text = layer.extensions.c_str();
  } else if (name == GL_VENDOR || name == GL_RENDERER) {
    text = deviceString(name);
  } else {
    setError(GL_INVALID_ENUM);
  }
  // Still null for an unknown name, which is GL's answer together with GL_INVALID_ENUM.
  return reinterpret_cast<const GLubyte*>(text);
}

void glGetFloatv(GLenum name, GLfloat* out) {
  start();
  const Attributes& s = layer.state;
  switch (name) {
    case GL_CURRENT_COLOR: copy4(out, s.colour); return;
    case GL_COLOR_CLEAR_VALUE: copy4(out, s.clearColour); return;
    case GL_FOG_COLOR: copy4(out, s.fogColour); return;
    case GL_LINE_WIDTH: out[0] = s.lineWidth; return;
    // 64 bytes are the 16 floats of a 4 x 4 matrix, so the caller's buffer must hold 16 values.
    case GL_MODELVIEW_MATRIX: std::memcpy(out, layer.modelview.back().m, 64); return;
    case GL_PROJECTION_MATRIX: std::memcpy(out, layer.projection.back().m, 64); return;
    case GL_TEXTURE_MATRIX: std::memcpy(out, layer.texture.back().m, 64); return;
    default: {
      GLint values[4] = {0, 0, 0, 0};
      // Names without a float form here are answered by the integer query. The array starts at
      // zero, so an unknown name writes a single 0 to the caller besides setting the error.
      glGetIntegerv(name, values);
      for (int i = 0; i < integerCount(name); ++i) out[i] = float(values[i]);
    }
  }
}

void glGetIntegerv(GLenum name, GLint* out) {
  start();
  const Attributes& s = layer.state;
  switch (name) {
    case GL_VIEWPORT: std::memcpy(out, s.viewport, sizeof s.viewport); return;
    case GL_SCISSOR_BOX: std::memcpy(out, s.scissorBox, sizeof s.scissorBox); return;
    case GL_MATRIX_MODE: out[0] = GLint(s.matrixMode); return;
    case GL_TEXTURE_BINDING_2D: out[0] = GLint(s.texture); return;
    case GL_BLEND_SRC: out[0] = GLint(s.blendSource); return;
    case GL_BLEND_DST: out[0] = GLint(s.blendDestination); return;
    case GL_CULL_FACE_MODE: out[0] = GLint(s.cullFaceMode); return;
    case GL_DEPTH_FUNC: out[0] = GLint(s.depthFunc); return;
    case GL_SHADE_MODEL: out[0] = GLint(s.shadeModel); return;
    case GL_FOG_MODE: out[0] = GLint(s.fogMode); return;
    case GL_MAX_VIEWPORT_DIMS:
    case GL_MAX_RENDERBUFFER_SIZE:
    // The limits are asked of the device each time; GL_MAX_VIEWPORT_DIMS writes two integers, the
    // other two one each.
    case GL_MAX_TEXTURE_SIZE: deviceIntegers(name, out); return;
    default: setError(GL_INVALID_ENUM);
  }
}

void glGetBooleanv(GLenum name, GLboolean* out) {
  start();
  const Attributes& s = layer.state;
  switch (name) {
    case GL_COLOR_WRITEMASK:
      for (int i = 0; i < 4; ++i) out[i] = s.colourMask[i];
      return;
    case GL_DEPTH_WRITEMASK: out[0] = s.depthMask; return;
    case GL_LIGHT_MODEL_TWO_SIDE: out[0] = s.twoSide; return;
    default: {
      // Any capability can also be asked for as a boolean, as with glIsEnabled.
      const int i = capabilityIndex(name);
      if (i < 0) return setError(GL_INVALID_ENUM);
      out[0] = s.enabled[i];
    }
  }
}

void glHint(GLenum target, GLenum mode) {
  start();
  if (target != GL_PERSPECTIVE_CORRECTION_HINT) return setError(GL_INVALID_ENUM);
  layer.state.perspectiveHint = mode;  // texture coordinates are always perspective-correct
}

void glPushAttrib(GLbitfield mask) {
  start();
  if (int(layer.attributeStack.size()) >= kStackDepth) return setError(GL_STACK_OVERFLOW);
  // The whole state is saved and the mask only remembered; the choice of groups is made in
  // glPopAttrib. A field added to Attributes is thus saved at once but comes back only if
  // glPopAttrib copies it.
  layer.attributeStack.push_back(layer.state);
  layer.attributeMasks.push_back(mask);
}

void glPopAttrib() {
  start();
  if (layer.attributeStack.empty()) return setError(GL_STACK_UNDERFLOW);
  // Copied before the pop, because a reference into the vector would dangle after pop_back.
  const Attributes saved = layer.attributeStack.back();
  const GLbitfield mask = layer.attributeMasks.back();
  layer.attributeStack.pop_back();
  layer.attributeMasks.pop_back();
  Attributes& s = layer.state;
  // This restores every capability. The groups below also restore the ones that belong to them, so
  // a push with GL_FOG_BIT alone still brings GL_FOG back; with both bits set the same saved value
  // is written twice.
  if (mask & GL_ENABLE_BIT) std::memcpy(s.enabled, saved.enabled, sizeof s.enabled);
  if (mask & GL_CURRENT_BIT) {
    std::memcpy(s.colour, saved.colour, sizeof s.colour);
    std::memcpy(s.normal, saved.normal, sizeof s.normal);
    std::memcpy(s.texCoord, saved.texCoord, sizeof s.texCoord);
    std::memcpy(s.rasterPosition, saved.rasterPosition, sizeof s.rasterPosition);
    s.rasterValid = saved.rasterValid;
  }
  if (mask & GL_LIGHTING_BIT) {
    std::memcpy(s.lights, saved.lights, sizeof s.lights);
    std::memcpy(s.materials, saved.materials, sizeof s.materials);
    std::memcpy(s.modelAmbient, saved.modelAmbient, sizeof s.modelAmbient);
    s.twoSide = saved.twoSide;
    s.shadeModel = saved.shadeModel;
    // GL counts the switches for colour material, the single lights and lighting itself in the
    // lighting group, so they return with it.
    const int colourMaterial = capabilityIndex(GL_COLOR_MATERIAL);
    s.enabled[colourMaterial] = saved.enabled[colourMaterial];
    for (int i = 0; i < kDeviceLights; ++i) {
      const int light = capabilityIndex(GL_LIGHT0 + i);
      s.enabled[light] = saved.enabled[light];
    }
    s.enabled[capabilityIndex(GL_LIGHTING)] = saved.enabled[capabilityIndex(GL_LIGHTING)];
  }
  if (mask & GL_FOG_BIT) {
    s.fogMode = saved.fogMode;
    s.fogDensity = saved.fogDensity;
    s.fogStart = saved.fogStart;
    s.fogEnd = saved.fogEnd;
    std::memcpy(s.fogColour, saved.fogColour, sizeof s.fogColour);
    s.enabled[capabilityIndex(GL_FOG)] = saved.enabled[capabilityIndex(GL_FOG)];
  }
  if (mask & GL_COLOR_BUFFER_BIT) {
    s.blendSource = saved.blendSource;
    s.blendDestination = saved.blendDestination;
    std::memcpy(s.colourMask, saved.colourMask, sizeof s.colourMask);
    std::memcpy(s.clearColour, saved.clearColour, sizeof s.clearColour);
    s.drawBuffer = saved.drawBuffer;
    for (GLenum cap : {GL_BLEND, GL_DITHER, GL_ALPHA_TEST, GL_COLOR_LOGIC_OP})
      s.enabled[capabilityIndex(cap)] = saved.enabled[capabilityIndex(cap)];
  }
  if (mask & GL_DEPTH_BUFFER_BIT) {
    s.depthFunc = saved.depthFunc;
    s.depthMask = saved.depthMask;
    s.enabled[capabilityIndex(GL_DEPTH_TEST)] = saved.enabled[capabilityIndex(GL_DEPTH_TEST)];
  }
  if (mask & GL_POLYGON_BIT) {
    s.cullFaceMode = saved.cullFaceMode;
    for (GLenum cap : {GL_CULL_FACE, GL_POLYGON_OFFSET_FILL})
      s.enabled[capabilityIndex(cap)] = saved.enabled[capabilityIndex(cap)];
  }
  if (mask & GL_VIEWPORT_BIT) std::memcpy(s.viewport, saved.viewport, sizeof s.viewport);
  if (mask & GL_SCISSOR_BIT) {
    std::memcpy(s.scissorBox, saved.scissorBox, sizeof s.scissorBox);
    s.enabled[capabilityIndex(GL_SCISSOR_TEST)] = saved.enabled[capabilityIndex(GL_SCISSOR_TEST)];
  }
  if (mask & GL_TEXTURE_BIT) {
    s.texture = saved.texture;
    s.textureEnvMode = saved.textureEnvMode;
    for (GLenum cap : {GL_TEXTURE_1D, GL_TEXTURE_2D})
      s.enabled[capabilityIndex(cap)] = saved.enabled[capabilityIndex(cap)];
  }
  if (mask & GL_TRANSFORM_BIT) {
    s.matrixMode = saved.matrixMode;
    s.enabled[capabilityIndex(GL_NORMALIZE)] = saved.enabled[capabilityIndex(GL_NORMALIZE)];
  }
  if (mask & GL_LINE_BIT) {
    s.lineWidth = saved.lineWidth;
    s.enabled[capabilityIndex(GL_LINE_SMOOTH)] = saved.enabled[capabilityIndex(GL_LINE_SMOOTH)];
  }
  if (mask & GL_PIXEL_MODE_BIT) std::memcpy(s.pixelZoom, saved.pixelZoom, sizeof s.pixelZoom);
  if (mask & GL_HINT_BIT) s.perspectiveHint = saved.perspectiveHint;
  // The groups that hold a capability put it back on the GL underneath too.
  GLbitfield deviceMask = mask;
  // With GL_ENABLE_BIT added, applyDeviceState resends every device capability from the merged
  // state. Those outside the popped groups are sent with the value they already have, so they do
  // not change.
  if (mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_SCISSOR_BIT))
    deviceMask |= GL_ENABLE_BIT;
  applyDeviceState(s, deviceMask);
}

void glPushClientAttrib(GLbitfield mask) {
  if (int(layer.clientMasks.size()) >= kStackDepth) return setError(GL_STACK_OVERFLOW);
  // Both sets are saved whatever the mask is, which keeps the three stacks the same height; the
  // mask is obeyed when they are popped.
  layer.pixelStack.push_back(layer.pixels);
  layer.arrayStack.push_back(layer.arrays);
  layer.clientMasks.push_back(mask);
}

void glPopClientAttrib() {
  if (layer.clientMasks.empty()) return setError(GL_STACK_UNDERFLOW);
  const GLbitfield mask = layer.clientMasks.back();
  if (mask & GL_CLIENT_PIXEL_STORE_BIT) {
    layer.pixels = layer.pixelStack.back();
    applyPixelStore(layer.pixels);
  }
  if (mask & GL_CLIENT_VERTEX_ARRAY_BIT) layer.arrays = layer.arrayStack.back();
  // The entries go even for groups the mask did not restore, since glPushClientAttrib always
  // pushed them.
  layer.pixelStack.pop_back();
  layer.arrayStack.pop_back();
  layer.clientMasks.pop_back();
}

void glFinish() { deviceFinish(); }

// Framebuffer operations.

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  start();
  const int viewport[4] = {x, y, width, height};
  // The copy is needed for more than glGet: glRasterPos2f and glDrawPixels compute window
  // positions from it.
  std::memcpy(layer.state.viewport, viewport, sizeof viewport);
  deviceViewport(x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  start();
  const int box[4] = {x, y, width, height};
  std::memcpy(layer.state.scissorBox, box, sizeof box);
  deviceScissor(x, y, width, height);
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  start();
  const float colour[4] = {red, green, blue, alpha};
  std::memcpy(layer.state.clearColour, colour, sizeof colour);
  deviceClearColour(red, green, blue, alpha);
}

void glClear(GLbitfield mask) { deviceClear(mask); }

void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  start();
  // Any nonzero GLboolean becomes true, so the stored mask and the device see the same plain
  // values.
  const bool mask[4] = {red != 0, green != 0, blue != 0, alpha != 0};
  std::memcpy(layer.state.colourMask, mask, sizeof mask);
  deviceColourMask(mask[0], mask[1], mask[2], mask[3]);
}

void glDepthMask(GLboolean flag) {
  start();
  layer.state.depthMask = flag != 0;
  deviceDepthMask(flag != 0);
}

void glDepthFunc(GLenum func) {
  start();
  layer.state.depthFunc = func;
  deviceDepthFunc(func);
}

void glBlendFunc(GLenum source, GLenum destination) {
  start();
  layer.state.blendSource = source;
  layer.state.blendDestination = destination;
  deviceBlendFunc(source, destination);
}

void glCullFace(GLenum mode) {
  start();
  layer.state.cullFaceMode = mode;
  deviceCullFace(mode);
}

void glLineWidth(GLfloat width) {
  start();
  layer.state.lineWidth = width;
  deviceLineWidth(width);
}

void glShadeModel(GLenum mode) {
  start();
  if (mode != GL_SMOOTH && mode != GL_FLAT) return setError(GL_INVALID_ENUM);
  layer.state.shadeModel = mode;  // the shaders interpolate: GL_SMOOTH
}

void glDrawBuffer(GLenum mode) {
  start();
  layer.state.drawBuffer = mode;
  deviceDrawBufferMode(mode);
}

void glPixelStorei(GLenum name, GLint value) {
  PixelStore& p = layer.pixels;
  switch (name) {
    case GL_UNPACK_ALIGNMENT: p.unpackAlignment = value; break;
    case GL_UNPACK_ROW_LENGTH: p.unpackRowLength = value; break;
    case GL_UNPACK_SKIP_ROWS: p.unpackSkipRows = value; break;
    case GL_UNPACK_SKIP_PIXELS: p.unpackSkipPixels = value; break;
    case GL_PACK_ALIGNMENT: p.packAlignment = value; break;
    case GL_PACK_ROW_LENGTH: p.packRowLength = value; break;
    case GL_PACK_SKIP_ROWS: p.packSkipRows = value; break;
    case GL_PACK_SKIP_PIXELS: p.packSkipPixels = value; break;
    // Leaves before the device call, so an unknown name reaches neither the layer's copy nor the
    // GL underneath.
    default: return setError(GL_INVALID_ENUM);
  }
  devicePixelStore(name, value);
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                  GLvoid* pixels) {
  if (!rgbaBytes(format, type)) return;
  deviceReadPixels(x, y, width, height, format, type, pixels);
}

// Transforms the point at once with the present matrices and viewport; changing them afterwards
// does not move the raster position.
void glRasterPos2f(GLfloat x, GLfloat y) {
  start();
  const float object[4] = {x, y, 0, 1};
  float eye[4], clip[4];
  transformed(layer.modelview.back(), object, eye);
  transformed(layer.projection.back(), eye, clip);
  Attributes& s = layer.state;
  s.rasterValid = clip[3] != 0;
  // The point must lie within -w to w on x, y and z. For a negative w that range is empty, so
  // points behind the eye are rejected too, and glDrawPixels then draws nothing.
  for (int i = 0; i < 3 && s.rasterValid; ++i)
    s.rasterValid = clip[i] >= -clip[3] && clip[i] <= clip[3];
  if (!s.rasterValid) return;
  const int* v = s.viewport;
  // From -1..1 to pixels: with a viewport 640 wide starting at 0, x / w = 0 gives (0 + 1) * 640 /
  // 2 = 320.
  s.rasterPosition[0] = v[0] + (clip[0] / clip[3] + 1) * v[2] / 2;
  s.rasterPosition[1] = v[1] + (clip[1] / clip[3] + 1) * v[3] / 2;
  // Maps depth to 0..1, the default depth range; glDrawPixels reverses exactly this step.
  s.rasterPosition[2] = (clip[2] / clip[3] + 1) / 2;
}

void glPixelZoom(GLfloat xFactor, GLfloat yFactor) {
  start();
  layer.state.pixelZoom[0] = xFactor;
  layer.state.pixelZoom[1] = yFactor;
}

// The pixels as a rectangle from the raster position, width x height zoomed, through a
// texture of the layer's own: unlit, untextured otherwise, with the fragment operations (blend,
// depth, scissor) of the GL underneath as they stand.
void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                  const GLvoid* pixels) {
  start();
  // A raster position that was clipped suppresses the whole image without an error, as GL
  // specifies.
  if (!rgbaBytes(format, type) || !layer.state.rasterValid) return;
  const Attributes& s = layer.state;
  GLuint texture = 0;
  deviceGenTextures(1, &texture);
  // Bound through the device directly, so layer.state.texture still names the caller's texture and
  // can be used to put the binding back at the end.
  deviceBindTexture(texture);
  // The default filter would ask for mipmaps that this one-level texture does not have.
  deviceTexParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  deviceTexParameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  deviceTexImage(0, width, height, pixels);
  const int* v = s.viewport;
  // Window coordinates to clip coordinates of the viewport.
  const float x0 = s.rasterPosition[0], y0 = s.rasterPosition[1];
  // The zoom may be negative: with a y zoom of -1 the rows run downwards from the raster position,
  // which turns an image stored top row first the right way up.
  const float x1 = x0 + width * s.pixelZoom[0], y1 = y0 + height * s.pixelZoom[1];
  // The inverse of the viewport transform: in a viewport 640 wide starting at 0, x = 320 gives 320
  // * 2 / 640 - 1 = 0.
  const auto clipX = [&](float x) { return (x - v[0]) * 2 / v[2] - 1; };
  const auto clipY = [&](float y) { return (y - v[1]) * 2 / v[3] - 1; };
  const float z = s.rasterPosition[2] * 2 - 1;
  const DeviceVertex corners[4] = {
      {{clipX(x0), clipY(y0), z, 1}, {1, 1, 1, 1}, {0, 0, 1}, {0, 0}},
      {{clipX(x1), clipY(y0), z, 1}, {1, 1, 1, 1}, {0, 0, 1}, {1, 0}},
      {{clipX(x1), clipY(y1), z, 1}, {1, 1, 1, 1}, {0, 0, 1}, {1, 1}},
      {{clipX(x0), clipY(y1), z, 1}, {1, 1, 1, 1}, {0, 0, 1}, {0, 1}}};
  // Two triangles that share the diagonal from corner 0 to corner 2, because deviceDraw is given
  // triangles and not quads.
  const DeviceVertex quad[6] = {corners[0], corners[1], corners[2],
                                corners[0], corners[2], corners[3]};
  DeviceUniforms u = uniforms();
  const Matrix4 identity = identityMatrix();
  // The corners are already in clip coordinates with w = 1, so all three matrices must leave them
  // and the texture coordinates alone.
  std::memcpy(u.modelview, identity.m, sizeof u.modelview);
  std::memcpy(u.projection, identity.m, sizeof u.projection);
  std::memcpy(u.textureMatrix, identity.m, sizeof u.textureMatrix);
  u.lighting = u.fog = u.twoSide = 0;
  // Forced on, since uniforms() judged the caller's texture and GL_TEXTURE_2D, not the temporary
  // texture bound here.
  u.texturing = 1;
  deviceDraw(quad, 6, u);
  deviceDeleteTextures(1, &texture);
  // Deleting the bound texture leaves the device with texture 0, so the rebinding has to come
  // after the deletion.
  deviceBindTexture(s.texture);
}

// Matrices.

void glMatrixMode(GLenum mode) {
  start();
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE)
    return setError(GL_INVALID_ENUM);
  // Also selects the stack for the GLU calls below, which multiply onto whichever stack is
  // current.
  layer.state.matrixMode = mode;
}

void glLoadIdentity() {
  start();
  currentStack().back() = identityMatrix();
}

void glPushMatrix() {
  start();
  std::vector<Matrix4>& stack = currentStack();
  if (int(stack.size()) >= kStackDepth) return setError(GL_STACK_OVERFLOW);
  // Duplicates the top, so drawing goes on unchanged until the next matrix call, and glPopMatrix
  // returns to the matrix as it was here.
  stack.push_back(stack.back());
}

void glPopMatrix() {
  start();
  std::vector<Matrix4>& stack = currentStack();
  // The bottom matrix stays, which keeps back() valid for multiplyCurrent and uniforms().
  if (stack.size() <= 1) return setError(GL_STACK_UNDERFLOW);
  stack.pop_back();
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  multiplyCurrent(rotation(angle, x, y, z));
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(translation(x, y, z)); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { multiplyCurrent(scaling(x, y, z)); }
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar) {
  multiplyCurrent(orthographic(left, right, bottom, top, zNear, zFar));
}

// Vertices.

void glBegin(GLenum mode) {
  start();
  if (layer.inBegin) return setError(GL_INVALID_OPERATION);
  std::vector<int> none;
  // A trial run with no vertices, made only to learn whether triangleCorners knows the mode; a bad
  // mode is thus reported here and the block is not opened.
  if (!triangleCorners(mode, 0, none)) return setError(GL_INVALID_ENUM);
  layer.inBegin = true;
  layer.primitive = mode;
  layer.primitiveVertices.clear();
}

void glEnd() {
  if (!layer.inBegin) return setError(GL_INVALID_OPERATION);
  layer.inBegin = false;
  // The result can be ignored because glBegin has already tested this mode.
  drawPrimitive(layer.primitive);
}

void glVertex2f(GLfloat x, GLfloat y) { addVertex(x, y, 0); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { addVertex(x, y, z); }
void glVertex3i(GLint x, GLint y, GLint z) { addVertex(float(x), float(y), float(z)); }

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  const float normal[3] = {x, y, z};
  setNormal(normal);
}

void glTexCoord2f(GLfloat s, GLfloat t) {
  const float st[2] = {s, t};
  setTexCoord(st);
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
  // Alpha becomes 1, not the previous alpha, so this call also undoes the transparency of an
  // earlier glColor4f.
  const float rgba[4] = {red, green, blue, 1};
  setColour(rgba);
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  const float rgba[4] = {red, green, blue, alpha};
  setColour(rgba);
}

void glColor4fv(const GLfloat* rgba) { setColour(rgba); }

// Drawn as a polygon at z = 0 with the current colour, normal and texture coordinate for all
// corners. The corners run counter-clockwise when x1 < x2 and y1 < y2, which matters for culling.
void glRectf(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
  glBegin(GL_POLYGON);
  glVertex2f(x1, y1);
  glVertex2f(x2, y1);
  glVertex2f(x2, y2);
  glVertex2f(x1, y2);
  glEnd();
}

void glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid* pointer) {
  // Filled in locally and stored at the end, so an unknown format leaves the previous arrays in
  // force.
  ClientArrays arrays;
  arrays.base = static_cast<const unsigned char*>(pointer);
  const int f = int(sizeof(float));
  int size = 0;
  switch (format) {
    case GL_V3F:
      arrays.vertexOffset = 0;
      size = 3 * f;
      break;
    case GL_N3F_V3F:
      arrays.normalOffset = 0;
      arrays.vertexOffset = 3 * f;
      size = 6 * f;
      break;
    case GL_T2F_V3F:
      arrays.texCoordOffset = 0;
      arrays.vertexOffset = 2 * f;
      size = 5 * f;
      break;
    // Offsets follow the order in the name: with 4-byte floats the texture coordinate is at 0, the
    // normal at 8 and the position at 20, 32 bytes in all.
    case GL_T2F_N3F_V3F:
      arrays.texCoordOffset = 0;
      arrays.normalOffset = 2 * f;
      arrays.vertexOffset = 5 * f;
      size = 8 * f;
      break;
    default: return setError(GL_INVALID_ENUM);
  }
  // Zero means tightly packed, as in GL; glDrawElements can then multiply by the stride without a
  // special case.
  arrays.stride = stride != 0 ? stride : size;
  layer.arrays = arrays;
}

// The indexed vertices of the arrays as triangles: the arrays' attributes, and the current
// values for those the arrays leave out.
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  start();
  if (type != GL_UNSIGNED_INT && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_BYTE)
    return setError(GL_INVALID_ENUM);
  const ClientArrays& a = layer.arrays;
  // Nothing can be placed without positions, so a draw before glInterleavedArrays ends quietly
  // here.
  if (a.base == nullptr || a.vertexOffset < 0) return;
  layer.primitiveVertices.clear();
  for (GLsizei i = 0; i < count; ++i) {
    unsigned index = 0;
    if (type == GL_UNSIGNED_INT) index = static_cast<const GLuint*>(indices)[i];
    else if (type == GL_UNSIGNED_SHORT) index = static_cast<const GLushort*>(indices)[i];
    else index = static_cast<const GLubyte*>(indices)[i];
    // With 32 bytes per vertex, index 3 starts at byte 96 and, in GL_T2F_N3F_V3F, its position at
    // 96 + 20 = 116. The index is not compared with any array length, so the caller must keep it
    // within its data.
    const unsigned char* at = a.base + size_t(index) * a.stride;
    DeviceVertex v{{0, 0, 0, 1}, {}, {}, {}};
    // Three floats are copied and the fourth keeps its 1, which makes the position a point that
    // translations move.
    std::memcpy(v.position, at + a.vertexOffset, 3 * sizeof(float));
    std::memcpy(v.colour, layer.state.colour, sizeof v.colour);
    if (a.normalOffset >= 0) std::memcpy(v.normal, at + a.normalOffset, sizeof v.normal);
    else std::memcpy(v.normal, layer.state.normal, sizeof v.normal);
    if (a.texCoordOffset >= 0) std::memcpy(v.texCoord, at + a.texCoordOffset, sizeof v.texCoord);
    else std::memcpy(v.texCoord, layer.state.texCoord, sizeof v.texCoord);
    layer.primitiveVertices.push_back(v);
  }
  // The mode is tested here, after the vertices are gathered; a count of 0 therefore draws nothing
  // but still reports a bad mode.
  if (!drawPrimitive(mode)) setError(GL_INVALID_ENUM);
}

// Display lists.

GLuint glGenLists(GLsizei range) {
  // A range of 0 gives 0, the name that stands for no list.
  if (range <= 0) return 0;
  const GLuint first = layer.nextList;
  // Only reserves the names: no DisplayList exists until glNewList, and calling a reserved name
  // before that does nothing.
  layer.nextList += GLuint(range);
  return first;
}

void glNewList(GLuint list, GLenum mode) {
  start();
  if (list == 0) return setError(GL_INVALID_VALUE);
  if (layer.compiling != 0 || layer.inBegin) return setError(GL_INVALID_OPERATION);
  // Frees the vertex buffer of an earlier list of this name; assigning an empty DisplayList over
  // it would lose the buffer's name.
  glDeleteLists(list, 1);
  layer.lists[list] = DisplayList{};
  layer.compiling = list;
  layer.compileMode = mode;
  // The list's own attributes start from the current ones, so vertices given before the list's
  // first glColor still have a defined colour.
  std::memcpy(layer.compileColour, layer.state.colour, sizeof layer.compileColour);
  std::memcpy(layer.compileNormal, layer.state.normal, sizeof layer.compileNormal);
  std::memcpy(layer.compileTexCoord, layer.state.texCoord, sizeof layer.compileTexCoord);
}

void glEndList() {
  if (layer.compiling == 0) return setError(GL_INVALID_OPERATION);
  DisplayList& list = layer.lists[layer.compiling];
  // The vertices go into one device buffer when the list is complete, and playDraw draws ranges of
  // it. A list that holds only attributes gets no buffer.
  if (!list.vertices.empty())
    list.buffer = deviceCreateBuffer(list.vertices.data(), int(list.vertices.size()));
  layer.compiling = 0;
}

void glCallList(GLuint list) {
  start();
  const auto found = layer.lists.find(list);
  // Unknown names are ignored without an error, as GL does. The list being compiled is skipped
  // too, since its buffer is made only in glEndList.
  if (found == layer.lists.end() || GLuint(layer.compiling) == list) return;
  replayList(found->second, ListPlayer{playDraw, playAttribute});
}

void glDeleteLists(GLuint list, GLsizei range) {
  for (GLsizei i = 0; i < range; ++i) {
    const auto found = layer.lists.find(list + GLuint(i));
    // Gaps in the range are allowed, so a range from glGenLists can be deleted even if only some
    // of its names were compiled.
    if (found == layer.lists.end()) continue;
    if (found->second.buffer != 0) deviceDeleteBuffer(found->second.buffer);
    layer.lists.erase(found);
  }
}

// Lighting and fog.

void glLightfv(GLenum lightName, GLenum name, const GLfloat* values) {
  start();
  Light* light = lightFor(lightName);
  if (light == nullptr) return;
  switch (name) {
    case GL_AMBIENT: copy4(light->ambient, values); return;
    case GL_DIFFUSE: copy4(light->diffuse, values); return;
    case GL_SPECULAR: copy4(light->specular, values); return;
    // Transformed by the modelview of this moment: a light fixed in the scene has to be set after
    // the camera's matrix and before an object's own. A position with fourth value 0 is a
    // direction and ignores translation.
    case GL_POSITION: transformed(layer.modelview.back(), values, light->position); return;
    case GL_SPOT_DIRECTION: {
      // A direction: by the modelview's upper 3 x 3.
      const float direction[4] = {values[0], values[1], values[2], 0};
      float eye[4];
      transformed(layer.modelview.back(), direction, eye);
      std::memcpy(light->spotDirection, eye, sizeof light->spotDirection);
      return;
    }
    // The names with a single value are handled in one place, and glLightf also reports those
    // neither function knows.
    default: glLightf(lightName, name, values[0]);
  }
}

void glLightf(GLenum lightName, GLenum name, GLfloat value) {
  start();
  Light* light = lightFor(lightName);
  if (light == nullptr) return;
  switch (name) {
    case GL_SPOT_EXPONENT:
      if (value < 0 || value > 128) return setError(GL_INVALID_VALUE);
      light->spotExponent = value;
      return;
    case GL_SPOT_CUTOFF:
      // 45 and 180 are accepted; 120 gives GL_INVALID_VALUE and the old cutoff stays.
      if ((value < 0 || value > 90) && value != 180) return setError(GL_INVALID_VALUE);
      light->spotCutoff = value;
      return;
    case GL_CONSTANT_ATTENUATION: light->attenuation[0] = value; return;
    case GL_LINEAR_ATTENUATION: light->attenuation[1] = value; return;
    case GL_QUADRATIC_ATTENUATION: light->attenuation[2] = value; return;
    default: setError(GL_INVALID_ENUM);
  }
}

void glLightModeli(GLenum name, GLint value) {
  start();
  switch (name) {
    case GL_LIGHT_MODEL_TWO_SIDE: layer.state.twoSide = value != 0; return;
    case GL_LIGHT_MODEL_LOCAL_VIEWER: return setError(GL_INVALID_VALUE);  // infinite viewer only
    default: setError(GL_INVALID_ENUM);
  }
}

void glMaterialfv(GLenum face, GLenum name, const GLfloat* values) {
  start();
  if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
    return setError(GL_INVALID_ENUM);
  for (int side = 0; side < 2; ++side) {
    // Side 0 is the front and side 1 the back; GL_FRONT_AND_BACK skips neither, so both get the
    // same values.
    if ((side == 0 && face == GL_BACK) || (side == 1 && face == GL_FRONT)) continue;
    Material& material = layer.state.materials[side];
    switch (name) {
      case GL_AMBIENT: copy4(material.ambient, values); break;
      case GL_DIFFUSE: copy4(material.diffuse, values); break;
      case GL_SPECULAR: copy4(material.specular, values); break;
      case GL_EMISSION: copy4(material.emission, values); break;
      case GL_AMBIENT_AND_DIFFUSE:
        copy4(material.ambient, values);
        copy4(material.diffuse, values);
        break;
      case GL_SHININESS: material.shininess = values[0]; break;
      // An unknown name returns at the first side visited, before anything has been stored.
      default: return setError(GL_INVALID_ENUM);
    }
  }
}

void glMaterialf(GLenum face, GLenum name, GLfloat value) {
  // This test must come before the call: glMaterialfv copies four floats for the colour names,
  // while value is only one. Shininess reads just the first.
  if (name != GL_SHININESS) return setError(GL_INVALID_ENUM);
  glMaterialfv(face, name, &value);
}

void glFogf(GLenum name, GLfloat value) {
  start();
  Attributes& s = layer.state;
  switch (name) {
    case GL_FOG_DENSITY: s.fogDensity = value; return;
    case GL_FOG_START: s.fogStart = value; return;
    case GL_FOG_END: s.fogEnd = value; return;
    // glFogf and glFogi pass names to each other. That cannot loop, because each sends on only
    // what the other settles itself: the mode goes to glFogi, and the rest comes here.
    case GL_FOG_MODE: return glFogi(name, GLint(value));
    default: setError(GL_INVALID_ENUM);
  }
}

void glFogi(GLenum name, GLint value) {
  start();
  if (name != GL_FOG_MODE) return glFogf(name, GLfloat(value));
  // Only the three GL modes are stored, so uniforms() cannot hand over a 0 from here, which would
  // mean no fog.
  if (value != GL_EXP && value != GL_EXP2 && value != GL_LINEAR) return setError(GL_INVALID_ENUM);
  layer.state.fogMode = GLenum(value);
}

void glFogfv(GLenum name, const GLfloat* values) {
  start();
  if (name == GL_FOG_COLOR) return copy4(layer.state.fogColour, values);
  glFogf(name, values[0]);
}

// Textures.

void glGenTextures(GLsizei count, GLuint* names) {
  start();
  // The layer keeps no record yet; boundTexture makes one when a name is first used.
  deviceGenTextures(count, names);
}

void glDeleteTextures(GLsizei count, const GLuint* names) {
  start();
  for (GLsizei i = 0; i < count; ++i) {
    if (names[i] == 0) continue;
    // The record goes with the texture, so if the GL hands out the same name again it starts
    // without levels and with the default filter.
    layer.textures.erase(names[i]);
    // GL falls back to texture 0 when the bound texture is deleted; the layer's copy has to follow
    // or later records would be kept under a dead name.
    if (layer.state.texture == names[i]) layer.state.texture = 0;
  }
  deviceDeleteTextures(count, names);
}

void glBindTexture(GLenum target, GLuint texture) {
  start();
  if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
  layer.state.texture = texture;
  deviceBindTexture(texture);
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
  start();
  if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
  // Noted because the filter decides in textureComplete whether level 0 is enough. The other
  // parameters have no influence on that and are only passed on.
  if (name == GL_TEXTURE_MIN_FILTER) boundTexture().minFilter = GLenum(value);
  // OpenGL ES has no GL_CLAMP; its edge clamping is what the show's textures would show.
  if ((name == GL_TEXTURE_WRAP_S || name == GL_TEXTURE_WRAP_T) && value == GL_CLAMP)
    value = 0x812F;  // GL_CLAMP_TO_EDGE
  deviceTexParameter(name, value);
}

void glTexEnvi(GLenum target, GLenum name, GLint value) {
  start();
  if (target != GL_TEXTURE_ENV || name != GL_TEXTURE_ENV_MODE) return setError(GL_INVALID_ENUM);
  if (value != GL_MODULATE) return setError(GL_INVALID_ENUM);  // the one mode the layer has
  layer.state.textureEnvMode = GLenum(value);
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  start();
  if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
  // 4 is the component count older GL code passes in place of a format. The accepted values mean
  // the same thing here, so the format is not handed to the device.
  if (internalFormat != GL_RGBA && internalFormat != 4 && internalFormat != GL_RGBA8)
    return setError(GL_INVALID_ENUM);
  if (level < 0 || level >= kMaxLevels || border != 0) return setError(GL_INVALID_VALUE);
  if (!rgbaBytes(format, type)) return;
  TextureRecord& record = boundTexture();
  // Every upload has to pass through here for its size to be known. Giving level 0 a new size
  // makes a mipmapped texture incomplete until its other levels match again.
  record.width[level] = width;
  record.height[level] = height;
  deviceTexImage(level, width, height, pixels);
}

void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const GLvoid* pixels) {
  start();
  if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
  if (!rgbaBytes(format, type)) return;
  // Changes pixels but no sizes, so the texture's record, and with it its completeness, stays as
  // it is.
  deviceTexSubImage(level, x, y, width, height, format, type, pixels);
}

void glCopyTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLint sourceX,
                         GLint sourceY, GLsizei width, GLsizei height) {
  start();
  if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
  deviceCopyTexSubImage(level, x, y, sourceX, sourceY, width, height);
}

void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
  start();
  if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
  if (!rgbaBytes(format, type)) return;
  if (level < 0 || level >= kMaxLevels) return setError(GL_INVALID_VALUE);
  const TextureRecord& record = boundTexture();
  // A level that was not specified leaves the caller's memory untouched. Otherwise the record
  // supplies the size, and the buffer must have room for that many RGBA pixels.
  if (record.width[level] <= 0) return;
  deviceReadTexture(layer.state.texture, level, record.width[level], record.height[level], pixels);
}

void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum name, GLint* out) {
  start();
  if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
  if (level < 0 || level >= kMaxLevels) return setError(GL_INVALID_VALUE);
  const TextureRecord& record = boundTexture();
  switch (name) {
    case GL_TEXTURE_WIDTH: out[0] = record.width[level]; return;
    case GL_TEXTURE_HEIGHT: out[0] = record.height[level]; return;
    // A level without an image answers 1, GL's initial internal format; any specified level
    // answers GL_RGBA8, whichever accepted format it was given with.
    case GL_TEXTURE_INTERNAL_FORMAT: out[0] = record.width[level] > 0 ? GL_RGBA8 : 1; return;
    default: setError(GL_INVALID_ENUM);
  }
}

void startShowGLContext() {
  // Clears started as well, so the next call to start() reads the viewport and scissor box anew,
  // from the context current then.
  layer = Layer{};
  deviceStart();
}

// GLU.

void gluPerspective(GLdouble fovY, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  multiplyCurrent(perspective(fovY, aspect, zNear, zFar));
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
  const double eye[3] = {eyeX, eyeY, eyeZ}, centre[3] = {centreX, centreY, centreZ},
               up[3] = {upX, upY, upZ};
  multiplyCurrent(lookAt(eye, centre, up));
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
  // A depth range of -1 to 1 is what GLU defines for 2D, so vertices from glVertex2f at z = 0 fall
  // in its middle.
  multiplyCurrent(orthographic(left, right, bottom, top, -1, 1));
}

// The levels are made tightly packed and uploaded with the unpacking state at its defaults,
// the caller's put back after, as GLU does.
GLint gluBuild2DMipmaps(GLenum target, GLint components, GLsizei width, GLsizei height,
                        GLenum format, GLenum type, const void* pixels) {
  start();
  if (target != GL_TEXTURE_2D || (components != 4 && components != GL_RGBA) ||
      !rgbaBytes(format, type))
    return 100900;                             // GLU_INVALID_ENUM
  if (width < 1 || height < 1) return 100901;  // GLU_INVALID_VALUE
  // Takes no row length or skips, so the source must be tightly packed RGBA, width * height * 4
  // bytes, whatever the caller's unpacking state says.
  const std::vector<MipmapLevel> levels =
      mipmapLevels(static_cast<const unsigned char*>(pixels), width, height);
  const PixelStore kept = layer.pixels;
  // A row length or skip left by the caller would make the device read the generated levels from
  // the wrong places. The packing half is copied back in so that this switch concerns unpacking
  // alone.
  layer.pixels = PixelStore{};
  layer.pixels.unpackAlignment = 1;
  layer.pixels.packAlignment = kept.packAlignment;
  layer.pixels.packRowLength = kept.packRowLength;
  layer.pixels.packSkipRows = kept.packSkipRows;
  layer.pixels.packSkipPixels = kept.packSkipPixels;
  applyPixelStore(layer.pixels);
  // Goes through glTexImage2D and not straight to the device, because that records each level's
  // size; without it textureComplete would turn the texture off.
  for (size_t level = 0; level < levels.size(); ++level)
    glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA, levels[level].width, levels[level].height,
                 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[level].rgba.data());
  layer.pixels = kept;
  applyPixelStore(layer.pixels);
  return 0;
}
