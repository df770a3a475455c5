/*
 * Uploads textures and meshes to OpenGL and draws a frame as scissored, blended triangles. create
 * builds one shader program and one vertex array with two buffers, which paint refills for each
 * mesh it draws. Two maps tie texture ids, managed and user ones apart, to GL names; apply fills
 * them from a delta's updates and paint empties them by its frees. The object owns all these names
 * until it is destroyed or moved from, so the context used in create must be current for the later
 * calls and the destructor too.
 */
#include "toolkit/shell/gl_renderer.h"

// Makes glext.h declare the newer GL functions as prototypes, so it must stand before the GL
// includes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace veltrane::toolkit::shell {
namespace {

// Maps points to clip space and flips y, since points count downwards: with a screen of 800 × 600,
// (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). The locations must match the attribute
// numbers set in create.
constexpr const char* kVertexShader = R"(#version 330 core
uniform vec2 screen_size;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    gl_Position = vec4(2.0 * position.x / screen_size.x - 1.0, 1.0 - 2.0 * position.y / screen_size.y, 0.0, 1.0);
    v_uv = uv;
    v_colour = colour;
}
)";

// Texels and vertex colours are both premultiplied; their product is too.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D sampler;
in vec2 v_uv;
in vec4 v_colour;
out vec4 frag_colour;
void main() {
    frag_colour = v_colour * texture(sampler, v_uv);
}
)";

// Returns 0 on failure, with the driver's log, cut to 1023 characters, in the error. The caller
// must delete a shader it gets.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

GLint filter(TextureFilter f) { return f == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR; }

// GL folds two choices into one value, the filter within a level and the one between levels:
// linear minification with MipmapMode::Nearest gives GL_LINEAR_MIPMAP_NEAREST.
GLint min_filter(const TextureOptions& o) {
    const bool linear = o.minification == TextureFilter::Linear;
    switch (o.mipmap) {
        case MipmapMode::None: return linear ? GL_LINEAR : GL_NEAREST;
        case MipmapMode::Nearest: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case MipmapMode::Linear: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    return GL_LINEAR;
}

GLint wrap(TextureWrap w) {
    switch (w) {
        case TextureWrap::ClampToEdge: return GL_CLAMP_TO_EDGE;
        case TextureWrap::Repeat: return GL_REPEAT;
        case TextureWrap::MirroredRepeat: return GL_MIRRORED_REPEAT;
    }
    return GL_CLAMP_TO_EDGE;
}

}  // namespace

std::optional<GlRenderer> GlRenderer::create(std::string& error) {
    GlRenderer r;
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return std::nullopt;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        // The renderer object does not hold the shaders, so its destructor would not delete this
        // one.
        glDeleteShader(vs);
        return std::nullopt;
    }
    r.program_ = glCreateProgram();
    glAttachShader(r.program_, vs);
    glAttachShader(r.program_, fs);
    glLinkProgram(r.program_);
    // An attached shader is only marked here; GL deletes it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(r.program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = "shader program does not link";
        return std::nullopt;  // the destructor deletes the program
    }
    r.screen_size_location_ = glGetUniformLocation(r.program_, "screen_size");
    glGenVertexArrays(1, &r.vao_);
    glGenBuffers(1, &r.vbo_);
    glGenBuffers(1, &r.ebo_);
    glBindVertexArray(r.vao_);
    // Must be bound before the glVertexAttribPointer calls, as each attribute remembers the array
    // buffer bound at that moment. The element buffer's binding is kept by the vertex array
    // itself.
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes to 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    if (glGetError() != GL_NO_ERROR) {
        error = "vertex buffers cannot be made";
        return std::nullopt;
    }
    return r;
}

// Leaves zeros and empty maps behind, so the moved-from object's destructor deletes nothing that
// now belongs to this one.
GlRenderer::GlRenderer(GlRenderer&& o) noexcept
    : program_(std::exchange(o.program_, 0)),
      vao_(std::exchange(o.vao_, 0)),
      vbo_(std::exchange(o.vbo_, 0)),
      ebo_(std::exchange(o.ebo_, 0)),
      screen_size_location_(o.screen_size_location_),
      managed_(std::move(o.managed_)),
      user_(std::move(o.user_)) {
    o.managed_.clear();
    o.user_.clear();
}

