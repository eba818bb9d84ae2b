#include "platform/shared/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/PrimitiveMesh.h"

namespace platform {
namespace {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// MODE 0 a model, 1 the ground (grass that turns to earth on slopes), 2 a blob shadow: one
// program each, so that a pixel runs only its own branch (the software renderer would run them
// all).
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
float fogAmount() {
  if (uFog == 0) return 0.0;
  float d = distance(vWorld, uCamera);
  return clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
}
void main() {
#if MODE == 2
  float r = length(vUv - vec2(0.5)) * 2.0;
  float a = uColor.a * (1.0 - smoothstep(0.35, 1.0, r)) * (1.0 - fogAmount());
  outColor = vec4(0.0, 0.0, 0.0, a);
#else
  vec3 n = normalize(vNormal);
  vec4 base = uColor;
  if (uTextured == 1) base *= texture(uTexture, vUv);
#if MODE == 1
  float steep = smoothstep(0.12, 0.35, 1.0 - n.y);
  base.rgb = mix(base.rgb, vec3(0.42, 0.35, 0.26) * (0.8 + 0.4 * base.g), steep);
#endif
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  vec3 lit = base.rgb * (ambient + uLightColor * diffuse);
#if MODE == 0
  vec3 toEye = normalize(uCamera - vWorld);
  vec3 halfway = normalize(toEye - uLightDirection);
  lit += uLightColor * 0.12 * pow(max(dot(n, halfway), 0.0), 24.0);
#endif
  outColor = vec4(mix(lit, uFogColor, fogAmount()), base.a);
#endif
}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing else was drawn
}
)";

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
constexpr int kSweepEveryFrames = 600;

// OpenGL takes a vertex attribute's offset in the bound buffer as a pointer.
const void* attributeOffset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): the GL API
}

void setMatrix(GLint location, const engine::Matrix4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data());
}

// The matrix that turns normals: the cofactors of the model's 3 x 3 part (the inverse
// transpose up to scale), its sign kept for mirrored models.
void setNormalMatrix(GLint location, const engine::Matrix4& m) {
  auto a = [&](int r, int c) { return m.at(r, c); };
  float cof[3][3];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const int r1 = (r + 1) % 3;
      const int r2 = (r + 2) % 3;
      const int c1 = (c + 1) % 3;
      const int c2 = (c + 2) % 3;
      cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
    }
  }
  const float det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
  const float sign = det < 0 ? -1.0f : 1.0f;
  float columnMajor[9];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      columnMajor[c * 3 + r] = sign * cof[r][c];
    }
  }
  glUniformMatrix3fv(location, 1, GL_FALSE, columnMajor);
}

void setColor3(GLint location, engine::Color c) {
  glUniform3f(location, c.r, c.g, c.b);
}

// Uploads an image with its whole mipmap chain, each level the 2 x 2 average of the one above,
// made here rather than by glGenerateMipmap: Mesa's software renderer makes mipmaps with a
// draw of its own, and compiling the shaders for that draw costs tens of milliseconds at start.
void uploadMipmapped(GLint internalFormat, GLenum format, int channels, int width, int height,
                     const std::uint8_t* pixels) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  std::vector<std::uint8_t> above(pixels, pixels + static_cast<std::size_t>(width) *
                                                       static_cast<std::size_t>(height) *
                                                       static_cast<std::size_t>(channels));
  std::vector<std::uint8_t> level;
  int w = width;
  int h = height;
  for (GLint lod = 1; w > 1 || h > 1; ++lod) {
    const int nw = std::max(1, w / 2);
    const int nh = std::max(1, h / 2);
    level.assign(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) *
                     static_cast<std::size_t>(channels),
                 0);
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
          level[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) +
                 static_cast<std::size_t>(x)) *
                    static_cast<std::size_t>(channels) +
                static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    glTexImage2D(GL_TEXTURE_2D, lod, internalFormat, nw, nh, 0, format, GL_UNSIGNED_BYTE,
                 level.data());
    above.swap(level);
    w = nw;
    h = nh;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace

GlRenderer::GlRenderer(FontAtlas* font) : font_(font) {
  for (int mode = 0; mode < kMeshModes; ++mode) {
    MeshProgram& m = meshPrograms_[static_cast<std::size_t>(mode)];
    m.program = std::make_unique<GlProgram>(
        kMeshVertex, "#define MODE " + std::to_string(mode) + "\n" + kMeshFragment);
    m.item = {m.program->uniform("uModel"), m.program->uniform("uNormalMatrix"),
              m.program->uniform("uColor"), m.program->uniform("uTextured")};
  }
  skyProgram_ = std::make_unique<GlProgram>(kSkyVertex, kSkyFragment);
  guiProgram_ = std::make_unique<GlProgram>(kGuiVertex, kGuiFragment);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &guiVao_);
  glGenBuffers(1, &guiVbo_);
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

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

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
  glDeleteTextures(1, &whiteTexture_);
  glDeleteSamplers(1, &repeatSampler_);
  glDeleteSamplers(1, &clampSampler_);
  glDeleteBuffers(1, &guiVbo_);
  glDeleteVertexArrays(1, &guiVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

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
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(engine::Mesh::Vertex)),
               mesh->vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
               mesh->indices().data(), GL_STATIC_DRAW);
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
  glBindVertexArray(0);
  return meshes_[mesh.get()] = g;
}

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

GLuint GlRenderer::fontTexture(const FontAtlas::Image& image) {
  auto [it, added] = fontTextures_.emplace(image.id, 0);
  if (added) {
    glGenTextures(1, &it->second);
    glBindTexture(GL_TEXTURE_2D, it->second);
    uploadMipmapped(GL_R8, GL_RED, 1, image.width, image.height, image.alpha.data());
  }
  return it->second;
}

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

