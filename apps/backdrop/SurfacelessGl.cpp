/*
 * Builds an OpenGL context with no window behind it and gives it a framebuffer to draw into. open
 * works in stages, EGL display, context, then GL objects, and records each result in a Handles as
 * it goes. A failure at any stage returns null, and the Handles destructor undoes just what had
 * been made. On success the Handles moves into the SurfacelessGl, which keeps everything until it
 * is destroyed.
 */
#include "apps/backdrop/SurfacelessGl.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

struct SurfacelessGl::Handles {
  EGLDisplay display = EGL_NO_DISPLAY;
  // The initial values mean "not made yet", and the destructor relies on them to clean up after a
  // half-finished open.
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;

  ~Handles() {
    if (context != EGL_NO_CONTEXT) {
      // The three GL objects are generated together once the context is current, so a nonzero
      // framebuffer vouches for all of them. They must go while the context is still current.
      if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
      }
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    if (display != EGL_NO_DISPLAY) {
      eglTerminate(display);
    }
  }
};

std::unique_ptr<SurfacelessGl> SurfacelessGl::open(int width, int height, std::string& error) {
  // Without the EGL library libepoxy would end the program at its first EGL call.
  if (void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL); egl != nullptr) {
    dlclose(egl);
  } else {
    error = "no EGL library (libEGL.so.1)";
    return nullptr;
  }
  // Asked without a display, EGL lists its client extensions, or returns null if it has no such
  // list.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (extensions == nullptr ||
      !epoxy_extension_in_string(extensions, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform";
    return nullptr;
  }
  auto h = std::make_unique<Handles>();
  h->display =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (h->display == EGL_NO_DISPLAY || !eglInitialize(h->display, nullptr, nullptr)) {
    // Reset so that the destructor does not terminate a display that was never initialised.
    h->display = EGL_NO_DISPLAY;
    error = "the surfaceless EGL display could not be opened";
    return nullptr;
  }
  // Must come before the context is created: EGL's default API is OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL offers no desktop OpenGL";
    return nullptr;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // The call can succeed and still match nothing, so the count is tested too.
  if (!eglChooseConfig(h->display, configAttributes, &config, 1, &configs) || configs < 1) {
    config = nullptr;  // EGL_KHR_no_config_context: a context without a config
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                      3,
                                      EGL_CONTEXT_MINOR_VERSION,
                                      3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  h->context = eglCreateContext(h->display, config, EGL_NO_CONTEXT, contextAttributes);
  if (h->context == EGL_NO_CONTEXT) {
    error = "no OpenGL 3.3 core context";
    return nullptr;
  }
  if (!eglMakeCurrent(h->display, EGL_NO_SURFACE, EGL_NO_SURFACE, h->context)) {
    error = "the context cannot be made current without a surface";
    return nullptr;
  }
  glGenFramebuffers(1, &h->framebuffer);
  glGenRenderbuffers(1, &h->colour);
  glGenRenderbuffers(1, &h->depth);
  glBindRenderbuffer(GL_RENDERBUFFER, h->colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, h->depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  // Left bound on return: without a surface there is no default framebuffer to draw to or read
  // from.
  glBindFramebuffer(GL_FRAMEBUFFER, h->framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, h->colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, h->depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer is incomplete";
    return nullptr;
  }
  // A context first made current without a surface starts with an empty viewport, so the size is
  // set here.
  glViewport(0, 0, width, height);
  return std::unique_ptr<SurfacelessGl>(new SurfacelessGl(std::move(h)));
}

SurfacelessGl::SurfacelessGl(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

// Defined here, where Handles is a complete type, as unique_ptr needs to delete it.
SurfacelessGl::~SurfacelessGl() = default;
