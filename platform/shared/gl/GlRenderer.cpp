/*
 * Draws one RenderFrame with OpenGL: the sun's depth maps first, then the scene, then the GUI,
 * into a multisampled target that is copied to the window or straight into the window. The scene
 * passes gather visible items into shared lists of batches and instances, upload the instances
 * once, and then draw batch by batch. Programs, meshes and textures are made at first use and
 * cached; entries for meshes and textures that no longer exist are swept out now and then. The
 * passes hand OpenGL state on to one another, so their order and the state each one restores
 * matter. A GL context has to be current throughout.
 */
#include "platform/shared/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/render/Frustum.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/TerrainMesh.h"

namespace platform {
namespace {

// Every model is drawn instanced: attributes 3 to 10 carry each instance's model matrix, the
// matrix that turns its normals, and its colour.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#if SHADOWS
uniform mat4 uSunNear;
uniform mat4 uSunFar;
uniform vec2 uSunTexel;  // metres per texel of the near and the far map
out vec3 vSunNear;
out vec3 vSunFar;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv;
  vColor = iColor;
#if SHADOWS
  // Looked up a little off the surface along its normal, against shadow acne.
  vec3 n = normalize(vNormal);
  vSunNear = (uSunNear * vec4(world.xyz + n * (1.5 * uSunTexel.x), 1.0)).xyz * 0.5 + 0.5;
  vSunFar = (uSunFar * vec4(world.xyz + n * (1.5 * uSunTexel.y), 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProjection * world;
}
)";

// The light, the camera's place and the fog, as setLightAndFog sets them for the lit programs.
const char* const kLightAndFog = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
// How much of the fog's colour a point `metres` from the camera takes.
float fogAt(float metres) {
  if (uFog == 0) return 0.0;
  return clamp((metres - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
}
)";

// The sun's light that reaches a point: 1 in the open, 0 in shadow, from the map that covers it
// (the near one where it can), filtered by the comparing lookup itself, which weighs the four
// texels round the point: more lookups cost the software renderer dearly for an edge that the
// near map's few centimetres a texel already keep smooth. Both maps lie side by side in one
// depth texture, so that a point takes one lookup whichever map covers it: the software
// renderer runs both sides of a branch.
const char* const kSunShadow = R"(
#if SHADOWS
uniform highp sampler2DShadow uShadow;
uniform vec4 uShadowNearRect;  // where each map lies in the texture: offset, then scale
uniform vec4 uShadowFarRect;
uniform vec2 uShadowStep;  // one texel of the near and the far map in map coordinates
bool inside(vec3 p, float margin) {
  return all(greaterThan(p, vec3(margin, margin, 0.0))) &&
         all(lessThan(p, vec3(1.0 - margin, 1.0 - margin, 1.0)));
}
// nearP, farP: the point in each map's coordinates, 0 to 1.
float sunLightAt(vec3 nearP, vec3 farP) {
  bool near = inside(nearP, uShadowStep.x);
  vec3 p = near ? nearP : farP;
  vec4 rect = near ? uShadowNearRect : uShadowFarRect;
  // The far map fades out toward its edge, where the fog takes over.
  vec2 edge = abs(farP.xy - 0.5) * 2.0;
  float fade = near ? 0.0
                    : inside(farP, uShadowStep.y) ? smoothstep(0.85, 0.98, max(edge.x, edge.y)) : 1.0;
  return mix(texture(uShadow, vec3(rect.xy + p.xy * rect.zw, p.z)), 1.0, fade);
}
#endif
)";

// Both variants define sunLight(), so the fragment shaders call it without asking whether shadows
// are on; without them it is a constant 1. This text has to follow kSunShadow, whose sunLightAt it
// calls.
const char* const kSunShadowInputs = R"(
#if SHADOWS
in vec3 vSunNear;
in vec3 vSunFar;
float sunLight() { return sunLightAt(vSunNear, vSunFar); }
#else
float sunLight() { return 1.0; }
#endif
)";

// MODE 0 a model, 1 the ground (grass that turns to earth on slopes; with DETAIL, fine grain
// near the camera and no visible repeats far off), 2 a blob shadow: one program each, so that
// a pixel runs only its own branch (the software renderer would run them all).
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform sampler2D uDetail;
out vec4 outColor;
float fogAmount() { return fogAt(distance(vWorld, uCamera)); }
void main() {
#if MODE == 2
  float r = length(vUv - vec2(0.5)) * 2.0;
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r)) * (1.0 - fogAmount());
  outColor = vec4(0.0, 0.0, 0.0, a);
#else
  vec3 n = normalize(vNormal);
  vec4 base = vColor;
#if MODE == 1 && !DETAIL
  base *= texture(uTexture, vUv);
  float steep = smoothstep(0.12, 0.35, 1.0 - n.y);
  base.rgb = mix(base.rgb, vec3(0.42, 0.35, 0.26) * (0.8 + 0.4 * base.g), steep);
#elif MODE == 1
  // Far off, the texture at a second, larger scale breaks up its repeats; near the camera a
  // fine grain sharpens it and frays the edge between grass and earth.
  float d = distance(vWorld, uCamera);
  vec3 near = texture(uTexture, vUv).rgb;
  vec3 far = texture(uTexture, vUv * 0.27 + vec2(0.31, 0.67)).rgb;
  base.rgb *= mix(near, 0.5 * (near + far), smoothstep(12.0, 45.0, d));
  float grain = texture(uDetail, vWorld.xz * (1.0 / DETAIL_METRES)).r - 0.5;
  float close = 1.0 - smoothstep(6.0, 30.0, d);
  base.rgb *= 1.0 + 0.9 * grain * close;
  float steep = smoothstep(0.12, 0.35, 1.0 - n.y + 0.25 * grain * close);
  base.rgb = mix(base.rgb, vec3(0.42, 0.35, 0.26) * (0.8 + 0.4 * base.g), steep);
#else
  if (uTextured == 1) base *= texture(uTexture, vUv);
#endif
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  if (diffuse > 0.0) diffuse *= sunLight();
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  vec3 lit = base.rgb * (ambient + uLightColor * diffuse);
#if MODE == 0
  vec3 toEye = normalize(uCamera - vWorld);
  vec3 halfway = normalize(toEye - uLightDirection);
  lit += uLightColor * 0.12 * pow(max(dot(n, halfway), 0.0), 24.0) * diffuse;
#endif
  outColor = vec4(mix(lit, uFogColor, fogAmount()), base.a);
#endif
}
)";

// The sun's view for its shadow maps: depth only.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Nothing is written by hand because the depth reaches the map by itself and the shadow
// framebuffer has no colour attachment.
const char* const kDepthFragment = R"(
void main() {}
)";

// Water: see-through where shallow (uv.x holds the depth), darker with depth, the sky mirrored
// more at grazing angles, moving ripples and the sun's glint.
const char* const kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec3 vWorld;
out float vDepth;
void main() {
  vWorld = aPosition;
  vDepth = aUv.x;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kWaterFragment = R"(
in vec3 vWorld;
in float vDepth;
uniform float uTime;
uniform vec3 uDeep;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 outColor;
vec2 wave(vec2 p, vec2 dir, float length, float speed, float height) {
  float k = 6.2831853 / length;
  return dir * (height * k * cos(k * dot(p, dir) + speed * uTime));
}
void main() {
  if (vDepth <= 0.0) discard;
  vec2 p = vWorld.xz;
  vec2 slope = wave(p, vec2(0.8, 0.6), 3.1, 1.7, 0.012) + wave(p, vec2(-0.45, 0.89), 1.7, 2.3, 0.006) +
               wave(p, vec2(0.28, -0.96), 0.9, 3.1, 0.003) + wave(p, vec2(-0.9, -0.43), 6.3, 1.1, 0.02);
  vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec3 toEye = normalize(uCamera - vWorld);
  float facing = max(dot(n, toEye), 0.0);
  float fresnel = 0.03 + 0.77 * pow(1.0 - facing, 4.0);
  vec3 r = reflect(-toEye, n);
  // The sky's colour a little way up from the horizon, so that the mirror reads blue.
  vec3 sky = mix(uHorizon, uTop, 0.55 + 0.45 * pow(clamp(r.y, 0.0, 1.0), 0.55));
  float glint = pow(max(dot(r, -uLightDirection), 0.0), 180.0);
  float deep = 1.0 - exp(-0.55 * vDepth);
  vec3 shallow = vec3(0.30, 0.42, 0.45);
  vec3 body = mix(shallow, uDeep, deep) * (uAmbient + uLightColor * 0.45);
  float clear = smoothstep(0.0, 0.5, vDepth);  // a soft shoreline
  float alpha = clear * mix(0.25, 0.94, deep);
  vec3 color = mix(body, sky, fresnel);
  alpha = clamp(max(alpha, fresnel * clear), 0.0, 1.0);
  color += uLightColor * glint * 1.5 * clear;
  outColor = vec4(mix(color, uFogColor, fogAt(distance(vWorld, uCamera))), alpha);
}
)";

