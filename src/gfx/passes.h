// Screen-space passes: render a view into a corner of the back buffer, grab it into a
// texture, blur it there. "The back buffer" is whatever framebuffer is bound for drawing
// and reading (the show's offscreen framebuffer). The corners scale with the show size
// (show_size.h: cornerSquare), so a square may be held in a larger power-of-two texture.
//
//   createCornerTexture(size)            a new size x size RGBA texture for the corner
//                                        copies: level 0 only, every byte zero, linear
//                                        minifying and magnifying filters. It is left bound
//                                        to GL_TEXTURE_2D; returns its name.
//   textureWidth(texture)                its level 0 width in pixels; leaves it bound.
//   fillTexture(texture, value, side)    sets every byte of the side x side square at the
//                                        origin of an RGBA texture's level 0 to value (side:
//                                        at most the texture's width and height); leaves it
//                                        bound.
//   readTexture(texture, out)            its level 0 as RGBA bytes into out, bottom row
//                                        first; leaves it bound.
//   copyBackBufferToTexture(x, y, w, h)  copies that window rectangle into the texture bound
//                                        to GL_TEXTURE_2D, level 0, at the same offset; the
//                                        texture must already be at least that big.
//   drawUnitQuad(coverage)               one quad over -1..1 in z = 0, texture upright (t = 0
//                                        at the bottom), texture coordinates 0..coverage (1:
//                                        the whole texture; less: a corner square held in a
//                                        larger texture), in the current matrices, colour,
//                                        texture and blending.
//   addTextureOverView(texture, coverage)
//                                        adds the texture (blend function ONE, ONE; blending
//                                        turned on and left on) over the whole viewport:
//                                        both matrices loaded with the identity, GL_MODELVIEW
//                                        current, the texture bound, then drawUnitQuad(coverage)
//                                        in the current colour.
//   scaleTextureCoordinates(coverage)    sets the texture matrix to scale s and t by coverage
//                                        (1: identity), so a mesh's 0..1 texture coordinates
//                                        reach a corner square held in a larger texture;
//                                        leaves GL_MODELVIEW the matrix mode.
//   drawShiftedQuad(l, r, b, t, grey, sMax, tMax)
//                                        sets the colour to (grey, grey, grey, 1), which
//                                        stays set, and draws a textured quad from (l, b) to
//                                        (r, t), texture coordinates (0, 0) to (sMax, tMax).
//   feedbackBlurTexture(size, textureSide, texture, grey, passes, shift)
//                                        in the caller's viewport (0, 0, size, size), the
//                                        texture textureSide pixels a side holding the square
//                                        at its origin (size <= textureSide): each
//                                        pass clears the square and adds the texture four
//                                        times, shifted left, down, right and up by shift
//                                        pixels and weighted by grey, then copies the square
//                                        back into the texture. Afterwards culling, depth
//                                        test, lighting, blending and scissor test are off,
//                                        the colour is white, both matrices are as before
//                                        with GL_MODELVIEW current, the blend function is
//                                        (ONE, ONE), the texture stays bound; GL_TEXTURE_2D
//                                        is left as the caller set it. With passes 0 only the
//                                        state changes happen.
#pragma once
#include <vector>

unsigned int createCornerTexture(int size);
int textureWidth(unsigned int texture);
void fillTexture(unsigned int texture, unsigned char value, int side);
void readTexture(unsigned int texture, std::vector<unsigned char>& out);
void copyBackBufferToTexture(int x, int y, int width, int height);
void drawUnitQuad(float coverage);
void addTextureOverView(unsigned int texture, float coverage);
void scaleTextureCoordinates(float coverage);
void drawShiftedQuad(int left, int right, int bottom, int top, float grey, float sMax, float tMax);
void feedbackBlurTexture(int size, int textureSide, unsigned int texture, float grey, int passes,
                         int shift);
