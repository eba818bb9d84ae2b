#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/gui/DrawCommand.h"
#include "engine/render/FarShadowSchedule.h"
#include "engine/render/RenderFrame.h"
#include "platform/shared/gl/FontAtlas.h"
#include "platform/shared/gl/GlProgram.h"

namespace platform {

// Draws collected frames with OpenGL 3.3 core, using only what OpenGL ES 3.0 also has: the
// sky, the lit and fogged ground and models, water, then the GUI draw list on top. Models of
// one mesh and texture are drawn together, instanced, and models outside the view are left
// out. At high quality the sun casts shadows from two shadow maps, grass grows near the
// camera and, where the renderer multisamples, the picture is drawn 4x multisampled into a
// framebuffer of its own and resolved into the current one; at low quality soft discs stand in
// for the shadows. Meshes and textures are uploaded once and kept while their assets live.
class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;  // into the picture
    std::size_t triangles = 0;
    int shadowDrawCalls = 0;  // into the shadow maps
  };

  // Without a font, text is not drawn. `multisample`: whether high quality draws multisampled
  // itself (not where the picture is smoothed otherwise, as the backdrop tool's, drawn large and
  // scaled down). Needs a current OpenGL context.
  GlRenderer(FontAtlas* font, bool multisample);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws into the current framebuffer, width x height pixels. Stats count from here.
  void draw(const engine::RenderFrame& frame, int width, int height);
  // A frame of one colour only, to compare with.
  void drawClear(int width, int height);
  // Makes ahead of the first frame what drawing at `quality` into a width x height picture
  // takes: the multisampled target and the shadow maps, and the driver's code for each program
  // in each state a frame draws it in (Mesa's software renderer builds that at a program's
  // first draw in a state), by drawing one frame of small stand-ins into the current
  // framebuffer, which the next frame draws over. Shows nothing itself.
  void warmUp(engine::RenderQuality quality, int width, int height);
  // GUI commands over what is drawn, in their order (GUI pixels, origin top-left).
  void drawGui(const std::vector<engine::DrawCommand>& commands, int width, int height);
  // The framebuffer's pixels as RGBA, rows from the top.
  std::vector<std::uint8_t> readPixels(int width, int height) const;
  const Stats& stats() const { return stats_; }
  void setMultisample(bool multisample) { multisample_ = multisample; }
  // The samples per pixel of the last frame drawn: 1 unless multisampled.
  int samples() const { return samplesUsed_; }
  // The most models one call draws; unlimited unless set. For benchmarks only, to draw the
  // same frame one call per model (1) and compare; the game never sets it.
  void setMaxInstancesPerBatch(std::size_t most) {
    maxInstancesPerBatch_ = std::max<std::size_t>(most, 1);
  }

 private:
  struct GpuMesh {
    std::weak_ptr<const engine::Mesh> mesh;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
  };
  struct GpuTexture {
    std::weak_ptr<const engine::Texture> texture;
    GLuint id = 0;
  };
  struct GuiVertex {
    float x, y, u, v, r, g, b, a;
  };
  // What each model drawn carries to the shaders (attributes 3 to 10).
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
  };
  struct GrassInstance {
    float x, y, z, angle, scale, shade;
  };
  // Models drawn in one call: the same mesh and texture, instances [first, first + count).
  struct Batch {
    std::shared_ptr<const engine::Mesh> mesh;
    std::shared_ptr<const engine::Texture> texture;
    std::size_t first = 0;
    std::size_t count = 0;
    float nearest = 0;  // the squared distance of the nearest instance from the camera
  };
  // The sun's shadow maps side by side in one depth texture, and the framebuffer that draws
  // into it.
  struct ShadowAtlas {
    GLuint texture = 0;
    GLuint framebuffer = 0;
  };
  // The multisampled framebuffer the picture is drawn into before it is resolved.
  struct Target {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
  };

  enum class Shader {
    Model,
    Ground,
    Blob,
    ShadedModel,
    ShadedGround,
    Depth,
    Water,
    Grass,
    ShadedGrass,
    Count
  };

  static Instance instanceOf(const engine::Matrix4& model, engine::Color color);
  const GpuMesh& meshFor(const std::shared_ptr<const engine::Mesh>& mesh);
  GLuint textureFor(const std::shared_ptr<const engine::Texture>& texture);
  GLuint fontTexture(const FontAtlas::Image& image);
  // The program, built on first use: the software renderer compiles slowly.
  const GlProgram& program(Shader shader);
  void drawSky(const engine::RenderFrame& frame);
  void drawScene(const engine::RenderFrame& frame, bool shadowed);
  void drawShadowMaps(const engine::RenderFrame& frame);
  void drawWater(const engine::RenderFrame& frame);
  void drawGrass(const engine::RenderFrame& frame, bool shadowed);
  bool bindTarget(int width, int height);
  bool makeShadowMaps();
  // Frees the multisampled target and the shadow maps while frames are drawn at low quality.
  void freeHighQualityTargets();

  // Makes a mesh program current with the frame's view, light and fog.
  const GlProgram& useMeshProgram(const engine::RenderFrame& frame, Shader shader);
  void setSunUniforms(const GlProgram& p, const engine::RenderFrame& frame);
  // The sun's light, the ambient light, the camera's place and the fog, as the lit programs
  // (models, ground, grass, water) take them.
  static void setLightAndFog(const GlProgram& p, const engine::RenderFrame& frame);
  // Groups the visible items (culled by viewProjection) that pass `take` into batches nearest
  // first, their instances appended to instances_.
  template <typename Take>
  void batchItems(const engine::RenderFrame& frame, const engine::Matrix4& viewProjection,
                  bool byTexture, Take take);
  // A batch of one instance, appended.
  void addSingle(const std::shared_ptr<const engine::Mesh>& mesh,
                 const std::shared_ptr<const engine::Texture>& texture,
                 const engine::Matrix4& model, engine::Color color);
  void uploadInstances();
  void drawBatch(const Batch& batch, bool shadowPass);
  void flushGui(GLuint texture, bool text, bool blend);
  void sweep();

  FontAtlas* font_;
  bool multisample_;
  std::array<std::unique_ptr<GlProgram>, static_cast<std::size_t>(Shader::Count)> programs_;
  std::unique_ptr<GlProgram> skyProgram_;
  std::unique_ptr<GlProgram> guiProgram_;
  GLuint emptyVao_ = 0;
  GLuint guiVao_ = 0;
  GLuint guiVbo_ = 0;
  GLuint instanceVbo_ = 0;
  GLuint grassVbo_ = 0;
  GLuint whiteTexture_ = 0;
  GLuint repeatSampler_ = 0;
  GLuint clampSampler_ = 0;
  ShadowAtlas shadowAtlas_;
  bool shadowMapsFailed_ = false;
  engine::FarShadowSchedule farShadow_;
  Target target_;
  bool targetFailed_ = false;
  int samplesUsed_ = 1;
  std::map<const engine::Mesh*, GpuMesh> meshes_;
  std::map<const engine::Texture*, GpuTexture> textures_;
  std::map<std::uint64_t, GLuint> fontTextures_;  // by FontAtlas image id
  std::vector<GuiVertex> guiVertices_;
  struct Sorted {
    const engine::Mesh* mesh;
    const engine::Texture* texture;  // null when batches do not tell textures apart
    float distance;                  // squared, from the camera
    std::size_t item;
  };
  std::vector<Sorted> sorted_;
  std::vector<Batch> batches_;
  std::vector<Instance> instances_;
  std::vector<GrassInstance> grassInstances_;
  int frames_ = 0;
  std::size_t maxInstancesPerBatch_ = std::numeric_limits<std::size_t>::max();
  Stats stats_;
};

}  // namespace platform