// Grass: each tuft turned, sized and tinted by its instance (attribute 3: the foot and the
// turn, 4: the size and how lush), swaying a little; lit per vertex, the sun's shadow looked up
// per pixel (the software renderer shades vertices on one thread, pixels on all of them).
const char* const kGrassVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iPlace;
layout(location = 4) in vec2 iLook;
uniform mat4 uViewProjection;
uniform float uTime;
uniform float uReach;
out vec3 vOpen;  // the colour in shadow, fogged
out vec3 vSun;   // what the sun adds where it reaches
#if SHADOWS
uniform mat4 uSunNear;
uniform mat4 uSunFar;
out vec3 vSunNear;
out vec3 vSunFar;
#endif
void main() {
  float c = cos(iPlace.w);
  float s = sin(iPlace.w);
  float d = distance(iPlace.xyz, uCamera);
  // Tufts shrink into the ground toward the edge of the field instead of popping out.
  float size = iLook.x * (1.0 - smoothstep(0.75 * uReach, uReach, d));
  vec3 p = aPosition * size;
  p = vec3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
  float sway = aUv.y * aUv.y * 0.06 * sin(1.6 * uTime + 0.7 * iPlace.x + 0.5 * iPlace.z);
  p.xz += vec2(sway, 0.6 * sway);
  vec3 world = iPlace.xyz + p;
  vec3 blade = mix(vec3(0.45, 0.47, 0.20), vec3(0.22, 0.44, 0.12), iLook.y);
  vec3 flower = mix(vec3(0.85, 0.78, 0.30), vec3(0.80, 0.80, 0.86), iLook.y);
  vec3 base = mix(blade * mix(0.45, 1.1, aUv.y), flower, aUv.x * step(0.95, aUv.y));
#if SHADOWS
  vSunNear = (uSunNear * vec4(world, 1.0)).xyz * 0.5 + 0.5 - vec3(0.0, 0.0, 0.0005);
  vSunFar = (uSunFar * vec4(world, 1.0)).xyz * 0.5 + 0.5 - vec3(0.0, 0.0, 0.0005);
#endif
  float diffuse = 0.55 + 0.45 * max(-uLightDirection.y, 0.0);
  float fog = fogAt(d);
  vOpen = mix(base * uAmbient, uFogColor, fog);
  vSun = base * uLightColor * diffuse * (1.0 - fog);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The vertex shader has already fogged both parts: vOpen is mixed toward the fog's colour and vSun
// is faded by the same amount. Scaling vSun alone by the shadow therefore keeps the fog right in
// light and in shade.
const char* const kGrassFragment = R"(
in vec3 vOpen;
in vec3 vSun;
out vec4 outColor;
void main() {
  outColor = vec4(vOpen + vSun * sunLight(), 1.0);
}
)";

// Makes one triangle from the vertex number alone, with corners (-1,-1), (3,-1) and (-1,3), which
// covers the whole viewport without a vertex buffer or a diagonal seam. Its depth comes out as
// exactly 1, the cleared value, so it passes only under GL_LEQUAL.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing else was drawn
}
)";

// With a camera, the pixel's view direction is rebuilt from the camera's axes and uTan, and its
// upward part picks the colour. Without one, the screen's height stands in: halfway up, height is
// 0.5 and pow(0.5, 0.55) is about 0.68, so the colour lies 68 percent of the way to uTop. The sun
// then stays 0 and adds no glow.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform int uHasCamera;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 outColor;
void main() {
  float height;
  float sun = 0.0;
  if (uHasCamera == 1) {
    vec3 dir = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
    height = dir.y;
    sun = max(dot(dir, -uLightDirection), 0.0);
  } else {
    height = vNdc.y * 0.5 + 0.5;
  }
  vec3 sky = mix(uHorizon, uTop, pow(clamp(height, 0.0, 1.0), 0.55));
  if (height < 0.0) sky = mix(uHorizon, uHorizon * 0.8, clamp(-height * 4.0, 0.0, 1.0));
  sky += uLightColor * (0.9 * pow(sun, 600.0) + 0.18 * pow(sun, 12.0));
  outColor = vec4(sky, 1.0);
}
)";

// GUI pixels count from the top left with y downward, clip space from the centre with y upward,
// hence the flipped y. On an 800 x 600 screen, pixel (200, 150) becomes (-0.5, 0.5).
const char* const kGuiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

// Text images hold coverage in their red channel.
const char* const kGuiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uText;
out vec4 outColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  outColor = uText == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

constexpr float kShadowLift = 0.04f;  // metres above the ground, against flicker
// At 60 frames a second this is one sweep every ten seconds, so walking through the caches costs
// next to nothing per frame.
constexpr int kSweepEveryFrames = 600;
constexpr int kSamples = 4;  // per pixel, multisampled
// Texture units: the model's or ground's texture, the ground's detail, the two shadow maps.
constexpr GLint kDetailUnit = 1;
// One unit serves both maps because they share a single texture. It must differ from unit 0 and
// kDetailUnit, whose bindings are in use during the same ground draw.
constexpr GLint kShadowUnit = 2;

// The shadow maps' places in their shared texture: side by side from the left, each square.
constexpr int atlasOffset(std::size_t map) {
  // Adds up the widths of the maps before this one. Passing the number of maps gives the whole
  // width, which is how kAtlasWidth is found. Sizes of 2048 and 1024, for example, would give
  // offsets 0 and 2048 and a width of 3072.
  int x = 0;
  for (std::size_t i = 0; i < map; ++i) {
    x += engine::ShadowCascades::kResolution[i];
  }
  return x;
}
constexpr int kAtlasWidth = atlasOffset(engine::ShadowCascades::kCount);
// The maps stand side by side, so the tallest one sets the height; a smaller one leaves the space
// above it unused.
constexpr int kAtlasHeight = *std::max_element(engine::ShadowCascades::kResolution.begin(),
                                               engine::ShadowCascades::kResolution.end());
// Where a map lies in the texture's coordinates: offset x, y, then scale x, y.
void setAtlasRect(GLint location, std::size_t map) {
  // Every map starts at the bottom edge, so the y offset is 0. With example sizes of 2048 and 1024
  // in a 3072 x 2048 texture, the second map's rectangle would be (0.667, 0, 0.333, 0.5). The cast
  // to float matters: whole-number division would give 0.
  const auto size = static_cast<float>(engine::ShadowCascades::kResolution[map]);
  glUniform4f(location, static_cast<float>(atlasOffset(map)) / kAtlasWidth, 0.0f,
              size / kAtlasWidth, size / kAtlasHeight);
}

// OpenGL takes a vertex attribute's offset in the bound buffer as a pointer.
const void* attributeOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): the GL API
}

// The program that owns the location has to be in use. GL_FALSE means the 16 floats are taken as
// they are stored, column by column, the same order in which instanceOf copies them for the
// instance attributes.
void setMatrix(GLint location, const engine::Matrix4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data());
}