void GlRenderer::drawClear(int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::draw(const engine::RenderFrame& frame, int width, int height) {
  stats_ = {};
  if (++frames_ % kSweepEveryFrames == 0) {
    sweep();
  }
  glViewport(0, 0, width, height);
  glDisable(GL_CULL_FACE);
  glClearColor(frame.skyHorizon.r, frame.skyHorizon.g, frame.skyHorizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera) {
    drawScene(frame);
  } else {
    drawSky(frame);
  }
  if (frame.gui) {
    drawGui(frame.gui->commands(), width, height);
  }
  if (!frame.indicator.empty()) {
    drawGui(frame.indicator, width, height);
  }
}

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
    glUniform2f(p.uniform("uTan"), 1.0f / frame.projection.at(0, 0),
                1.0f / frame.projection.at(1, 1));
  }
  setColor3(p.uniform("uTop"), frame.skyTop);
  setColor3(p.uniform("uHorizon"), frame.skyHorizon);
  glUniform3f(p.uniform("uLightDirection"), frame.lightDirection.x, frame.lightDirection.y,
              frame.lightDirection.z);
  setColor3(p.uniform("uLightColor"), frame.lightColor);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawMesh(const GpuMesh& mesh) {
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<std::size_t>(mesh.indexCount / 3);
}

void GlRenderer::useMeshProgram(const engine::RenderFrame& frame, MeshMode mode) {
  current_ = &meshPrograms_[static_cast<std::size_t>(mode)];
  current_->program->use();
  const GlProgram& p = *current_->program;
  setMatrix(p.uniform("uViewProjection"), frame.projection * frame.view);
  glUniform3f(p.uniform("uLightDirection"), frame.lightDirection.x, frame.lightDirection.y,
              frame.lightDirection.z);
  setColor3(p.uniform("uLightColor"), frame.lightColor);
  setColor3(p.uniform("uAmbient"), frame.ambient);
  glUniform3f(p.uniform("uCamera"), frame.cameraPosition.x, frame.cameraPosition.y,
              frame.cameraPosition.z);
  glUniform1i(p.uniform("uFog"), frame.fog ? 1 : 0);
  setColor3(p.uniform("uFogColor"), frame.fogColor);
  glUniform2f(p.uniform("uFogRange"), frame.fogStart, frame.fogEnd);
  glUniform1i(p.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, repeatSampler_);
}

void GlRenderer::drawItem(const engine::RenderFrame::Item& item) {
  const ItemUniforms& u = current_->item;
  setMatrix(u.model, item.model);
  setNormalMatrix(u.normalMatrix, item.model);
  glUniform4f(u.color, item.color.r, item.color.g, item.color.b, item.color.a);
  glUniform1i(u.textured, item.texture ? 1 : 0);
  if (item.texture) {
    glBindTexture(GL_TEXTURE_2D, textureFor(item.texture));
  }
  drawMesh(meshFor(item.mesh));
}

void GlRenderer::drawScene(const engine::RenderFrame& frame) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  useMeshProgram(frame, MeshMode::Model);

  // Opaque models nearest first, then the ground, so that hidden ground is not shaded.
  order_.clear();
  for (std::size_t i = 0; i < frame.items.size(); ++i) {
    const engine::RenderFrame::Item& item = frame.items[i];
    if (item.mesh && item.color.a >= 0.999f) {
      const engine::Vector3 centre = item.model.transformPoint({});
      order_.push_back({(centre - frame.cameraPosition).sqrMagnitude(), i});
    }
  }
  std::sort(order_.begin(), order_.end());
  for (const auto& [distance, index] : order_) {
    drawItem(frame.items[index]);
  }
  if (frame.ground) {
    useMeshProgram(frame, MeshMode::Ground);
    drawItem(
        {frame.ground->mesh, frame.ground->model, engine::Color::white(), frame.ground->texture});
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (!frame.shadows.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    useMeshProgram(frame, MeshMode::Shadow);
    const auto plane = engine::PrimitiveMesh::get(engine::PrimitiveType::Plane);
    for (const engine::RenderFrame::Shadow& s : frame.shadows) {
      drawItem({plane,
                engine::Matrix4::trs({s.position.x, s.position.y + kShadowLift, s.position.z},
                                     engine::Quaternion::identity(),
                                     {2.0f * s.radius, 1.0f, 2.0f * s.radius}),
                {0, 0, 0, 0.55f * s.strength},
                nullptr});
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  drawSky(frame);

  // See-through models last, over the sky, without writing depth.
  useMeshProgram(frame, MeshMode::Model);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const engine::RenderFrame::Item& item : frame.items) {
    if (item.mesh && item.color.a < 0.999f) {
      drawItem(item);
    }
  }
  glDepthMask(GL_TRUE);
  glBindSampler(0, 0);
}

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
  guiVertices_.clear();
}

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
    const engine::Vector2 p[4] = {c.transform.apply({x0, y0}), c.transform.apply({x1, y0}),
                                  c.transform.apply({x1, y1}), c.transform.apply({x0, y1})};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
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
        const int size = c.fontSize > 0 ? c.fontSize : 14;
        const FontAtlas::Image& image = font_->image(size);
        begin(fontTexture(image), true, true);
        for (const FontAtlas::Quad& q : font_->layout(c.text, r, size, c.alignment)) {
          quad(c, q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1);
        }
        break;
      }
    }
  }
  flushGui(batchTexture, batchText, batchBlend);
  glBindSampler(0, 0);
  glBindVertexArray(0);
}

std::vector<std::uint8_t> GlRenderer::readPixels(int width, int height) const {
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> rows(bottomUp.size());
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(bottomUp.begin() +
                    static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(height - 1 - y)),
                stride,
                rows.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
  }
  return rows;
}

}  // namespace platform
