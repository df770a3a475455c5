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
#include "toolkit/shell/analysis_pacing.h"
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

// Sets the hints and attributes SDL reads when it starts and makes the window, then starts it.
std::optional<ShellError> start_sdl(const NativeOptions& options) {
    // The X11 window class; SDL reads it when it makes the window.
    if (!options.app_id.empty()) SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.app_id.c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (!options.app_name.empty()) SDL_SetHint(SDL_HINT_APP_NAME, options.app_name.c_str());
    // The window lives on X11 (its moves and resizes are X11 requests). Without an X display SDL would
    // otherwise fall back to a driver that draws where nobody sees, and the program would run unseen;
    // SDL_VIDEODRIVER still chooses another driver on purpose.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return ShellError{sdl_error("SDL cannot start")};

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    return std::nullopt;
}

// Where the window opens: where it was left when that still fits a monitor, else centred at its first size.
WindowGeometry first_geometry(const NativeOptions& options, Context& ctx) {
    WindowGeometry geometry{{float(SDL_WINDOWPOS_CENTERED), float(SDL_WINDOWPOS_CENTERED)},
                            options.inner_size * ctx.zoom_factor()};
    if (options.memory_file) {
        if (const auto saved = load_window_geometry(ctx.memory())) {
            if (const auto fitted = fit_to_monitors(*saved, monitor_bounds())) geometry = *fitted;
        }
    }
    return geometry;
}

bool create_window(SdlSession& sdl, const NativeOptions& options, const WindowGeometry& geometry, Uint32 extra) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.decorated ? 0u : static_cast<Uint32>(SDL_WINDOW_BORDERLESS));
    sdl.window = SDL_CreateWindow(options.title.c_str(), int(geometry.position.x), int(geometry.position.y),
                                  std::max(1, int(geometry.size.x)), std::max(1, int(geometry.size.y)),
                                  flags | extra);
    return sdl.window != nullptr;
}

std::optional<ShellError> open_cpu_presenter(SdlSession& sdl, const NativeOptions& options,
                                             const WindowGeometry& geometry, const std::string& reason,
                                             std::unique_ptr<FramePresenter>& presenter) {
    // A window made for OpenGL cannot take the CPU's frames: it is made again without. The OpenGL driver keeps
    // what it started for the probe's context (a software one its rasteriser's and shader cache's threads) for
    // as long as the display connection it was opened on, so video starts again on a connection of its own.
    if (sdl.window) {
        if (sdl.gl) SDL_GL_DeleteContext(std::exchange(sdl.gl, nullptr));
        SDL_DestroyWindow(std::exchange(sdl.window, nullptr));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return ShellError{sdl_error("SDL cannot start")};
    }
    if (!create_window(sdl, options, geometry, 0)) return ShellError{sdl_error("The window cannot be created")};
    std::string error;
    presenter = options.cpu_presenter(sdl.window, error);
    if (!presenter) return ShellError{"The CPU renderer cannot start: " + error};
    std::fprintf(stderr, "%s: drawing on the CPU (%s)\n", options.app_name.c_str(), reason.c_str());
    return std::nullopt;
}

std::optional<ShellError> open_gl_presenter(SdlSession& sdl, const NativeOptions& options,
                                            const std::string& gl_name, std::unique_ptr<FramePresenter>& presenter) {
    SDL_GL_SetSwapInterval(1);
    std::string error;
    presenter = new_gl_presenter(sdl.window, error);
    if (!presenter) return ShellError{"The OpenGL renderer cannot start: " + error};
    if (options.cpu_presenter) {
        std::fprintf(stderr, "%s: drawing with OpenGL (%s)\n", options.app_name.c_str(), gl_name.c_str());
    }
    return std::nullopt;
}

