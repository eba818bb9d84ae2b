#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace platform {

// One linked OpenGL shader program. Sources are written in the GLSL that OpenGL 3.3 core and
// OpenGL ES 3.0 share; the version line is added here.
class GlProgram {
 public:
  // Throws std::runtime_error with the compiler's log when a shader does not build.
  GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace platform
