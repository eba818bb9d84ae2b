#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/gui/DrawCommand.h"
#include "engine/render/RenderFrame.h"
#include "platform/shared/gl/FontAtlas.h"
#include "platform/shared/gl/GlProgram.h"

namespace platform {

// Draws collected frames with OpenGL 3.3 core, using only what OpenGL ES 3.0 also has: the
// sky, the lit and fogged ground and models, blob shadows, then the GUI draw list on top.
// Meshes and textures are uploaded once and kept while their assets live.
class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    std::size_t triangles = 0;
  };

  // Without a font, text is not drawn. Needs a current OpenGL context.
  explicit GlRenderer(FontAtlas* font);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws into the current framebuffer, width x height pixels. Stats count from here.
  void draw(const engine::RenderFrame& frame, int width, int height);
  // A frame of one colour only, to compare with.
  void drawClear(int width, int height);
  // GUI commands over what is drawn, in their order (GUI pixels, origin top-left).
  void drawGui(const std::vector<engine::DrawCommand>& commands, int width, int height);
  // The framebuffer's pixels as RGBA, rows from the top.
  std::vector<std::uint8_t> readPixels(int width, int height) const;
  const Stats& stats() const { return stats_; }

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

  const GpuMesh& meshFor(const std::shared_ptr<const engine::Mesh>& mesh);
  GLuint textureFor(const std::shared_ptr<const engine::Texture>& texture);
  GLuint fontTexture(const FontAtlas::Image& image);
  void drawSky(const engine::RenderFrame& frame);
  void drawScene(const engine::RenderFrame& frame);
  enum class MeshMode { Model, Ground, Shadow };
  static constexpr int kMeshModes = 3;
  struct ItemUniforms {  // looked up once: set for every model drawn
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint color = -1;
    GLint textured = -1;
  };
  struct MeshProgram {
    std::unique_ptr<GlProgram> program;
    ItemUniforms item;
  };

  // Makes the program of that mode current with the frame's view, light and fog.
  void useMeshProgram(const engine::RenderFrame& frame, MeshMode mode);
  void drawItem(const engine::RenderFrame::Item& item);
  void drawMesh(const GpuMesh& mesh);
  void flushGui(GLuint texture, bool text, bool blend);
  void sweep();

  FontAtlas* font_;
  std::array<MeshProgram, kMeshModes> meshPrograms_;  // by MeshMode
  const MeshProgram* current_ = nullptr;
  std::unique_ptr<GlProgram> skyProgram_;
  std::unique_ptr<GlProgram> guiProgram_;
  GLuint emptyVao_ = 0;
  GLuint guiVao_ = 0;
  GLuint guiVbo_ = 0;
  GLuint whiteTexture_ = 0;
  GLuint repeatSampler_ = 0;
  GLuint clampSampler_ = 0;
  std::map<const engine::Mesh*, GpuMesh> meshes_;
  std::map<const engine::Texture*, GpuTexture> textures_;
  std::map<std::uint64_t, GLuint> fontTextures_;  // by FontAtlas image id
  std::vector<GuiVertex> guiVertices_;
  std::vector<std::pair<float, std::size_t>> order_;  // opaque items by squared distance
  int frames_ = 0;
  Stats stats_;
};

}  // namespace platform