// The matrix that turns normals, column by column: the cofactors of the model's 3 x 3 part (the
// inverse transpose up to scale), its sign kept for mirrored models.
void normalMatrix(const engine::Matrix4& m, float (&columnMajor)[9]) {
  // Works by row and column, so the result does not depend on how Matrix4 stores its values.
  auto a = [&](int r, int c) { return m.at(r, c); };
  float cof[3][3];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // Taking the next two rows and columns in a circle builds the cofactor's alternating sign
      // into the order of the factors, so no separate sign table is needed. A scale of (2, 1, 1)
      // gives the diagonal (1, 2, 2), which is the inverse transpose (0.5, 1, 1) times the
      // determinant 2.
      const int r1 = (r + 1) % 3;
      const int r2 = (r + 2) % 3;
      const int c1 = (c + 1) % 3;
      const int c2 = (c + 2) % 3;
      cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
    }
  }
  // The determinant is expanded along the first row, and only its sign is used. Since nothing is
  // divided by it, a model flattened to zero along one axis still gets finite numbers: a scale of
  // (1, 0, 1) gives the diagonal (0, 1, 0), so upward normals survive. The lengths are not 1; the
  // shaders normalize.
  const float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
  // A mirrored model has a negative determinant, which turns all its cofactors round. A scale of
  // (-1, 1, 1) gives (1, -1, -1), and the factor -1 makes that (-1, 1, 1), so only the x of a
  // normal flips, as it should.
  const float sign = det < 0 ? -1.0f : 1.0f;
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      columnMajor[c * 3 + r] = sign * cof[r][c];
    }
  }
}

// The alpha is dropped, since the shaders take these colours as vec3.
void setColor3(GLint location, engine::Color c) {
  glUniform3f(location, c.r, c.g, c.b);
}

