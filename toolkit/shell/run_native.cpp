#include "toolkit/shell/run_native.h"

#include <SDL2/SDL.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/process/child_process.h"
#include "toolkit/paint/background.h"
#include "toolkit/paint/tessellator.h"
#include "toolkit/shell/gl_presenter.h"
#include "toolkit/shell/gl_renderer.h"
#include "toolkit/shell/open_url.h"
#include "toolkit/shell/png_image.h"
#include "toolkit/shell/renderer_choice.h"
#include "toolkit/shell/sdl_input.h"
#include "toolkit/shell/window_geometry.h"
#include "toolkit/shell/window_mover.h"

namespace veltrane::toolkit::shell {
namespace {

using Clock = std::chrono::steady_clock;

std::string sdl_error(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Owns SDL, the window and the GL context, torn down in reverse order on every path.
struct SdlSession {
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors{};

    ~SdlSession() {
        for (SDL_Cursor* c : cursors) {
            if (c) SDL_FreeCursor(c);
        }
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        if (started) SDL_Quit();
    }

    void set_cursor(CursorIcon icon) {
        const SDL_SystemCursor id = system_cursor(icon);
        if (!cursors[id]) cursors[id] = SDL_CreateSystemCursor(id);
        if (cursors[id]) SDL_SetCursor(cursors[id]);
    }
};

std::vector<Rect> monitor_bounds() {
    std::vector<Rect> monitors;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) {
            monitors.push_back(Rect::from_min_size({float(r.x), float(r.y)}, {float(r.w), float(r.h)}));
        }
    }
    return monitors;
}

void set_icon(SDL_Window* window, const std::vector<uint8_t>& png) {
    if (png.empty()) return;
    const auto image = decode_png(png);
    if (!image) return;  // an icon that cannot be decoded is no error
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image->bytes.data()), static_cast<int>(image->width), static_cast<int>(image->height), 32,
        static_cast<int>(image->width * 4), SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

WindowGeometry current_geometry(SDL_Window* window) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    return {{float(x), float(y)}, {float(w), float(h)}};
}

}  // namespace

void apply_window_commands(const std::vector<ViewportCommand>& commands, SDL_Window* window, WindowMover& mover,
                           LoopState& state) {
    bool cancelled = false;
    for (const ViewportCommand& command : commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                namespace vc = viewport_command;
                if constexpr (std::is_same_v<T, vc::Close>) {
                    state.quit = true;
                } else if constexpr (std::is_same_v<T, vc::CancelClose>) {
                    cancelled = true;
                } else if constexpr (std::is_same_v<T, vc::Minimize>) {
                    if (c.minimized) SDL_MinimizeWindow(window); else SDL_RestoreWindow(window);
                } else if constexpr (std::is_same_v<T, vc::Maximize>) {
                    if (c.maximized) SDL_MaximizeWindow(window); else SDL_RestoreWindow(window);
                } else if constexpr (std::is_same_v<T, vc::MinInnerSize>) {
                    SDL_SetWindowMinimumSize(window, int(c.size.x), int(c.size.y));
                } else if constexpr (std::is_same_v<T, vc::MaxInnerSize>) {
                    SDL_SetWindowMaximumSize(window, int(c.size.x), int(c.size.y));
                } else if constexpr (std::is_same_v<T, vc::InnerSize>) {
                    SDL_SetWindowSize(window, int(c.size.x), int(c.size.y));
                } else if constexpr (std::is_same_v<T, vc::OuterPosition>) {
                    SDL_SetWindowPosition(window, int(c.pos.x), int(c.pos.y));
                } else if constexpr (std::is_same_v<T, vc::BeginMove>) {
                    mover.begin_move();
                    state.pointer_handed_over = true;
                } else if constexpr (std::is_same_v<T, vc::BeginResize>) {
                    mover.begin_resize(c.direction);
                    state.pointer_handed_over = true;
                }
            },
            command);
    }
    if (state.close_pending && !cancelled) state.quit = true;
    state.close_pending = false;
}

