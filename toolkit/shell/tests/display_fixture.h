/*
 * Builds, for each test, the SDL and OpenGL objects that drawing tests share. `SetUp` goes from
 * SDL to window, context, framebuffer and renderer, each step needing the one before, and leaves
 * the framebuffer bound for the test to draw into and read back. `TearDown` undoes this in reverse
 * and copes with a `SetUp` that stopped early.
 */
#pragma once
// A hidden SDL window with an OpenGL 3.3 core context that draws into an offscreen RGBA8 framebuffer,
// for tests that need a display. Without one (no DISPLAY, or no GL 3.3), the tests skip.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "toolkit/shell/gl_renderer.h"

namespace veltrane::toolkit::shell::test {

// Looks only at whether DISPLAY is set and not empty; whether the display answers shows later, in
// SDL_Init.
inline bool display_available() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

class DisplayFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 512;

    void SetUp() override {
        if (!display_available()) GTEST_SKIP() << "no display";
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
        // The attributes must be set before the window is made, since SDL picks the window's pixel
        // format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) GTEST_SKIP() << "no window: " << SDL_GetError();
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
        std::cerr << "GL_RENDERER: " << GlRenderer::renderer_name() << "\n";
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        // The null pointer allocates the texture without filling it, so its first contents are
        // undefined until something is drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        std::string error;
        auto created = GlRenderer::create(error);
        ASSERT_TRUE(created) << error;
        renderer_.emplace(std::move(*created));
    }

    // Runs after a skip inside `SetUp` too, hence the tests for null. The renderer goes first,
    // while the context its GL calls need still exists.
    void TearDown() override {
        renderer_.reset();
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteTextures(1, &colour_);
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    std::optional<GlRenderer> renderer_;
};

}  // namespace veltrane::toolkit::shell::test