// Makes the window and the presenter that shows its frames: OpenGL where it is there and fit to draw with,
// else the CPU when the options offer it.
std::optional<ShellError> open_window(SdlSession& sdl, const NativeOptions& options, const WindowGeometry& geometry,
                                      std::unique_ptr<FramePresenter>& presenter) {
    const RendererRequest request =
        options.cpu_presenter ? renderer_request(std::getenv("VELTRANE_RENDERER")) : RendererRequest::gl;
    std::optional<std::string> gl_name;
    std::string gl_error;
    if (request != RendererRequest::cpu) {
        if (!create_window(sdl, options, geometry, SDL_WINDOW_OPENGL)) {
            return ShellError{sdl_error("The window cannot be created")};
        }
        sdl.gl = SDL_GL_CreateContext(sdl.window);
        if (sdl.gl) {
            gl_name = GlRenderer::renderer_name();
        } else {
            gl_error = SDL_GetError();
            if (!options.cpu_presenter) return ShellError{sdl_error("The OpenGL context cannot be created")};
        }
    }
    if (const auto cpu_reason = cpu_drawing_reason(request, gl_name, gl_error)) {
        return open_cpu_presenter(sdl, options, geometry, *cpu_reason, presenter);
    }
    if (!sdl.gl) return ShellError{"The OpenGL context cannot be created: " + gl_error};
    return open_gl_presenter(sdl, options, *gl_name, presenter);
}

// How the window's points map to its pixels this frame.
struct WindowScale {
    int drawable_w = 0;
    int drawable_h = 0;
    float native_ppp = 1.0f;  // the display's pixels per point
    float ppp = 1.0f;         // with the zoom
};

// The loop that runs frames until the app or the window ends it, and saves persisted memory as it goes.
class EventLoop {
public:
    EventLoop(const NativeOptions& options, SdlSession& sdl, FramePresenter& presenter, Context& ctx, App& app,
              Uint32 analysis_event)
        : options_(options),
          analysis_event_(analysis_event),
          sdl_(sdl),
          presenter_(presenter),
          ctx_(ctx),
          app_(app),
          mover_(sdl.window),
          translator_(clipboard_text) {}

    std::optional<ShellError> run() {
        translator_.set_clock_origin(SDL_GetTicks());
        while (!state_.quit) {
            SDL_Event event;
            const bool have_event = wait_for_event(event);
            const WindowScale scale = measure_scale();
            translator_.set_points_per_window_unit(scale.native_ppp / scale.ppp);
            translator_.take_pending(input_.events);
            const bool repaint_due = repaint_wanted_ && Clock::now() >= repaint_at_;
            const bool news = have_event && gather_events(event);
            const bool analysis_due = analysis_waiting_ && Clock::now() >= analysis_due_at();
            if (!repaint_due && !news && !analysis_due) continue;
            // A presenter that does not wait for the display's refresh is held to its frame rate; the events
            // gathered so far go with the frame when it comes.
            if (const auto earliest = last_frame_at_ + presenter_.frame_interval(); Clock::now() < earliest) {
                repaint_wanted_ = true;
                repaint_at_ = earliest;
                continue;
            }
            last_frame_at_ = Clock::now();
            analysis_waiting_ = false;  // the frame shows it
            run_frame(scale);
        }
        app_.on_exit();
        save_all();
        return result_;
    }

private:
    static std::string clipboard_text() {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }

    Clock::time_point analysis_due_at() const { return analysis_frame_due(last_frame_at_, last_frame_cost_); }