std::optional<ShellError> run_native(const NativeOptions& options, const AppCreator& creator) {
    SdlSession sdl;
    // The X11 window class; SDL reads it when it makes the window.
    if (!options.app_id.empty()) SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.app_id.c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!options.app_name.empty()) SDL_SetHint(SDL_HINT_APP_NAME, options.app_name.c_str());
    // The window lives on X11 (its moves and resizes are X11 requests). Without an X display SDL would
    // otherwise fall back to a driver that draws where nobody sees, and the program would run unseen;
    // SDL_VIDEODRIVER still chooses another driver on purpose.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return ShellError{sdl_error("SDL cannot start")};
    sdl.started = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    ContextOptions context_options;
    context_options.memory_file = options.memory_file;
    context_options.zoom_factor = options.zoom_factor;
    context_options.autosave_interval = std::numeric_limits<double>::infinity();  // the loop saves
    ContextHandle ctx = Context::create(context_options);

    WindowGeometry geometry{{float(SDL_WINDOWPOS_CENTERED), float(SDL_WINDOWPOS_CENTERED)},
                            options.inner_size * ctx->zoom_factor()};
    if (options.memory_file) {
        if (const auto saved = load_window_geometry(ctx->memory())) {
            if (const auto fitted = fit_to_monitors(*saved, monitor_bounds())) geometry = *fitted;
        }
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.decorated ? 0u : static_cast<Uint32>(SDL_WINDOW_BORDERLESS));
    auto make_window = [&](Uint32 extra) {
        sdl.window = SDL_CreateWindow(options.title.c_str(), int(geometry.position.x), int(geometry.position.y),
                                      std::max(1, int(geometry.size.x)), std::max(1, int(geometry.size.y)),
                                      flags | extra);
        return sdl.window != nullptr;
    };
    std::string error;
    std::unique_ptr<FramePresenter> presenter;
    const RendererRequest request =
        options.cpu_presenter ? renderer_request(std::getenv("VELTRANE_RENDERER")) : RendererRequest::gl;
    std::optional<std::string> gl_name;
    std::string gl_error;
    if (request != RendererRequest::cpu) {
        if (!make_window(SDL_WINDOW_OPENGL)) return ShellError{sdl_error("The window cannot be created")};
        sdl.gl = SDL_GL_CreateContext(sdl.window);
        if (sdl.gl) {
            gl_name = GlRenderer::renderer_name();
        } else {
            gl_error = SDL_GetError();
            if (!options.cpu_presenter) return ShellError{sdl_error("The OpenGL context cannot be created")};
        }
    }
    const std::optional<std::string> cpu_reason = cpu_drawing_reason(request, gl_name, gl_error);
    if (cpu_reason) {
        // A window made for OpenGL cannot take the CPU's frames: it is made again without.
        if (sdl.gl) SDL_GL_DeleteContext(std::exchange(sdl.gl, nullptr));
        if (sdl.window) SDL_DestroyWindow(std::exchange(sdl.window, nullptr));
        if (!make_window(0)) return ShellError{sdl_error("The window cannot be created")};
        presenter = options.cpu_presenter(sdl.window, error);
        if (!presenter) return ShellError{"The CPU renderer cannot start: " + error};
        std::fprintf(stderr, "%s: drawing on the CPU (%s)\n", options.app_name.c_str(), cpu_reason->c_str());
    } else {
        if (!sdl.gl) return ShellError{"The OpenGL context cannot be created: " + gl_error};
        SDL_GL_SetSwapInterval(1);
        presenter = new_gl_presenter(sdl.window, error);
        if (!presenter) return ShellError{"The OpenGL renderer cannot start: " + error};
        if (options.cpu_presenter) {
            std::fprintf(stderr, "%s: drawing with OpenGL (%s)\n", options.app_name.c_str(), gl_name->c_str());
        }
    }
    set_icon(sdl.window, options.icon_png);

    const Uint32 wake_event = SDL_RegisterEvents(1);
    auto wake = [wake_event] {
        SDL_Event e{};
        e.type = wake_event;
        SDL_PushEvent(&e);
    };
    ctx->set_repaint_callback(wake);
    CreationContext creation{ctx, wake, x11_window_id(sdl.window)};
    std::unique_ptr<App> app = creator(creation, error);
    if (!app) {
        ctx->set_repaint_callback({});
        return ShellError{error.empty() ? "The application cannot start" : error};
    }

    X11WindowMover mover(sdl.window);
    SdlInputTranslator translator([] {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    });
    LoopState state;
    bool focused = true;
    bool text_input = false;
    int frame_index = 0;
    const auto start = Clock::now();
    translator.set_clock_origin(SDL_GetTicks());
    auto last_save = start;
    // When the next frame is due; none: only an event brings one.
    bool repaint_wanted = true;
    Clock::time_point repaint_at = start;
    std::optional<ShellError> result;
    std::vector<ClippedPrimitive> primitives;  // kept, so each frame reuses the buffers of the last
    RawInput input;  // gathered until the next frame
    Clock::time_point last_frame_at = start - std::chrono::hours(1);

    auto save_all = [&] {
        app->save(ctx->memory());
        if (options.memory_file) save_window_geometry(ctx->memory(), current_geometry(sdl.window));
        (void)ctx->save_memory();
    };

    while (!state.quit) {
        // Sleep until an event or the repaint deadline.
        SDL_Event event;
        bool have_event;
        if (!repaint_wanted) {
            have_event = SDL_WaitEvent(&event) != 0;
        } else {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(repaint_at - Clock::now()).count();
            have_event = wait > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(wait, 1000))) != 0
                                  : SDL_PollEvent(&event) != 0;
        }
        int zoom_scaled_w = 0, zoom_scaled_h = 0, drawable_w = 0, drawable_h = 0;
        SDL_GetWindowSize(sdl.window, &zoom_scaled_w, &zoom_scaled_h);
        presenter->drawable_size(drawable_w, drawable_h);
        const float native_ppp = zoom_scaled_w > 0 ? float(drawable_w) / float(zoom_scaled_w) : 1.0f;
        const float ppp = native_ppp * ctx->zoom_factor();
        translator.set_points_per_window_unit(native_ppp / ppp);

        translator.take_pending(input.events);
        bool frame_due = repaint_wanted && Clock::now() >= repaint_at;
        while (have_event) {
            frame_due = true;
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
                state.close_pending = true;
            }
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                presenter->window_exposed();
            }
            translator.translate(event, input.events);
            if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
            have_event = SDL_PollEvent(&event) != 0;
        }
        if (!frame_due) continue;
        // A presenter that does not wait for the display's refresh is held to its frame rate; the events
        // gathered so far go with the frame when it comes.
        if (const auto earliest = last_frame_at + presenter->frame_interval(); Clock::now() < earliest) {
            repaint_wanted = true;
            repaint_at = earliest;
            continue;
        }
        last_frame_at = Clock::now();

        const Uint32 window_flags = SDL_GetWindowFlags(sdl.window);
        input.time = std::chrono::duration<double>(Clock::now() - start).count();
        input.screen_rect = {{0, 0}, {float(drawable_w) / ppp, float(drawable_h) / ppp}};
        input.modifiers = modifiers_from_sdl(SDL_GetModState());
        ViewportInfo& viewport = input.viewport;
        viewport.native_pixels_per_point = native_ppp;
        const WindowGeometry g = current_geometry(sdl.window);
        viewport.inner_rect = Rect::from_min_size(g.position, g.size);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(sdl.window)), &mode) == 0) {
            viewport.monitor_size = Vec2{float(mode.w), float(mode.h)};
        }
        viewport.maximized = (window_flags & SDL_WINDOW_MAXIMIZED) != 0;
        viewport.minimized = (window_flags & SDL_WINDOW_MINIMIZED) != 0;
        viewport.focused = focused;
        viewport.close_requested = state.close_pending;

        FrameOutput frame = ctx->run_frame(input, [&](Context& c) {
            app->frame_logic(c);
            app->frame_ui(c);
        });
        input = RawInput{};

        // Platform output.
        const PlatformOutput& platform = frame.platform;
        sdl.set_cursor(platform.cursor);
        if (!platform.copied_text.empty()) SDL_SetClipboardText(platform.copied_text.c_str());
        for (const OpenUrl& link : platform.open_urls) open_url(link.url);
        reap_detached_children();
        if (platform.ime) {
            const float scale = ppp / native_ppp;
            SDL_Rect r{int(platform.ime->cursor_rect.min.x * scale), int(platform.ime->cursor_rect.min.y * scale),
                       int(platform.ime->cursor_rect.width() * scale), int(platform.ime->cursor_rect.height() * scale)};
            if (!text_input) SDL_StartTextInput();
            SDL_SetTextInputRect(&r);
            text_input = true;
        } else if (text_input) {
            SDL_StopTextInput();
            text_input = false;
        }
        apply_window_commands(platform.commands, sdl.window, mover, state);
        if (std::exchange(state.pointer_handed_over, false)) translator.pointer_taken_by_window_manager();

        // Draw.
        const Color32 clear = app->clear_colour(*ctx->style());
        if (presenter->keeps_last_frame()) {
            const float ppp_drawn = frame.pixels_per_point;
            const Vec2 size{float(drawable_w) / ppp_drawn, float(drawable_h) / ppp_drawn};
            frame.shapes.insert(frame.shapes.begin(), opaque_background(size, clear));
        }
        primitives = tessellate_layers(frame.shapes, frame.pixels_per_point, std::move(primitives));
        presenter->draw(uint32_t(drawable_w), uint32_t(drawable_h), frame.pixels_per_point, clear, primitives,
                        frame.textures_delta);
        ++frame_index;
        const bool screenshot_due =
            frame_index >= options.screenshot_last_frame ||
            std::chrono::duration<double>(Clock::now() - start).count() >= options.screenshot_timeout ||
            (frame_index > 1 && app->settled() && frame.repaint_delay == kNoRepaint);
        if (options.screenshot && screenshot_due) {
            std::vector<Color32> pixels = presenter->read_pixels(uint32_t(drawable_w), uint32_t(drawable_h));
            for (Color32& p : pixels) p.a = 255;  // the window shows opaque
            if (!write_png(*options.screenshot, uint32_t(drawable_w), uint32_t(drawable_h), pixels)) {
                result = ShellError{"The screenshot cannot be written to " + *options.screenshot};
            }
            state.quit = true;
        }
        presenter->show();
        release_shared_meshes(primitives);  // drawn: their owners may edit them in place again

        const auto now = Clock::now();
        repaint_wanted = frame.repaint_delay != kNoRepaint || options.screenshot;  // a screenshot needs frames
        repaint_at = frame.repaint_delay != kNoRepaint && !options.screenshot ? now + frame.repaint_delay : now;
        if (std::chrono::duration<double>(now - last_save).count() >= app->auto_save_interval()) {
            save_all();
            last_save = now;
        }
    }

    app->on_exit();
    save_all();
    ctx->set_repaint_callback({});
    app.reset();
    return result;
}

}  // namespace veltrane::toolkit::shell