GlRenderer::~GlRenderer() {
    for (auto* map : {&managed_, &user_}) {
        for (auto& [id, name] : *map) glDeleteTextures(1, &name);
    }
    // Zero marks a name that was never made or has moved to another object.
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// An update without a position makes the texture or replaces its storage under the same GL name;
// one with a position overwrites a rectangle of it.
void GlRenderer::apply(const TextureUpdate& update) {
    auto& map = update.id.kind == TextureKind::Managed ? managed_ : user_;
    const ColorImage& image = update.image;
    // GL reads width × height pixels from the bare pointer, so a vector of another size is turned
    // away first.
    if (image.width == 0 || image.height == 0 || image.pixels.size() != image.width * image.height) return;
    // Four-byte pixels leave no padding at alignment 4, and row length 0 means rows as long as the
    // image is wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    auto it = map.find(update.id.value);
    const auto w = static_cast<GLsizei>(image.width), h = static_cast<GLsizei>(image.height);
    if (update.position) {
        if (it == map.end()) return;  // a partial update before the whole image is dropped
        glBindTexture(GL_TEXTURE_2D, it->second);
        glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>((*update.position)[0]),
                        static_cast<GLint>((*update.position)[1]), w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    } else {
        if (it == map.end()) {
            GLuint name = 0;
            glGenTextures(1, &name);
            it = map.emplace(update.id.value, name).first;
        }
        glBindTexture(GL_TEXTURE_2D, it->second);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    }
    const TextureOptions& o = update.options;
    // GL's default minification filter expects mipmaps; without these settings a texture that has
    // only level 0 would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter(o.magnification));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter(o));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(o.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(o.wrap));
    // Needed after partial updates too, as the upload wrote level 0 only.
    if (o.mipmap != MipmapMode::None) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlRenderer::paint(uint32_t width, uint32_t height, float ppp, Color32 clear,
                       const std::vector<ClippedPrimitive>& primitives, const TexturesDelta& delta) {
    // Comes first so that the primitives can use textures that arrive with this very frame.
    for (const TextureUpdate& update : delta.set) apply(update);

    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // glClear obeys the scissor, and a clip left on would keep part of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The source already carries its alpha, so it is added unscaled: 128 with alpha 128 over 200
    // gives 128 + 200 × 127 / 255, about 228.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    // The size goes in as points, the unit of the vertices: 1600 pixels at a factor of 2 give 800.
    glUniform2f(screen_size_location_, width / ppp, height / ppp);
    // The sampler uniform is never set and keeps its initial value 0, which means this unit.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

    for (const ClippedPrimitive& p : primitives) {
        const Mesh& mesh = p.drawn_mesh();
        const auto& map = mesh.texture_id.kind == TextureKind::Managed ? managed_ : user_;
        const auto texture = map.find(mesh.texture_id.value);
        // Without an uploaded texture the mesh is left out, and the rest of the frame still draws.
        if (texture == map.end() || mesh.indices.empty()) continue;
        // The clip in whole pixels, inside the framebuffer; GL counts rows from the bottom.
        const float x0 = std::clamp(std::round(p.clip_rect.min.x * ppp), 0.0f, static_cast<float>(width));
        const float y0 = std::clamp(std::round(p.clip_rect.min.y * ppp), 0.0f, static_cast<float>(height));
        // The lower bound x0 turns an inverted clip into one of zero width. At a factor of 1.5,
        // edges at 10.2 and 20.6 round to 15 and 31, a scissor 16 pixels wide.
        const float x1 = std::clamp(std::round(p.clip_rect.max.x * ppp), x0, static_cast<float>(width));
        const float y1 = std::clamp(std::round(p.clip_rect.max.y * ppp), y0, static_cast<float>(height));
        // Negated so that a NaN edge is skipped too, as no comparison with NaN holds.
        if (!(x1 > x0) || !(y1 > y0)) continue;
        // In a framebuffer 600 high, a clip from y 100 to 250 starts at 350 from the bottom and is
        // 150 high.
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1), static_cast<GLsizei>(x1 - x0),
                  static_cast<GLsizei>(y1 - y0));
        glBindTexture(GL_TEXTURE_2D, texture->second);
        // Gives the buffer new storage, so draws still queued keep the data they were issued with.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STREAM_DRAW);
        // The null pointer is an offset of zero into the bound element buffer; the count is of
        // indices, three to a triangle.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);

    // Runs after the draws because this frame's primitives may still use these textures; an
    // unknown id is passed over.
    for (const TextureId& id : delta.free) {
        auto& map = id.kind == TextureKind::Managed ? managed_ : user_;
        if (auto it = map.find(id.value); it != map.end()) {
            glDeleteTextures(1, &it->second);
            map.erase(it);
        }
    }
}

// Unlike paint, it also uploads meshes whose texture is unknown or whose clip is empty.
void GlRenderer::upload_only(const std::vector<ClippedPrimitive>& primitives) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    for (const ClippedPrimitive& p : primitives) {
        const Mesh& mesh = p.drawn_mesh();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STREAM_DRAW);
    }
    glBindVertexArray(0);
    // Blocks until GL has completed the uploads.
    glFinish();
}

// Reads the current framebuffer, so it must run before the swap, which leaves the back buffer's
// contents undefined.
std::vector<Color32> GlRenderer::read_pixels(uint32_t width, uint32_t height) {
    std::vector<Color32> bottom_up(static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 bottom_up.data());
    std::vector<Color32> top_down(bottom_up.size());
    // GL delivers the bottom row first: at a height of 3, row 0 of the result is copied from row
    // 2.
    for (uint32_t row = 0; row < height; ++row) {
        std::copy_n(bottom_up.begin() + static_cast<ptrdiff_t>((height - 1 - row) * size_t{width}), width,
                    top_down.begin() + static_cast<ptrdiff_t>(row * size_t{width}));
    }
    return top_down;
}

std::string GlRenderer::renderer_name() {
    const auto* name = glGetString(GL_RENDERER);
    // glGetString returns null on an error, and a std::string must not be built from null.
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace veltrane::toolkit::shell
