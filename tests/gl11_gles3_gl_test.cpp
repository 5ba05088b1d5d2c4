// The GL layer's shaders against the OpenGL 1.1 lighting and fog equations computed here on
// the processor: each case lights one small quad (its four corners a thousandth apart in eye
// space, so they share one colour) and reads the pixel at its centre. Built and run in the
// layer build only (QUARTZMOTH_GL_LAYER), on the show's own headless display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/display.h"
#include "show_gl.h"

namespace {

struct Vec {
  double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The length must not be zero, or the division gives infinities and NaN. Every vector the cases
// pass through here has a length.
Vec unit(Vec a) { return (1 / std::sqrt(dot(a, a))) * a; }

// The four floats stay in this order with nothing between them: the address of r is handed to GL
// and to reference() as a four-float array.
struct Rgba {
  float r, g, b, a;
};

// One row of the table, read by setLighting and drawQuad to draw and by reference() to predict.
// Left at its defaults, a case is a white directional light head-on to a 0.8 grey quad, which
// comes out at 0.8, or 204 of 255. Designated initialisers must name members in the order they are
// declared here.
struct LightCase {
  const char* what;
  Vec eye = {0, 0, -3};           // the quad's position in eye coordinates
  Vec normal = {0, 0, 1};         // its normal, as given
  bool backFacing = false;        // the quad wound clockwise: its back is seen
  // A fourth component of 0 makes this a direction towards the light; any other value makes it a
  // position, divided by that component.
  float light[4] = {0, 0, 1, 0};  // light 0's position in eye coordinates
  Rgba lightAmbient = {0, 0, 0, 1}, lightDiffuse = {1, 1, 1, 1}, lightSpecular = {0, 0, 0, 1};
  // The constant and linear factors stay at GL's 1 and 0, so the divisor is 1 + quadratic * d * d.
  float quadratic = 0;  // attenuation
  // the front material
  Rgba ambient = {0, 0, 0, 1}, diffuse = {0.8f, 0.8f, 0.8f, 1}, specular = {0, 0, 0, 1},
       emission = {0, 0, 0, 1};
  float shininess = 0;
  Rgba backDiffuse = {0, 0, 0, 1};  // the back material's diffuse (the rest as the front's)
  bool twoSide = false, normalize = false, colourMaterial = false;
  Rgba colour = {1, 1, 1, 1};      // the current colour
  float fogDensity = 0;            // GL_EXP fog with a grey of 0.5 when above 0
  Vec spotDirection = {0, 0, -1};  // eye coordinates
  float spotCutoff = 180;          // degrees; 180 no cone
  float spotExponent = 0;
};

const Rgba kBlack = {0, 0, 0, 1}, kWhite = {1, 1, 1, 1};

// The OpenGL 1.1 equation for one light and an infinite viewer, clamped, then fog.
Rgba reference(const LightCase& c) {
  // The back material counts only when the back is seen and lighting is two-sided. With one-sided
  // lighting, a back face is lit with the front's material and unflipped normal.
  Rgba ambient = c.ambient, diffuse = c.backFacing && c.twoSide ? c.backDiffuse : c.diffuse;
  // GL_AMBIENT_AND_DIFFUSE is GL's default colour material mode and setLighting leaves it alone,
  // so the current colour replaces both, alpha included.
  if (c.colourMaterial) ambient = diffuse = c.colour;
  Vec n = c.normal;
  if (c.normalize) n = unit(n);
  if (c.backFacing && c.twoSide) n = -1 * n;
  Vec toLight;
  double attenuation = 1;
  if (c.light[3] != 0) {
    const Vec delta =
        Vec{c.light[0] / c.light[3], c.light[1] / c.light[3], c.light[2] / c.light[3]} - c.eye;
    const double d = std::sqrt(dot(delta, delta));
    toLight = (1 / d) * delta;
    // For the attenuated case delta is (1.5, 1.2, 2), so d * d is 7.69 and the factor is 1 /
    // 1.3845, about 0.72.
    attenuation = 1 / (1 + c.quadratic * d * d);
    if (c.spotCutoff != 180) {
      const double cosine = dot(-1 * toLight, unit(c.spotDirection));
      // Cosines are compared, so a smaller one means further off the axis. At eye (0.3, 0, -3) the
      // cosine is 0.997 against 0.866 for 30 degrees, and its 40th power leaves 0.89. At (2, 0,
      // -3) it is 0.894 against 0.940 for 20 degrees, which gives 0.
      attenuation *= cosine < std::cos(c.spotCutoff * 3.14159265358979 / 180)
                         ? 0
                         : std::pow(std::max(cosine, 0.0), c.spotExponent);
    }
  } else {
    toLight = unit({c.light[0], c.light[1], c.light[2]});
  }
  const double nDotL = dot(n, toLight);
  // The viewer is at infinity, so the half vector is always the light's direction plus (0, 0, 1).
  // The highlight case has a cosine of 0.982, and its 20th power is about 0.69. A surface turned
  // from the light gets no highlight.
  const double shine =
      nDotL > 0 ? std::pow(std::max(dot(n, unit(toLight + Vec{0, 0, 1})), 0.0), c.shininess) : 0;
  const float* e = &c.emission.r;
  const float *ma = &ambient.r, *md = &diffuse.r, *ms = &c.specular.r;
  const float *la = &c.lightAmbient.r, *ld = &c.lightDiffuse.r, *ls = &c.lightSpecular.r;
  Rgba out;
  float* o = &out.r;
  for (int i = 0; i < 3; ++i) {
    // 0.2 is GL's default global ambient, which setLighting leaves in place. It lies outside the
    // attenuation while the light's own ambient lies inside, so the quad outside the spot's cone
    // keeps just 0.5 * 0.2 = 0.1.
    const double lit = e[i] + ma[i] * 0.2 +
                       attenuation * (ma[i] * la[i] + std::max(nDotL, 0.0) * md[i] * ld[i] +
                                      shine * ms[i] * ls[i]);
    // Clamped before the fog is mixed in, since fog works on the finished colour: an emission of
    // 0.8 plus 0.5 diffuse is 1, not 1.3.
    o[i] = float(std::clamp(lit, 0.0, 1.0));
    if (c.fogDensity > 0) {
      // At density 0.5 and depth 2, f is exp(-1), about 0.37, so a red of 0.9 becomes 0.33 + 0.32
      // = 0.65.
      const double f = std::exp(-c.fogDensity * std::fabs(c.eye.z));
      o[i] = float(f * o[i] + (1 - f) * 0.5);
    }
  }
  // Alpha is the diffuse material's alone; neither light nor fog changes it.
  out.a = std::clamp(diffuse.a, 0.0f, 1.0f);
  return out;
}

// Each case names only what differs from the defaults. The two long normals differ in GL_NORMALIZE
// alone: 1.5 * 0.707 * 0.3 gives 0.32 without it, and 0.21 with it.
const LightCase kCases[] = {
    {.what = "directional, 45 degrees",
     .light = {1, 0, 1, 0},
     .ambient = {0.2f, 0.2f, 0.2f, 1},
     .diffuse = {0.8f, 0.6f, 0.4f, 1}},
    {.what = "positional, attenuated",
     .eye = {0.5, -0.2, -3},
     .normal = {0, 0.6f, 0.8f},
     .light = {2, 1, -1, 1},
     .lightAmbient = {0.1f, 0.1f, 0.1f, 1},
     .lightDiffuse = {1, 0.9f, 0.8f, 1},
     .quadratic = 0.05f,
     .ambient = {0.3f, 0.3f, 0.3f, 1},
     .diffuse = {0.9f, 0.9f, 0.9f, 1}},
    {.what = "specular highlight",
     .eye = {0, 0, -2},
     .light = {2, 0, 3, 1},
     .lightDiffuse = {0.5f, 0.5f, 0.5f, 1},
     .lightSpecular = kWhite,
     .ambient = {0.2f, 0.2f, 0.2f, 1},
     .diffuse = {0.4f, 0.4f, 0.4f, 1},
     .specular = {0.6f, 0.5f, 0.4f, 1},
     .shininess = 20},
    {.what = "facing away: ambient only",
     .eye = {0, 0, -2},
     .normal = {0, 0, -1},
     .light = {0, 0, 5, 1},
     .lightAmbient = {0.3f, 0.2f, 0.1f, 1},
     .lightSpecular = kWhite,
     .ambient = {0.5f, 0.5f, 0.5f, 1},
     .diffuse = kWhite,
     .specular = kWhite,
     .shininess = 10},
    {.what = "a long normal, not normalised",
     .normal = {0, 0, 1.5f},
     .light = {0, 1, 1, 0},
     .lightDiffuse = {0.5f, 0.5f, 0.5f, 1},
     .diffuse = {0.6f, 0.6f, 0.6f, 1}},
    {.what = "a long normal under GL_NORMALIZE",
     .normal = {0, 0, 1.5f},
     .light = {0, 1, 1, 0},
     .lightDiffuse = {0.5f, 0.5f, 0.5f, 1},
     .diffuse = {0.6f, 0.6f, 0.6f, 1},
     .normalize = true},
    {.what = "colour material",
     .lightAmbient = {0.2f, 0.2f, 0.2f, 1},
     .lightDiffuse = {0.7f, 0.7f, 0.7f, 1},
     .colourMaterial = true,
     .colour = {0.3f, 0.6f, 0.9f, 0.5f}},
    {.what = "two-sided, the back lit",
     .normal = {0, 0, -1},
     .backFacing = true,
     .lightDiffuse = {0.9f, 0.9f, 0.9f, 1},
     .diffuse = {1, 0, 0, 1},
     .backDiffuse = {0.2f, 0.8f, 0.4f, 1},
     .twoSide = true},
    {.what = "emission past one, clamped",
     .diffuse = {0.5f, 0.2f, 0.2f, 1},
     .emission = {0.8f, 0.1f, 0, 1}},
    {.what = "GL_EXP fog", .eye = {0, 0, -2}, .diffuse = {0.9f, 0.1f, 0.3f, 1}, .fogDensity = 0.5f},
    {.what = "a spot light, inside its cone",
     .eye = {0.3, 0, -3},
     .light = {0, 0, 1, 1},
     .diffuse = {0.8f, 0.7f, 0.6f, 1},
     .spotCutoff = 30,
     .spotExponent = 40},
    {.what = "a spot light, outside its cone",
     .eye = {2, 0, -3},
     .light = {0, 0, 1, 1},
     .lightAmbient = {0.2f, 0.2f, 0.2f, 1},
     .ambient = {0.5f, 0.5f, 0.5f, 1},
     .diffuse = {0.8f, 0.7f, 0.6f, 1},
     .spotCutoff = 20,
     .spotExponent = 1},
};

void openDisplay() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  DisplayOptions options;
  options.offline = true;
  options.messageBoxes = false;
  ASSERT_TRUE(openShowDisplay(options)) << "no headless GL context";
}

// Sets every value a LightCase holds except the quad's own position, normal and winding, switching
// features off as well as on, so nothing carries over from the previous case.
void setLighting(const LightCase& c) {
  glDisable(GL_COLOR_MATERIAL);  // else the colour would overwrite the materials set here
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();  // the light's position is given in eye coordinates
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT0, GL_POSITION, c.light);
  glLightfv(GL_LIGHT0, GL_AMBIENT, &c.lightAmbient.r);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, &c.lightDiffuse.r);
  glLightfv(GL_LIGHT0, GL_SPECULAR, &c.lightSpecular.r);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, c.quadratic);
  const float direction[3] = {float(c.spotDirection.x), float(c.spotDirection.y),
                              float(c.spotDirection.z)};
  // Like the position, the direction is transformed by the modelview matrix current at this call,
  // so the identity must already be loaded.
  glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, c.spotCutoff);
  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, c.spotExponent);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &c.ambient.r);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, &c.diffuse.r);
  glMaterialfv(GL_BACK, GL_DIFFUSE, &c.backDiffuse.r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &c.specular.r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &c.emission.r);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, c.shininess);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, c.twoSide);
  if (c.normalize) glEnable(GL_NORMALIZE);
  else glDisable(GL_NORMALIZE);
  glColor4f(c.colour.r, c.colour.g, c.colour.b, c.colour.a);
  if (c.colourMaterial) glEnable(GL_COLOR_MATERIAL);
  else glDisable(GL_COLOR_MATERIAL);
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, c.fogDensity);
  glFogfv(GL_FOG_COLOR, grey);
  if (c.fogDensity > 0) glEnable(GL_FOG);
  else glDisable(GL_FOG);
}