    // Sleeps until an event, the repaint deadline or the time new analysis is shown; true with an event.
    bool wait_for_event(SDL_Event& event) {
        if (!repaint_wanted_ && !analysis_waiting_) return SDL_WaitEvent(&event) != 0;
        Clock::time_point until = analysis_waiting_ ? analysis_due_at() : repaint_at_;
        if (repaint_wanted_) until = std::min(until, repaint_at_);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        return wait > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(wait, 1000))) != 0
                        : SDL_PollEvent(&event) != 0;
    }

    WindowScale measure_scale() const {
        WindowScale scale;
        int zoom_scaled_w = 0, zoom_scaled_h = 0;
        SDL_GetWindowSize(sdl_.window, &zoom_scaled_w, &zoom_scaled_h);
        presenter_.drawable_size(scale.drawable_w, scale.drawable_h);
        scale.native_ppp = zoom_scaled_w > 0 ? float(scale.drawable_w) / float(zoom_scaled_w) : 1.0f;
        scale.ppp = scale.native_ppp * ctx_.zoom_factor();
        return scale;
    }

    // Takes `event` and every one queued behind it into the next frame's input; true when one of them is
    // more than new analysis to show.
    bool gather_events(SDL_Event& event) {
        bool news = false;
        do {
            if (event.type == analysis_event_) {
                analysis_waiting_ = true;
                continue;
            }
            news = true;
            const bool window_event = event.type == SDL_WINDOWEVENT;
            if (event.type == SDL_QUIT || (window_event && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
                state_.close_pending = true;
            }
            if (window_event && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            if (window_event && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
            if (window_event && event.window.event == SDL_WINDOWEVENT_EXPOSED) presenter_.window_exposed();
            translator_.translate(event, input_.events);
            if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
        } while (SDL_PollEvent(&event) != 0);
        return news;
    }

    void run_frame(const WindowScale& scale) {
        describe_window(scale);
        FrameOutput frame = ctx_.run_frame(input_, [&](Context& c) {
            app_.frame_logic(c);
            app_.frame_ui(c);
        });
        input_ = RawInput{};
        carry_out(frame.platform, scale);
        draw(frame, scale);

        const auto now = Clock::now();
        repaint_wanted_ = frame.repaint_delay != kNoRepaint || options_.screenshot;  // a screenshot needs frames
        repaint_at_ = frame.repaint_delay != kNoRepaint && !options_.screenshot ? now + frame.repaint_delay : now;
        if (std::chrono::duration<double>(now - last_save_).count() >= app_.auto_save_interval()) {
            save_all();
            last_save_ = now;
        }
    }

    // The frame's time, screen and window facts.
    void describe_window(const WindowScale& scale) {
        const Uint32 window_flags = SDL_GetWindowFlags(sdl_.window);
        input_.time = std::chrono::duration<double>(Clock::now() - start_).count();
        input_.screen_rect = {{0, 0}, {float(scale.drawable_w) / scale.ppp, float(scale.drawable_h) / scale.ppp}};
        input_.modifiers = modifiers_from_sdl(SDL_GetModState());
        ViewportInfo& viewport = input_.viewport;
        viewport.native_pixels_per_point = scale.native_ppp;
        const WindowGeometry g = current_geometry(sdl_.window);
        viewport.inner_rect = Rect::from_min_size(g.position, g.size);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(sdl_.window)), &mode) == 0) {
            viewport.monitor_size = Vec2{float(mode.w), float(mode.h)};
        }
        viewport.maximized = (window_flags & SDL_WINDOW_MAXIMIZED) != 0;
        viewport.minimized = (window_flags & SDL_WINDOW_MINIMIZED) != 0;
        viewport.focused = focused_;
        viewport.close_requested = state_.close_pending;
    }

    // The frame's platform output: cursor, clipboard, links, text input and window commands.
    void carry_out(const PlatformOutput& platform, const WindowScale& scale) {
        sdl_.set_cursor(platform.cursor);
        if (!platform.copied_text.empty()) SDL_SetClipboardText(platform.copied_text.c_str());
        for (const OpenUrl& link : platform.open_urls) open_url(link.url);
        reap_detached_children();
        follow_text_input(platform.ime, scale);
        apply_window_commands(platform.commands, sdl_.window, mover_, state_);
        if (std::exchange(state_.pointer_handed_over, false)) translator_.pointer_taken_by_window_manager();
    }

    // Starts or stops SDL's text input with the focused text field, and tells it where the cursor is.
    void follow_text_input(const std::optional<ImeArea>& ime, const WindowScale& scale) {
        if (ime) {
            const float factor = scale.ppp / scale.native_ppp;
            SDL_Rect r{int(ime->cursor_rect.min.x * factor), int(ime->cursor_rect.min.y * factor),
                       int(ime->cursor_rect.width() * factor), int(ime->cursor_rect.height() * factor)};
            if (!text_input_) SDL_StartTextInput();
            SDL_SetTextInputRect(&r);
            text_input_ = true;
        } else if (text_input_) {
            SDL_StopTextInput();
            text_input_ = false;
        }
    }

    void draw(FrameOutput& frame, const WindowScale& scale) {
        const Color32 clear = app_.clear_colour(*ctx_.style());
        if (presenter_.keeps_last_frame()) {
            const float ppp_drawn = frame.pixels_per_point;
            const Vec2 size{float(scale.drawable_w) / ppp_drawn, float(scale.drawable_h) / ppp_drawn};
            frame.shapes.insert(frame.shapes.begin(), opaque_background(size, clear));
        }
        primitives_ = tessellate_layers(frame.shapes, frame.pixels_per_point, std::move(primitives_));
        presenter_.draw(uint32_t(scale.drawable_w), uint32_t(scale.drawable_h), frame.pixels_per_point, clear,
                        primitives_, frame.textures_delta);
        ++frame_index_;
        if (options_.screenshot && screenshot_due(frame)) {
            write_screenshot(*options_.screenshot, scale);
            state_.quit = true;
        }
        // A swap that waits for the display's refresh is pacing, not work: no part of the frame's cost.
        const bool paced = presenter_.show_waits_for_display();
        if (paced) last_frame_cost_ = Clock::now() - last_frame_at_;
        presenter_.show();
        if (!paced) last_frame_cost_ = Clock::now() - last_frame_at_;
        release_shared_meshes(primitives_);  // drawn: their owners may edit them in place again
    }

    bool screenshot_due(const FrameOutput& frame) const {
        return frame_index_ >= options_.screenshot_last_frame ||
               std::chrono::duration<double>(Clock::now() - start_).count() >= options_.screenshot_timeout ||
               (frame_index_ > 1 && app_.settled() && frame.repaint_delay == kNoRepaint);
    }

    void write_screenshot(const std::string& path, const WindowScale& scale) {
        std::vector<Color32> pixels = presenter_.read_pixels(uint32_t(scale.drawable_w), uint32_t(scale.drawable_h));
        for (Color32& p : pixels) p.a = 255;  // the window shows opaque
        if (!write_png(path, uint32_t(scale.drawable_w), uint32_t(scale.drawable_h), pixels)) {
            result_ = ShellError{"The screenshot cannot be written to " + path};
        }
    }

    void save_all() {
        app_.save(ctx_.memory());
        if (options_.memory_file) save_window_geometry(ctx_.memory(), current_geometry(sdl_.window));
        (void)ctx_.save_memory();
    }

    const NativeOptions& options_;
    const Uint32 analysis_event_;  // the event an analysis wake posts
    SdlSession& sdl_;
    FramePresenter& presenter_;
    Context& ctx_;
    App& app_;
    X11WindowMover mover_;
    SdlInputTranslator translator_;
    LoopState state_;
    bool focused_ = true;
    bool text_input_ = false;
    int frame_index_ = 0;
    const Clock::time_point start_ = Clock::now();
    Clock::time_point last_save_ = start_;
    // When the next frame is due; none: only an event brings one.
    bool repaint_wanted_ = true;
    Clock::time_point repaint_at_ = start_;
    Clock::time_point last_frame_at_ = start_ - std::chrono::hours(1);
    Clock::duration last_frame_cost_{};  // wall time from the frame's start until it is drawn and shown
    bool analysis_waiting_ = false;       // an analysis wake came since the last frame
    std::vector<ClippedPrimitive> primitives_;  // kept, so each frame reuses the buffers of the last
    RawInput input_;                            // gathered until the next frame
    std::optional<ShellError> result_;
};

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
    if (auto failure = start_sdl(options)) return failure;
    sdl.started = true;

    ContextOptions context_options;
    context_options.memory_file = options.memory_file;
    context_options.zoom_factor = options.zoom_factor;
    context_options.autosave_interval = std::numeric_limits<double>::infinity();  // the loop saves
    ContextHandle ctx = Context::create(context_options);

    std::unique_ptr<FramePresenter> presenter;
    if (auto failure = open_window(sdl, options, first_geometry(options, *ctx), presenter)) return failure;
    set_icon(sdl.window, options.icon_png);

    const Uint32 wake_event = SDL_RegisterEvents(2);
    const Uint32 analysis_event = wake_event + 1;
    auto poster = [](Uint32 type) {
        return [type] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        };
    };
    ctx->set_repaint_callback(poster(wake_event));
    CreationContext creation{ctx, poster(wake_event), poster(analysis_event), x11_window_id(sdl.window)};
    std::string error;
    std::unique_ptr<App> app = creator(creation, error);
    if (!app) {
        ctx->set_repaint_callback({});
        return ShellError{error.empty() ? "The application cannot start" : error};
    }

    std::optional<ShellError> result = EventLoop(options, sdl, *presenter, *ctx, *app, analysis_event).run();
    ctx->set_repaint_callback({});
    app.reset();
    return result;
}

}  // namespace veltrane::toolkit::shell
