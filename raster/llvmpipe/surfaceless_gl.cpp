/*
 * Sets up an OpenGL context that needs no window and gives it a texture-backed framebuffer to draw
 * into. Opening goes through the display, the API binding, the context and making it current, in
 * that order, and stops with a message at the first step that fails. The target is then made on
 * demand and kept until another size is asked for. All GL calls here, those in the destructor
 * included, rely on the context being current on the calling thread.
 */
#include "raster/llvmpipe/surfaceless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
// Must precede the GL headers, which declare the framebuffer functions as callable prototypes only
// when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

namespace veltrane::raster::llvmpipe {

std::unique_ptr<SurfacelessGl> SurfacelessGl::open(std::string& error) {
    // Set before the first EGL call, since Mesa reads the environment while it loads its driver.
    // The change overwrites existing values and lasts for the whole process.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);  // the comparison leaves no shader cache in the caller's HOME
    const auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_platform_display) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    std::unique_ptr<SurfacelessGl> gl(new SurfacelessGl);
    EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "no surfaceless EGL display (is libegl-mesa0 installed?)";
        return nullptr;
    }
    gl->display_ = display;
    // EGL creates OpenGL ES contexts unless told otherwise, so this has to come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot bind the OpenGL API";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context on the surfaceless display";
        return nullptr;
    }
    // Stored before the context is made current, so that the destructor destroys it if the next
    // step fails.
    gl->context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "the surfaceless context cannot be made current";
        return nullptr;
    }
    // Dithering and multisampling are on by default in GL; either could alter pixel values or
    // coverage.
    glDisable(GL_DITHER);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_FRAMEBUFFER_SRGB);
    return gl;
}

SurfacelessGl::~SurfacelessGl() {
    if (context_) {
        // The GL objects are deleted while their context is still current; only then is it
        // released and destroyed.
        drop_target();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display stays initialised: Mesa unloads its driver on eglTerminate and leaves a few of the
    // driver's allocations behind, which leak checkers then report.
}

void SurfacelessGl::drop_target() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    // Clearing the size together with the names makes the next request for a real size build a new
    // target.
    framebuffer_ = colour_ = 0;
    width_ = height_ = 0;
}

bool SurfacelessGl::bind_target(std::uint32_t width, std::uint32_t height) {
    if (width != width_ || height != height_) {
        drop_target();
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        width_ = width;
        height_ = height;
    }
    // Bound on every call, even when the size is unchanged, because other code may have bound
    // another framebuffer in between.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

std::string SurfacelessGl::renderer_name() const {
    const auto* name = glGetString(GL_RENDERER);
    // glGetString returns null when no context is current, and a std::string must not be built
    // from null.
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace veltrane::raster::llvmpipe