// The quad around the case's eye position, drawn into the viewport's middle: the projection
// takes the thousandth around it to the whole viewport.
void drawQuad(const LightCase& c) {
  constexpr float kSpan = 0.001f;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The zero flattens depth, so the quad is never clipped by the near or far plane. Lighting and
  // fog still see the real eye position, which comes from the modelview matrix.
  glScalef(1 / kSpan, 1 / kSpan, 0);
  // Given last, so applied to the vertices first: a corner at x 0.501 around eye x 0.5 becomes
  // 0.001, then 1 at the viewport's edge.
  glTranslatef(-float(c.eye.x), -float(c.eye.y), -float(c.eye.z));
  glMatrixMode(GL_MODELVIEW);
  const float x = float(c.eye.x), y = float(c.eye.y), z = float(c.eye.z);
  const float corners[4][2] = {{-kSpan, -kSpan}, {kSpan, -kSpan}, {kSpan, kSpan}, {-kSpan, kSpan}};
  glBegin(GL_QUADS);
  glNormal3f(float(c.normal.x), float(c.normal.y), float(c.normal.z));
  for (int i = 0; i < 4; ++i) {
    // Taking the corners as 3, 2, 1, 0 turns the winding clockwise and shows the back without
    // moving the quad.
    const int k = c.backFacing ? 3 - i : i;
    glVertex3f(x + corners[k][0], y + corners[k][1], z);
  }
  glEnd();
}

}  // namespace

TEST(LayerLighting, ShadersFollowTheEquation) {
  openDisplay();
  glViewport(0, 0, 16, 16);
  glDisable(GL_DEPTH_TEST);
  // The two-sided case shows a back face, which culling could drop.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (const LightCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Alpha 0 as well: every case expects at least 0.5, so a quad that failed to draw cannot pass.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    setLighting(c);
    drawQuad(c);
    unsigned char pixel[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const Rgba want = reference(c);
    // In steps of 255, this allows for rounding and about one step of shader precision: an alpha
    // of 0.5 is 127.5, and 127 and 128 both pass.
    EXPECT_NEAR(pixel[0], want.r * 255, 1.5);
    EXPECT_NEAR(pixel[1], want.g * 255, 1.5);
    EXPECT_NEAR(pixel[2], want.b * 255, 1.5);
    EXPECT_NEAR(pixel[3], want.a * 255, 1.5);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