// Uploads an image with its whole mipmap chain, each level the 2 x 2 average of the one above,
// made here rather than by glGenerateMipmap: Mesa's software renderer makes mipmaps with a
// draw of its own, and compiling the shaders for that draw costs tens of milliseconds at start.
void uploadMipmapped(GLint internalFormat, GLenum format, int channels, int width, int height,
                     const std::uint8_t* pixels) {
  // The rows are packed without padding. Under the usual alignment of 4, a one-channel image 5
  // pixels wide would be read in steps of 8 bytes and come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  // A copy of the full image to average from; the caller's pixels stay untouched. They must hold
  // width * height * channels bytes, because that many are read here and by the upload above.
  std::vector<std::uint8_t> above(pixels, pixels + static_cast<std::size_t>(width) *
                                                       static_cast<std::size_t>(height) *
                                                       static_cast<std::size_t>(channels));
  std::vector<std::uint8_t> level;
  int w = width;
  int h = height;
  // Runs until both sides are 1, since a mipmapping filter needs the chain complete down to 1 x 1.
  // A side that reaches 1 first stays there: 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1.
  for (GLint lod = 1; w > 1 || h > 1; ++lod) {
    const int nw = std::max(1, w / 2);
    const int nh = std::max(1, h / 2);
    level.assign(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) *
                     static_cast<std::size_t>(channels),
                 0);
    // The clamping matters once a side is down to 1: there 2 * x + 1 would point past the edge, so
    // the single row or column is counted twice instead. Values are widened to int so that four of
    // them can be added.
    auto at = [&](int x, int y, int c) {
      return static_cast<int>(
          above[(static_cast<std::size_t>(std::min(y, h - 1)) * static_cast<std::size_t>(w) +
                 static_cast<std::size_t>(std::min(x, w - 1))) *
                    static_cast<std::size_t>(channels) +
                static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < nh; ++y) {
      for (int x = 0; x < nw; ++x) {
        for (int c = 0; c < channels; ++c) {
          const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                          at(2 * x + 1, 2 * y + 1, c);
          // Adding 2 before dividing rounds to the nearest value: two texels of 0 and two of 255
          // add up to 510, and 512 / 4 is 128. The largest sum, 1020, gives 255 and still fits the
          // byte.
          level[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) +
                 static_cast<std::size_t>(x)) *
                    static_cast<std::size_t>(channels) +
                static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, lod, internalFormat, nw, nh, 0, format, GL_UNSIGNED_BYTE,
                 level.data());
    // The level just made becomes the source of the next. Swapping hands the old storage to level,
    // whose assign can then reuse it.
    above.swap(level);
    w = nw;
    h = nh;
  }
  // Back to OpenGL's default, so that other uploads find the alignment they expect.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

// Packs a model's matrix, normal matrix and colour into the layout that drawBatch describes to
// OpenGL. A change to the order or size of Instance's fields has to agree with the attribute sizes
// there and with attributes 3 to 10 of kMeshVertex.
GlRenderer::Instance GlRenderer::instanceOf(const engine::Matrix4& model, engine::Color color) {
  Instance i{};
  std::copy(model.m.begin(), model.m.end(), i.model);
  normalMatrix(model, i.normal);
  i.color[0] = color.r;
  i.color[1] = color.g;
  i.color[2] = color.b;
  i.color[3] = color.a;
  return i;
}

// Only the sky's and the GUI's programs are built here; the others wait for their first use in
// program(). The buffers get names now and their contents while drawing.
GlRenderer::GlRenderer(FontAtlas* font, bool multisample) : font_(font), multisample_(multisample) {
  skyProgram_ = std::make_unique<GlProgram>(kSkyVertex, kSkyFragment);
  guiProgram_ = std::make_unique<GlProgram>(kGuiVertex, kGuiFragment);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &guiVao_);
  glGenBuffers(1, &guiVbo_);
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &grassVbo_);
  // The vertex array remembers the buffer along with each attribute's layout, so flushGui only has
  // to refill guiVbo_. The offsets are counted in floats and must match GuiVertex: position at 0,
  // texture coordinates at 2, colour at 4.
  glBindVertexArray(guiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GuiVertex),
                        attributeOffset(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GuiVertex),
                        attributeOffset(4 * sizeof(float)));
  glBindVertexArray(0);

  // A plain rectangle is drawn as a picture of this one white texel: multiplying by 1 leaves its
  // colour as it is, so rectangles and pictures share one shader path.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

  // A bound sampler object overrides the texture's own settings, so one image can repeat on a
  // model and be clamped in the GUI. textureFor and fontTexture set no filters on their textures,
  // so they count on one of these being bound. The clamping sampler reads the full-size level
  // alone, the repeating one the mipmaps as well.
  glGenSamplers(1, &repeatSampler_);
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenSamplers(1, &clampSampler_);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// OpenGL ignores the name 0 when deleting, so the shadow maps and the multisampled target need no
// check for having been made. The context must still be current here.
GlRenderer::~GlRenderer() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [key, t] : textures_) {
    glDeleteTextures(1, &t.id);
  }
  for (auto& [key, id] : fontTextures_) {
    glDeleteTextures(1, &id);
  }
  glDeleteFramebuffers(1, &shadowAtlas_.framebuffer);
  glDeleteTextures(1, &shadowAtlas_.texture);
  glDeleteFramebuffers(1, &target_.framebuffer);
  glDeleteRenderbuffers(1, &target_.color);
  glDeleteRenderbuffers(1, &target_.depth);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteSamplers(1, &repeatSampler_);
  glDeleteSamplers(1, &clampSampler_);
  glDeleteBuffers(1, &guiVbo_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &grassVbo_);
  glDeleteVertexArrays(1, &guiVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

const GlProgram& GlRenderer::program(Shader shader) {
  std::unique_ptr<GlProgram>& made = programs_[static_cast<std::size_t>(shader)];
  if (made) {
    return *made;
  }
  // High quality's programs have the sun's shadows and the ground's detail.
  auto defines = [](int mode, bool high) {
    const std::string on = high ? "1" : "0";
    return "#define MODE " + std::to_string(mode) + "\n#define SHADOWS " + on +
           "\n#define DETAIL " + on + "\n#define DETAIL_METRES " +
           std::to_string(engine::TerrainMesh::kDetailMetres) + "\n";
  };
  // The pieces are joined in the order of their dependence: the defines steer every #if, fogAt and
  // the light must stand before the main code, and sunLightAt before the sunLight that calls it.
  auto mesh = [&](int mode, bool shadows) {
    const std::string d = defines(mode, shadows);
    return std::make_unique<GlProgram>(
        d + kMeshVertex, d + kLightAndFog + kSunShadow + kSunShadowInputs + kMeshFragment);
  };
  // The first three values double as the shader's MODE through the cast, so Model, Ground and Blob
  // must stay 0, 1 and 2. The shaded variants pass their mode by hand.
  switch (shader) {
    case Shader::Model:
    case Shader::Ground:
    case Shader::Blob:
      made = mesh(static_cast<int>(shader), false);
      break;
    case Shader::ShadedModel:
      made = mesh(0, true);
      break;
    case Shader::ShadedGround:
      made = mesh(1, true);
      break;
    case Shader::Depth:
      made = std::make_unique<GlProgram>(kDepthVertex, kDepthFragment);
      break;
    case Shader::Water:
      made = std::make_unique<GlProgram>(kWaterVertex, std::string(kLightAndFog) + kWaterFragment);
      break;
    // Grass is lit and fogged in its vertex shader, so the light and fog text goes there and not
    // into the fragment shader. Both stages get the same defines; if SHADOWS differed between
    // them, the fragment shader would expect inputs that the vertex shader does not write.
    case Shader::Grass:
    case Shader::ShadedGrass:
      made = std::make_unique<GlProgram>(
          defines(0, shader == Shader::ShadedGrass) + kLightAndFog + kGrassVertex,
          defines(0, shader == Shader::ShadedGrass) + kSunShadow + kSunShadowInputs +
              kGrassFragment);
      break;
    case Shader::Count:
      break;
  }
  return *made;
}

// The cache is keyed by the mesh's address and holds a weak reference, so it does not keep meshes
// alive. An address alone proves nothing, as a new mesh can land where a freed one was; the entry
// counts only if its weak reference still leads to this very mesh. Vertices go up once per mesh
// object, so a changed shape needs a new object.
const GlRenderer::GpuMesh& GlRenderer::meshFor(const std::shared_ptr<const engine::Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end() && it->second.mesh.lock() == mesh) {
    return it->second;
  }
  GpuMesh g;
  if (it != meshes_.end()) {
    g = it->second;  // a new mesh at a freed one's address: its buffers are reused
  } else {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.mesh = mesh;
  g.indexCount = static_cast<GLsizei>(mesh->indices().size());
  // The index buffer's binding belongs to the vertex array, so the array has to be bound before
  // the index buffer is.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(engine::Mesh::Vertex)),
               mesh->vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
               mesh->indices().data(), GL_STATIC_DRAW);
  // Locations 0 to 2 are the per-vertex inputs that the mesh, depth, water and grass shaders read.
  // Locations from 3 up are left to drawBatch and drawGrass, which point them at per-instance
  // data.
  const auto stride = static_cast<GLsizei>(sizeof(engine::Mesh::Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        attributeOffset(offsetof(engine::Mesh::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        attributeOffset(offsetof(engine::Mesh::Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        attributeOffset(offsetof(engine::Mesh::Vertex, uv)));
  // Unbound so that a later index buffer binding cannot alter this array by accident. Callers
  // therefore bind the array themselves after meshFor returns.
  glBindVertexArray(0);
  // The reference points into the cache. Only sweep erases entries, and draw calls it before the
  // passes take any such reference.
  return meshes_[mesh.get()] = g;
}

// Caches by address and weak reference, as meshFor does, and uploads into the old texture name
// when a new image sits at a freed one's address. An upload leaves the texture bound to the active
// unit while a cache hit binds nothing, so callers bind the returned name themselves.
GLuint GlRenderer::textureFor(const std::shared_ptr<const engine::Texture>& texture) {
  auto it = textures_.find(texture.get());
  if (it != textures_.end() && it->second.texture.lock() == texture) {
    return it->second.id;
  }
  GLuint id = 0;
  if (it != textures_.end()) {
    id = it->second.id;
  } else {
    glGenTextures(1, &id);
  }
  glBindTexture(GL_TEXTURE_2D, id);
  uploadMipmapped(GL_RGBA8, GL_RGBA, 4, texture->width(), texture->height(),
                  texture->rgba().data());
  textures_[texture.get()] = {texture, id};
  return id;
}

// The emplace looks up and inserts in one step: a fresh entry starts as 0 and is filled through
// the iterator. The image goes up once per id, so changed pixels need a new id. One channel is
// enough, since the GUI shader reads coverage from red.
GLuint GlRenderer::fontTexture(const FontAtlas::Image& image) {
  auto [it, added] = fontTextures_.emplace(image.id, 0);
  if (added) {
    glGenTextures(1, &it->second);
    glBindTexture(GL_TEXTURE_2D, it->second);
    uploadMipmapped(GL_R8, GL_RED, 1, image.width, image.height, image.alpha.data());
  }
  return it->second;
}

// Frees the GL objects of entries whose mesh or texture has expired. Erasing returns the next
// iterator, so the loop steps forward only when it keeps an entry. Font textures have no weak
// reference to check and stay until the destructor.
void GlRenderer::sweep() {
  // Uploads of assets that are gone are freed now and then.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Binds the multisampled target, making it on first use and giving it new storage when the size
// changes. After a failure it returns false at once on later calls. The failing call itself leaves
// the target's framebuffer bound, so draw binds the window again.
bool GlRenderer::bindTarget(int width, int height) {
  if (targetFailed_) {
    return false;
  }
  if (target_.framebuffer == 0 || target_.width != width || target_.height != height) {
    if (target_.framebuffer == 0) {
      glGenFramebuffers(1, &target_.framebuffer);
      glGenRenderbuffers(1, &target_.color);
      glGenRenderbuffers(1, &target_.depth);
    }
    // Asking for more samples than the driver allows is an error, so the wish for 4 is capped.
    // Colour and depth must get the same count, or the framebuffer would be incomplete.
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const GLsizei samples = std::min(kSamples, static_cast<int>(most));
    glBindRenderbuffer(GL_RENDERBUFFER, target_.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    target_.width = width;
    target_.height = height;
    // With fewer than two samples the extra target would cost a copy and smooth nothing, so that
    // is treated like a failure.
    if (samples < 2 || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Drawn straight into the window from now on, without multisampling.
      targetFailed_ = true;
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  return true;
}

// Makes the shared depth texture once and then only reports whether it can be used. A failure is
// remembered, so later frames do not try again. It leaves its own framebuffer bound, which draw
// undoes before the scene.
bool GlRenderer::makeShadowMaps() {
  if (shadowMapsFailed_ || shadowAtlas_.framebuffer != 0) {
    return !shadowMapsFailed_;
  }
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  // Checking the width is enough: the height is the largest of the sizes that the width adds up,
  // so it cannot be greater.
  if (most < kAtlasWidth) {
    shadowMapsFailed_ = true;  // the soft discs stand in
    return false;
  }
  glGenTextures(1, &shadowAtlas_.texture);
  glBindTexture(GL_TEXTURE_2D, shadowAtlas_.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kAtlasWidth, kAtlasHeight, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compared as they are sampled, with linear filtering: each lookup weighs four texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without clamping, a lookup at one border of the texture could blend in texels from the
  // opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // sampler2DShadow needs this mode: the lookup then returns the result of a comparison instead of
  // a depth. With GL_LEQUAL a point counts as lit when it is no farther from the sun than the
  // depth stored for it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowAtlas_.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowAtlas_.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowAtlas_.texture,
                         0);
  // The framebuffer has no colour attachment, so drawing to and reading from colour are switched
  // off; on desktop OpenGL it could otherwise count as incomplete.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    shadowMapsFailed_ = true;  // the soft discs stand in from now on
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return !shadowMapsFailed_;
}

// Gives back the shadow maps and the multisampled target. draw calls it on each frame that is not
// of high quality, so it returns early when there is nothing to free.
void GlRenderer::freeHighQualityTargets() {
  if (shadowAtlas_.framebuffer == 0 && target_.framebuffer == 0) {
    return;
  }
  glDeleteFramebuffers(1, &shadowAtlas_.framebuffer);
  glDeleteTextures(1, &shadowAtlas_.texture);
  // Resetting to zero names makes makeShadowMaps and bindTarget build afresh if high quality
  // returns. The far map's picture went with the texture, so farShadow_ must forget it too, or a
  // later frame could count on a map that no longer exists.
  shadowAtlas_ = {};
  farShadow_.forget();
  glDeleteFramebuffers(1, &target_.framebuffer);
  glDeleteRenderbuffers(1, &target_.color);
  glDeleteRenderbuffers(1, &target_.depth);
  target_ = {};
}

// Draws one made-up frame through the ordinary draw, so that programs are compiled and buffers
// used before the first real picture. It covers the given quality; another quality's own programs
// are still built at their first use. The picture lands in whatever framebuffer is bound.
void GlRenderer::warmUp(engine::RenderQuality quality, int width, int height) {
  if (width <= 0 || height <= 0) {
    return;  // no picture yet to make ready for
  }
  // A triangle and a 2 x 2 image stand in for every model, the ground, the water and the
  // GUI's pictures, each drawn as the game's are.
  const engine::Vector3 up{0.0f, 1.0f, 0.0f};
  // The mesh and the image below live only as long as this call. Their uploads stay cached with
  // expired references until a sweep frees them.
  const auto triangle = std::make_shared<const engine::Mesh>(
      "warm-up",
      std::vector<engine::Mesh::Vertex>{{{-0.5f, 0.0f, 0.0f}, up, {0.0f, 0.0f}},
                                        {{0.5f, 0.0f, 0.0f}, up, {1.0f, 0.0f}},
                                        {{0.0f, 0.5f, 0.0f}, up, {0.5f, 1.0f}}},
      std::vector<std::uint32_t>{0, 1, 2});
  const auto image =
      std::make_shared<const engine::Texture>("warm-up", 2, 2, std::vector<std::uint8_t>(16, 255));
  engine::RenderFrame frame;
  frame.quality = quality;
  frame.width = width;
  frame.height = height;
  frame.hasCamera = true;
  frame.cameraPosition = {0.0f, 1.7f, 0.0f};
  const engine::Quaternion ahead = engine::Quaternion::lookRotation({0.0f, -0.2f, 1.0f});
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  frame.view = engine::Matrix4::view(frame.cameraPosition, ahead);
  frame.projection = engine::Matrix4::perspective(60.0f, aspect, 0.3f, 1000.0f);
  frame.lightDirection = engine::Vector3{0.3f, -0.8f, 0.5f}.normalized();
  frame.fog = true;
  frame.sunShadow = engine::ShadowCascades::fit(frame.cameraPosition, ahead, 60.0f, aspect, 0.3f,
                                                frame.lightDirection);
  const engine::Vector3 there{0.0f, 1.2f, 3.0f};
  const engine::Matrix4 placed =
      engine::Matrix4::trs(there, engine::Quaternion::identity(), engine::Vector3::one());
  // One opaque, textured model and one with alpha 0.5 and no texture: the second falls below
  // drawScene's 0.999 limit and so exercises the blended path.
  frame.items.push_back({triangle, placed, engine::Color::white(), image, true});
  frame.items.push_back({triangle, placed, {1.0f, 1.0f, 1.0f, 0.5f}, nullptr, false});
  frame.ground = engine::RenderFrame::Ground{triangle, placed, image};
  // Drawn only when no shadow maps are in use, so with working maps the soft disc's program is not
  // built here.
  frame.shadows.push_back({there, 0.5f, 1.0f});
  frame.water.push_back({triangle, {0.1f, 0.2f, 0.3f}});
  frame.grass.push_back({there, 0.0f, 1.0f, 0.5f});
  engine::DrawCommand rectangle;
  rectangle.rect = {0.0f, 0.0f, 8.0f, 8.0f};
  engine::DrawCommand picture = rectangle;
  picture.kind = engine::DrawCommand::Kind::Texture;
  picture.texture = image;
  engine::DrawCommand opaque = picture;
  opaque.alphaBlend = false;
  engine::DrawCommand text = rectangle;
  text.kind = engine::DrawCommand::Kind::Text;
  text.text = "0";
  // Each command differs from the one before in texture, blending or text mode, so drawGui sends
  // them as separate draws and each combination is tried once.
  frame.indicator = {rectangle, picture, opaque, text};
  draw(frame, width, height);
  farShadow_.forget();  // the stand-ins' far map is not the first frame's
}

// Fills the bound framebuffer with a plain colour when there is no frame to draw, and resets the
// statistics so that they do not show an earlier frame's counts.
void GlRenderer::drawClear(int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Order matters throughout: the shadow maps come before the scene that samples them, and the GUI
// after the scene it covers. The statistics are cleared first because every pass adds to them.
void GlRenderer::draw(const engine::RenderFrame& frame, int width, int height) {
  stats_ = {};
  if (++frames_ % kSweepEveryFrames == 0) {
    sweep();
  }
  // The window's framebuffer need not be 0, so the one bound on entry is remembered. The shadow
  // and target setup rebind it, and the finished picture has to end up there.
  GLint window = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
  const bool high = frame.quality == engine::RenderQuality::High;
  // The tests run from left to right, so the shadow texture is not made for a frame that has low
  // quality or no camera.
  const bool shadowed = high && frame.hasCamera && makeShadowMaps();
  if (shadowed) {
    drawShadowMaps(frame);
  } else if (!high) {
    freeHighQualityTargets();
  } else {
    // High quality but no shadows this frame: the far map is not being kept up, so it must not be
    // taken for a recent one when shadows come back.
    farShadow_.forget();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
  const bool multisampled = high && multisample_ && bindTarget(width, height);
  // bindTarget may have bound its own framebuffer before it gave up.
  if (!multisampled) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
  }
  samplesUsed_ = multisampled ? kSamples : 1;
  glViewport(0, 0, width, height);
  glDisable(GL_CULL_FACE);
  glClearColor(frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera) {
    drawScene(frame, shadowed);
  } else {
    drawSky(frame);
  }
  // Drawn before the copy below, so the GUI's edges are multisampled along with the scene. The
  // indicator comes last and lies on top.
  if (frame.gui) {
    drawGui(frame.gui->commands(), width, height);
  }
  if (!frame.indicator.empty()) {
    drawGui(frame.indicator, width, height);
  }
  // Copying from a multisampled framebuffer averages each pixel's samples. Both rectangles are the
  // same size, as OpenGL requires for such a copy. Depth is not copied, and the window is bound
  // again for whoever draws or reads next.
  if (multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(window));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
  }
}

// Serves both the scene and frames without a camera. It turns blending off and leaves depth
// writing on, so a pass that follows with see-through surfaces has to set both again.
void GlRenderer::drawSky(const engine::RenderFrame& frame) {
  // Where the scene drew nothing: the depth test keeps the sky behind everything.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  skyProgram_->use();
  const GlProgram& p = *skyProgram_;
  glUniform1i(p.uniform("uHasCamera"), frame.hasCamera ? 1 : 0);
  if (frame.hasCamera) {
    // The view's rows are the camera's right, up and backward axes in the world.
    const engine::Matrix4& v = frame.view;
    glUniform3f(p.uniform("uRight"), v.at(0, 0), v.at(0, 1), v.at(0, 2));
    glUniform3f(p.uniform("uUp"), v.at(1, 0), v.at(1, 1), v.at(1, 2));
    glUniform3f(p.uniform("uForward"), -v.at(2, 0), -v.at(2, 1), -v.at(2, 2));
    // For a perspective projection these are the tangents of half the view angles. At 60 degrees
    // upright and 16:9, y is 0.577 and x is 1.026, so the right edge of the screen looks 1.026 to
    // the side for every 1 ahead.
    glUniform2f(p.uniform("uTan"), 1.0f / frame.projection.at(0, 0),
                1.0f / frame.projection.at(1, 1));
  }
  setColor3(p.uniform("uTop"), frame.skyTop);
  setColor3(p.uniform("uHorizon"), frame.skyHorizon);
  glUniform3f(p.uniform("uLightDirection"), frame.lightDirection.x, frame.lightDirection.y,
              frame.lightDirection.z);
  setColor3(p.uniform("uLightColor"), frame.lightColor);
  // The vertices need no data, but a core profile still refuses to draw without a vertex array
  // bound.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  // glClear obeys the depth mask too: left off, it would keep the next frame's depth from being
  // cleared.
  glDepthMask(GL_TRUE);
}

// The program must be in use already, as glUniform writes to the current one. Uniforms that a
// program lacks or does not use have location -1, which OpenGL ignores, so one function can serve
// all the lit programs.
void GlRenderer::setLightAndFog(const GlProgram& p, const engine::RenderFrame& frame) {
  glUniform3f(p.uniform("uLightDirection"), frame.lightDirection.x, frame.lightDirection.y,
              frame.lightDirection.z);
  setColor3(p.uniform("uLightColor"), frame.lightColor);
  setColor3(p.uniform("uAmbient"), frame.ambient);
  glUniform3f(p.uniform("uCamera"), frame.cameraPosition.x, frame.cameraPosition.y,
              frame.cameraPosition.z);
  glUniform1i(p.uniform("uFog"), frame.fog ? 1 : 0);
  setColor3(p.uniform("uFogColor"), frame.fogColor);
  glUniform2f(p.uniform("uFogRange"), frame.fogStart, frame.fogEnd);
}

// Switches to a program and sets what stays the same for all its draws. It ends with texture unit
// 0 active, so the caller's next glBindTexture sets uTexture, read through the repeating sampler.
const GlProgram& GlRenderer::useMeshProgram(const engine::RenderFrame& frame, Shader shader) {
  const GlProgram& p = program(shader);
  p.use();
  setMatrix(p.uniform("uViewProjection"), frame.projection * frame.view);
  setLightAndFog(p, frame);
  glUniform1i(p.uniform("uTexture"), 0);
  glUniform1i(p.uniform("uDetail"), kDetailUnit);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, repeatSampler_);
  // Only these variants are compiled with SHADOWS. They are chosen only when makeShadowMaps
  // succeeded, so the shadow texture exists by now.
  if (shader == Shader::ShadedModel || shader == Shader::ShadedGround ||
      shader == Shader::ShadedGrass) {
    setSunUniforms(p, frame);
  }
  return p;
}

void GlRenderer::setSunUniforms(const GlProgram& p, const engine::RenderFrame& frame) {
  setMatrix(p.uniform("uSunNear"), frame.sunShadow[0].viewProjection);
  // The far map in the texture may date from an earlier frame, so its matrix and texel size come
  // from farShadow_, which keeps those it was drawn with. Using this frame's matrix on an older
  // map would shift the far shadows. The near map is drawn anew each time, so the frame's own
  // values fit it.
  setMatrix(p.uniform("uSunFar"), farShadow_.map().viewProjection);
  glUniform2f(p.uniform("uSunTexel"), frame.sunShadow[0].texelMetres, farShadow_.map().texelMetres);
  glUniform2f(p.uniform("uShadowStep"),
              1.0f / static_cast<float>(engine::ShadowCascades::kResolution[0]),
              1.0f / static_cast<float>(engine::ShadowCascades::kResolution[1]));
  setAtlasRect(p.uniform("uShadowNearRect"), 0);
  setAtlasRect(p.uniform("uShadowFarRect"), 1);
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kShadowUnit));
  // No sampler object here: one would override the texture's comparison mode, and sampler2DShadow
  // could not work with it.
  glBindSampler(static_cast<GLuint>(kShadowUnit), 0);
  glBindTexture(GL_TEXTURE_2D, shadowAtlas_.texture);
  glUniform1i(p.uniform("uShadow"), kShadowUnit);
  // Callers bind their ordinary textures next and expect unit 0.
  glActiveTexture(GL_TEXTURE0);
}

// Fills batches_ and instances_ with the visible items that `take` accepts, replacing what was
// there, so additions such as addSingle come afterwards. Items are sorted by mesh, then texture,
// then distance, so that equal ones stand together and each run becomes one instanced draw. The
// shadow pass passes byTexture as false, since depth does not depend on the picture and more
// models can then share a batch.
template <typename Take>
void GlRenderer::batchItems(const engine::RenderFrame& frame, const engine::Matrix4& viewProjection,
                            bool byTexture, Take take) {
  const engine::Frustum frustum(viewProjection);
  sorted_.clear();
  for (std::size_t i = 0; i < frame.items.size(); ++i) {
    const engine::RenderFrame::Item& item = frame.items[i];
    // The mesh is checked first because `take` may read its bounds, as the shadow pass's test
    // does.
    if (!item.mesh || !take(item)) {
      continue;
    }
    const engine::Frustum::Box box =
        engine::Frustum::worldBox(item.mesh->boundsMin(), item.mesh->boundsMax(), item.model);
    if (!frustum.intersects(box)) {
      continue;
    }
    const engine::Vector3 centre = (box.min + box.max) * 0.5f;
    // Squared distance is enough for ordering and saves a root. The bare pointers stay valid
    // because the frame's items hold the owners for the length of the call.
    sorted_.push_back({item.mesh.get(), byTexture ? item.texture.get() : nullptr,
                       (centre - frame.cameraPosition).sqrMagnitude(), i});
  }
  // std::less gives a total order even for pointers to unrelated objects, which the plain <
  // operator does not promise. The order among different meshes means nothing; it only brings
  // equal ones together.
  std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) {
    if (a.mesh != b.mesh) {
      return std::less<>()(a.mesh, b.mesh);
    }
    if (a.texture != b.texture) {
      return std::less<>()(a.texture, b.texture);
    }
    return a.distance < b.distance;
  });
  batches_.clear();
  instances_.clear();
  for (std::size_t i = 0; i < sorted_.size(); ++i) {
    const engine::RenderFrame::Item& item = frame.items[sorted_[i].item];
    // A new batch begins at the first item, at a change of mesh or texture, or when the current
    // one is full. With a limit of 2, the sorted run A A A B becomes batches of 2, 1 and 1.
    if (i == 0 || sorted_[i].mesh != sorted_[i - 1].mesh ||
        sorted_[i].texture != sorted_[i - 1].texture ||
        batches_.back().count >= maxInstancesPerBatch_) {
      // The first instance is the list's length before this item is added. Because the items are
      // sorted by distance within a run, the one that opens a batch is also its nearest. Sorting
      // the batches afterwards is harmless, as each finds its instances by index and the instances
      // themselves stay put.
      batches_.push_back({item.mesh, byTexture ? item.texture : nullptr, instances_.size(), 0,
                          sorted_[i].distance});
    }
    instances_.push_back(instanceOf(item.model, item.color));
    ++batches_.back().count;
  }
  // Nearest first, so that what stands behind is not shaded.
  std::sort(batches_.begin(), batches_.end(),
            [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
}

// Appends a batch of one instance without culling or sorting. It must come after batchItems, which
// clears both lists, and before uploadInstances.
void GlRenderer::addSingle(const std::shared_ptr<const engine::Mesh>& mesh,
                           const std::shared_ptr<const engine::Texture>& texture,
                           const engine::Matrix4& model, engine::Color color) {
  batches_.push_back({mesh, texture, instances_.size(), 1, 0.0f});
  instances_.push_back(instanceOf(model, color));
}

// Sends the whole list in one go, once all batches are in and before the first drawBatch. Giving
// the buffer new storage lets the driver keep the old contents for draws still under way instead
// of waiting for them.
void GlRenderer::uploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.data(), GL_STREAM_DRAW);
}

// Draws one batch from the instances uploaded last. The attributes are described anew each time
// because the mesh's vertex array still holds the offsets of the batch it drew before.
void GlRenderer::drawBatch(const Batch& batch, bool shadowPass) {
  const GpuMesh& mesh = meshFor(batch.mesh);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // The instance attributes start at the batch's first instance (OpenGL ES 3.0 has no base
  // instance to draw from).
  const std::size_t base = batch.first * sizeof(Instance);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
  auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          attributeOffset(base + offset));
    glVertexAttribDivisor(location, 1);
  };
  // A matrix does not fit one attribute, so it goes up by columns: the model's four in locations 3
  // to 6, the normal matrix's three in 7 to 9.
  for (GLuint c = 0; c < 4; ++c) {
    attribute(3 + c, 4, offsetof(Instance, model) + std::size_t{c} * 4 * sizeof(float));
  }
  for (GLuint c = 0; c < 3; ++c) {
    attribute(7 + c, 3, offsetof(Instance, normal) + std::size_t{c} * 3 * sizeof(float));
  }
  attribute(10, 4, offsetof(Instance, color));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(batch.count));
  // A mesh of 36 indices drawn 10 times counts 120 triangles. Shadow draws are counted apart and
  // leave the triangle total alone.
  const std::size_t triangles = static_cast<std::size_t>(mesh.indexCount / 3) * batch.count;
  if (shadowPass) {
    ++stats_.shadowDrawCalls;
  } else {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
  }
}

// Renders the casters' depth as the sun sees them into each map's part of the shared texture. It
// changes the framebuffer and the viewport; draw sets both again before the scene.
void GlRenderer::drawShadowMaps(const engine::RenderFrame& frame) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Depth pushed away from the sun by the slope, against acne on surfaces facing it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  // The viewport does not limit glClear, but the scissor does. Without it, clearing the near map
  // would also wipe a far map that is being kept for this frame.
  glEnable(GL_SCISSOR_TEST);
  const GlProgram& p = program(Shader::Depth);
  p.use();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowAtlas_.framebuffer);
  // The far map, out beyond the first metres, is drawn every other frame: what moves there
  // moves a frame late in its shadow, and the frames between save its casters' vertices.
  const bool farDue = farShadow_.due(frame.sunShadow[1]);
  for (std::size_t i = 0; i < engine::ShadowCascades::kCount; ++i) {
    if (i == 1 && !farDue) {
      continue;
    }
    const int size = engine::ShadowCascades::kResolution[i];
    glViewport(atlasOffset(i), 0, size, size);
    glScissor(atlasOffset(i), 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both maps use the same batch and instance lists, so each one is gathered, uploaded and drawn
    // before the next begins.
    const engine::Matrix4& viewProjection = frame.sunShadow[i].viewProjection;
    // What is smaller than a few of the map's texels throws no shadow worth drawing into it.
    const float smallest = 3.0f * frame.sunShadow[i].texelMetres;
    batchItems(frame, viewProjection, false, [smallest](const engine::RenderFrame::Item& item) {
      // See-through models throw no shadow here: the map holds one depth per texel and could only
      // show them as solid. The limit is the one that drawScene uses to tell opaque from
      // see-through. For texels of 0.02 metres, a model whose box is under 0.06 metres in every
      // direction is left out.
      if (!item.castShadow || item.color.a < 0.999f) {
        return false;
      }
      const engine::Frustum::Box box =
          engine::Frustum::worldBox(item.mesh->boundsMin(), item.mesh->boundsMax(), item.model);
      const engine::Vector3 extent = box.max - box.min;
      return std::max({extent.x, extent.y, extent.z}) >= smallest;
    });
    uploadInstances();
    setMatrix(p.uniform("uViewProjection"), viewProjection);
    for (const Batch& batch : batches_) {
      drawBatch(batch, true);
    }
  }
  // Records which matrix the far map was drawn with, since setSunUniforms reads it back for the
  // scene. This has to happen before the scene is drawn.
  if (farDue) {
    farShadow_.drawn(frame.sunShadow[1]);
  } else {
    farShadow_.kept();
  }
  // Left on, the scissor would confine the scene's clearing and drawing to one map's square.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws what writes depth first, then the sky in the gaps, then what blends over both. It gathers
// all batches before drawing any, because one upload has to hold every instance they refer to.
void GlRenderer::drawScene(const engine::RenderFrame& frame, bool shadowed) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  // Every instance of the frame goes up at once: the opaque models, nearest first, then the
  // ground (so that hidden ground is not shaded), the soft shadows and the see-through models.
  batchItems(frame, frame.projection * frame.view, true,
             [](const engine::RenderFrame::Item& item) { return item.color.a >= 0.999f; });
  // These marks split batches_ into stretches: opaque models, the ground, soft shadows,
  // see-through models. With 5 opaque batches, a ground, any soft shadows and 2 see-through
  // models, opaque is 5, shadowsFrom 6, clearFrom 7 and the size 9. A new kind of batch has to be
  // added without breaking these bounds.
  const std::size_t opaque = batches_.size();
  if (frame.ground) {
    addSingle(frame.ground->mesh, frame.ground->texture, frame.ground->model,
              engine::Color::white());
  }
  const std::size_t shadowsFrom = batches_.size();
  if (!shadowed && !frame.shadows.empty()) {
    // Every soft shadow in one call.
    batches_.push_back({engine::PrimitiveMesh::get(engine::PrimitiveType::Plane), nullptr,
                        instances_.size(), frame.shadows.size(), 0.0f});
    // The batch above already claims one instance per shadow, starting at the list's present end,
    // so this loop must add exactly that many with nothing in between. A disc's alpha is 0.55
    // times its strength, so even at strength 1 some ground shows through.
    for (const engine::RenderFrame::Shadow& s : frame.shadows) {
      instances_.push_back(
          instanceOf(engine::Matrix4::trs({s.position.x, s.position.y + kShadowLift, s.position.z},
                                          engine::Quaternion::identity(),
                                          {2.0f * s.radius, 1.0f, 2.0f * s.radius}),
                     {0, 0, 0, 0.55f * s.strength}));
    }
  }
  const std::size_t clearFrom = batches_.size();
  // See-through models are culled here one by one and get a batch each, so they are drawn in the
  // order of the frame's items.
  const engine::Frustum frustum(frame.projection * frame.view);
  for (const engine::RenderFrame::Item& item : frame.items) {
    if (item.mesh && item.color.a < 0.999f &&
        frustum.intersects(engine::Frustum::worldBox(item.mesh->boundsMin(), item.mesh->boundsMax(),
                                                     item.model))) {
      addSingle(item.mesh, item.texture, item.model, item.color);
    }
  }
  uploadInstances();

  const GlProgram& model = useMeshProgram(frame, shadowed ? Shader::ShadedModel : Shader::Model);
  const GLint textured = model.uniform("uTextured");
  auto drawTextured = [&](const Batch& batch) {
    glUniform1i(textured, batch.texture ? 1 : 0);
    if (batch.texture) {
      glBindTexture(GL_TEXTURE_2D, textureFor(batch.texture));
    }
    drawBatch(batch, false);
  };
  for (std::size_t i = 0; i < opaque; ++i) {
    drawTextured(batches_[i]);
  }
  // Handed over in parts: a renderer that rasterizes on threads of its own (Mesa's software
  // one) starts on the models while the ground and the rest are still being sent.
  glFlush();
  if (frame.ground) {
    useMeshProgram(frame, shadowed ? Shader::ShadedGround : Shader::Ground);
    // The detail texture goes to its own unit, then unit 0 is made active again for the ground's
    // main texture. The ground's program without DETAIL does not read it.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + kDetailUnit));
    glBindSampler(static_cast<GLuint>(kDetailUnit), repeatSampler_);
    glBindTexture(GL_TEXTURE_2D, textureFor(engine::TerrainMesh::detailTexture()));
    glActiveTexture(GL_TEXTURE0);
    // The ground, when there is one, was added straight after the opaque batches, so its index is
    // `opaque`.
    glBindTexture(GL_TEXTURE_2D, textureFor(batches_[opaque].texture));
    drawBatch(batches_[opaque], false);
    glFlush();
  }
  // Grass is solid and writes depth, so it goes before the blended passes. It fills a buffer of
  // its own and leaves the uploaded instances for the later batches alone.
  if (frame.quality == engine::RenderQuality::High && !frame.grass.empty()) {
    drawGrass(frame, shadowed);
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are tested against depth but do not write it, so overlapping ones do not cut
  // each other off.
  glDepthMask(GL_FALSE);
  if (clearFrom > shadowsFrom) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the discs toward the camera in depth, on top of kShadowLift, so
    // that they win against the ground beneath them.
    glPolygonOffset(-1.0f, -2.0f);
    useMeshProgram(frame, Shader::Blob);
    for (std::size_t i = shadowsFrom; i < clearFrom; ++i) {
      drawBatch(batches_[i], false);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // The sky has to be there before the water and the see-through models, because they blend with
  // what is already drawn.
  drawSky(frame);
  drawWater(frame);

  // See-through models last, over the sky, without writing depth.
  if (batches_.size() > clearFrom) {
    useMeshProgram(frame, Shader::Model);
    // Set again because drawSky turned blending off and depth writing on, and drawWater returns
    // without touching either when there is no water.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (std::size_t i = clearFrom; i < batches_.size(); ++i) {
      drawTextured(batches_[i]);
    }
  }
  // Depth writing must be on again for the next frame's glClear, and the samplers are released so
  // that they do not override the settings of textures used later.
  glDepthMask(GL_TRUE);
  glBindSampler(0, 0);
  glBindSampler(static_cast<GLuint>(kDetailUnit), 0);
}

// Draws each stretch of water with one plain, uninstanced call; its vertices are already in world
// space, so no model matrix is needed. The uniforms are set after use() because they go to the
// current program.
void GlRenderer::drawWater(const engine::RenderFrame& frame) {
  if (frame.water.empty()) {
    return;
  }
  const GlProgram& p = program(Shader::Water);
  p.use();
  setMatrix(p.uniform("uViewProjection"), frame.projection * frame.view);
  // Wrapping within the hour keeps the float fine enough for smooth ripples: below 3600 its steps
  // are under a millisecond, while at 100000 seconds they would be about 8 milliseconds.
  glUniform1f(p.uniform("uTime"), static_cast<float>(std::fmod(frame.time, 3600.0)));
  setColor3(p.uniform("uTop"), frame.skyTop);
  setColor3(p.uniform("uHorizon"), frame.skyHorizon);
  setLightAndFog(p, frame);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const engine::RenderFrame::Water& w : frame.water) {
    setColor3(p.uniform("uDeep"), w.deep);
    const GpuMesh& mesh = meshFor(w.mesh);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::size_t>(mesh.indexCount / 3);
  }
}

// Collects the tufts in view and draws them all as instances of one mesh. It returns before any
// change of program when none is visible.
void GlRenderer::drawGrass(const engine::RenderFrame& frame, bool shadowed) {
  grassInstances_.clear();
  const engine::Frustum frustum(frame.projection * frame.view);
  for (const engine::GrassField::Tuft& t : frame.grass) {
    // A generous box round the foot of the tuft, 0.6 times its scale to every side, so a scale of
    // 1.5 gives 0.9. Being too large only costs a few hidden tufts; too small a box would make
    // grass vanish at the edge of the screen.
    const engine::Vector3 reach{0.6f * t.scale, 0.6f * t.scale, 0.6f * t.scale};
    if (frustum.intersects({t.position - reach, t.position + reach})) {
      grassInstances_.push_back(
          {t.position.x, t.position.y, t.position.z, t.angle, t.scale, t.shade});
    }
  }
  if (grassInstances_.empty()) {
    return;
  }
  const GlProgram& p = useMeshProgram(frame, shadowed ? Shader::ShadedGrass : Shader::Grass);
  glUniform1f(p.uniform("uTime"), static_cast<float>(std::fmod(frame.time, 3600.0)));
  // The shader shrinks tufts between 75 and 100 percent of this distance, so that they are gone by
  // the edge of the field.
  glUniform1f(p.uniform("uReach"), engine::GrassField::kReach);
  const GpuMesh& mesh = meshFor(engine::GrassField::tuftMesh());
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, grassVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(grassInstances_.size() * sizeof(GrassInstance)),
               grassInstances_.data(), GL_STREAM_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(GrassInstance));
  // GrassInstance must stay six floats in this order: four for attribute 3 (foot and turn), then
  // two for attribute 4 starting at the fifth float. They are set in the tuft mesh's own vertex
  // array, so other meshes' attributes are not affected.
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribDivisor(3, 1);
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, attributeOffset(4 * sizeof(float)));
  glVertexAttribDivisor(4, 1);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(grassInstances_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<std::size_t>(mesh.indexCount / 3) * grassInstances_.size();
}
// Draws the collected GUI triangles with one setting and empties the list. It binds the texture
// itself, because looking up the next command's texture may have uploaded it and changed the
// binding meanwhile.
void GlRenderer::flushGui(GLuint texture, bool text, bool blend) {
  if (guiVertices_.empty()) {
    return;
  }
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glUniform1i(guiProgram_->uniform("uText"), text ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(guiVertices_.size() * sizeof(GuiVertex)),
               guiVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(guiVertices_.size()));
  ++stats_.drawCalls;
  stats_.triangles += guiVertices_.size() / 3;
  // Clearing keeps the vector's memory for the next batch.
  guiVertices_.clear();
}

// Draws the commands in their given order, later ones on top, with no depth test. Neighbours with
// the same texture, text mode and blending are joined into one draw; a change of any of these
// sends off what has been collected.
void GlRenderer::drawGui(const std::vector<engine::DrawCommand>& commands, int width, int height) {
  if (commands.empty()) {
    return;
  }
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  guiProgram_->use();
  glUniform2f(guiProgram_->uniform("uScreen"), static_cast<float>(width),
              static_cast<float>(height));
  glUniform1i(guiProgram_->uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, clampSampler_);
  glBindVertexArray(guiVao_);

  GLuint batchTexture = 0;
  bool batchText = false;
  bool batchBlend = true;
  // Call this before adding a command's quads: the old vertices must be drawn with the old
  // settings before the new ones take over. Two rectangles followed by a picture make two draws.
  // The very first change finds no vertices, and flushGui then does nothing.
  auto begin = [&](GLuint texture, bool text, bool blend) {
    if (texture != batchTexture || text != batchText || blend != batchBlend) {
      flushGui(batchTexture, batchText, batchBlend);
      batchTexture = texture;
      batchText = text;
      batchBlend = blend;
    }
  };
  // A quad's corners in GUI pixels with their texture coordinates, through the transform.
  auto quad = [&](const engine::DrawCommand& c, float x0, float y0, float x1, float y1, float u0,
                  float v0, float u1, float v1) {
    // Corners run round the quad from (x0, y0). The transform is applied here on the CPU, so
    // differently turned commands can still share a draw.
    const engine::Vector2 p[4] = {c.transform.apply({x0, y0}), c.transform.apply({x1, y0}),
                                  c.transform.apply({x1, y1}), c.transform.apply({x0, y1})};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal and take six vertices. Each vertex
    // carries the colour, so a change of colour does not split a batch.
    for (int corner : {0, 1, 2, 0, 2, 3}) {
      guiVertices_.push_back({p[corner].x, p[corner].y, uv[corner][0], uv[corner][1], c.color.r,
                              c.color.g, c.color.b, c.color.a});
    }
  };

  for (const engine::DrawCommand& c : commands) {
    const engine::Rect& r = c.rect;
    switch (c.kind) {
      case engine::DrawCommand::Kind::Rectangle:
        begin(whiteTexture_, false, true);
        quad(c, r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1);
        break;
      case engine::DrawCommand::Kind::Texture:
        if (!c.texture) {
          break;
        }
        begin(textureFor(c.texture), false, c.alphaBlend);
        // Corners follow the rectangle as given, so a negative size mirrors the image.
        quad(c, r.x, r.y, r.x + r.width, r.y + r.height, c.uv.x, c.uv.y, c.uv.x + c.uv.width,
             c.uv.y + c.uv.height);
        break;
      case engine::DrawCommand::Kind::Text: {
        if (!font_ || c.text.empty()) {
          break;
        }
        // A size of zero or less means that none was given, and 14 is used.
        const int size = c.fontSize > 0 ? c.fontSize : 14;
        const FontAtlas::Image& image = font_->image(size);
        // The texture belongs to the font image for this size, so texts that use the same image
        // and stand next to each other are drawn together.
        begin(fontTexture(image), true, true);
        for (const FontAtlas::Quad& q : font_->layout(c.text, r, size, c.alignment)) {
          quad(c, q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1);
        }
        break;
      }
    }
  }
  // The loop draws a batch only when the next one differs, so the last one is still waiting here.
  flushGui(batchTexture, batchText, batchBlend);
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

// Reads the framebuffer bound for reading, so it belongs after draw, which leaves the window's
// bound. The result has four bytes per pixel and begins with the top row.
std::vector<std::uint8_t> GlRenderer::readPixels(int width, int height) const {
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> rows(bottomUp.size());
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // OpenGL delivers the bottom row first, so the rows are copied in reverse: with a height of 3,
  // row 0 comes from row 2, row 1 stays and row 2 comes from row 0.
  for (int y = 0; y < height; ++y) {
    std::copy_n(bottomUp.begin() +
                    static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(height - 1 - y)),
                stride,
                rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
  }
  return rows;
}

}  // namespace platform
