#pragma once
// The toolkit context: the state of one UI (a window, or one plug-in editor) across frames. A process
// may hold several contexts, each run on its own thread; nothing is shared between them. Contexts are
// held through reference-counted handles. Everything but repaint requests must be called on the thread
// that runs the context's frames (the creating thread until the first frame); other threads fail an
// always-on check.
//
// A frame runs the caller's body in one pass, or two when the body asks to discard the first: the
// extra pass sees the same time, screen, modifiers, held keys and buttons and pointer position but no
// events (the discarded pass received them), keeps the memory the discarded pass wrote, drops its
// accessibility records and merges its platform output. At most one extra pass runs per frame.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/io_error.h"
#include "toolkit/ui/access_records.h"
#include "toolkit/repaint_signal.h"
#include "toolkit/input/input_state.h"
#include "toolkit/input/raw_input.h"
#include "toolkit/memory/memory.h"
#include "toolkit/paint/layers.h"
#include "toolkit/paint/painter.h"
#include "toolkit/textures/texture_manager.h"
#include "toolkit/style/style.h"
#include "toolkit/text/fonts.h"
#include "toolkit/viewport/platform_output.h"

namespace veltrane::toolkit {

class Context;
using ContextHandle = std::shared_ptr<Context>;

inline constexpr float kMinZoomFactor = 0.5f;
inline constexpr float kMaxZoomFactor = 4.0f;

struct ContextOptions {
    float zoom_factor = 1.0f;  // replaced by the saved zoom when persisted memory holds one
    uint32_t max_passes = 2;   // 1 or 2: whether a frame may run an extra pass
    // The memory file; none keeps persisted memory for this run only.
    std::optional<std::string> memory_file;
    double autosave_interval = 30.0;  // seconds of input time between saves of changed memory
};

enum class ThemePreference : uint8_t { Dark, Light, System };

struct DiscardRequest {
    std::string reason;
    uint32_t pass_index = 0;
    bool honoured = false;  // false when the frame had no pass left to run
    friend bool operator==(const DiscardRequest&, const DiscardRequest&) = default;
};

struct FrameOutput {
    PlatformOutput platform;
    RepaintDelay repaint_delay = kNoRepaint;
    AccessRecords access;  // of the last pass
    float pixels_per_point = 1.0f;
    uint32_t passes = 0;
    std::vector<DiscardRequest> discards;
    std::vector<LayerShapes> shapes;  // of the last pass, per layer in drawing order
    TexturesDelta textures_delta;
};

// How loading the memory file went at creation.
enum class MemoryFileState : uint8_t { None, Missing, Loaded, SetAside, NotSaved };

class Context {
public:
    static ContextHandle create(ContextOptions options = {});
    ~Context();  // saves changed persisted memory
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Runs one frame: `body(Context&)` once, or twice when the first pass is discarded.
    template <typename Body>
    FrameOutput run_frame(const RawInput& input, Body&& body) {
        begin_frame(input);
        try {
            do {
                body(*this);
            } while (end_pass());
        } catch (...) {
            abandon_frame();
            throw;
        }
        return end_frame();
    }

    // Memory keyed by (id, type), temporary and persisted.
    Memory& memory();

    // Input of the current pass.
    InputState& input();
    const ViewportInfo& viewport();

    // Passes and frames.
    void request_discard(std::string reason);
    bool will_discard();
    uint32_t pass_index();          // within the frame, first pass 0
    uint64_t cumulative_pass_number();  // every pass of every frame, first pass 0
    uint64_t frame_number();        // first frame 0
    uint32_t completed_passes();    // passes of this frame already run
    uint32_t max_passes();

    // Repaint requests, from any thread.
    void request_repaint();
    void request_repaint_after(RepaintDelay delay);
    // Set by the context's owner: called on every immediate request, on the requesting thread.
    void set_repaint_callback(std::function<void()> callback);
    // For a shell's event loop: waits for an immediate request (see RepaintSignal).
    bool wait_for_repaint_request(std::chrono::nanoseconds timeout);

    // Scale.
    float zoom_factor();
    void set_zoom_factor(float zoom);  // not finite: ignored; clamped to [0.5, 4]; saved
    float pixels_per_point();          // native pixels per point × zoom

    // Styles: the dark and the light style, and which one is in force.
    Theme theme();
    StyleHandle style();                     // of the theme in force
    void set_style(StyleHandle style);       // replaces the style of the theme in force
    StyleHandle style_of(Theme theme);
    void set_style_of(Theme theme, StyleHandle style);
    ThemePreference theme_preference();
    void set_theme_preference(ThemePreference preference);

    // Painting. A painter of a layer clips to the screen (in the layer's coordinates); shapes of a discarded pass are dropped.
    Painter layer_painter(const LayerId& layer);
    // Draws the layer above the others of its order, from now on.
    void move_layer_to_top(const LayerId& layer);
    // The layer's place in the drawing order within its order (0 is drawn first).
    size_t layer_rank(const LayerId& layer);
    // The mapping of the layer's coordinates to the screen, from now on (none: the identity). The frame's
    // shapes and clip rectangles of the layer are mapped when the frame ends; its painters clip to the
    // screen as the layer sees it. Scaling must be finite and above zero, the translation finite.
    void set_layer_transform(const LayerId& layer, std::optional<LayerTransform> transform);
    std::optional<LayerTransform> layer_transform(const LayerId& layer);
    TextureManager& textures();
    // Text: the context's fonts (the toolkit's defaults until replaced), laid-out text and the glyph atlas.
    Fonts& fonts();
    void set_fonts(FontDefinitions definitions);

    // Output of the current pass.
    PlatformOutput& output();
    void send_viewport_command(ViewportCommand command);
    void describe(AccessNode node);
    // The node a widget described in this pass (the latest), for a wrapper to refine; null when none.
    AccessNode* described(WidgetId id);
    void report(AccessEvent event);

    // Persisted memory on disk.
    MemoryFileState memory_file_state();
    // Saves now when persisted memory changed since the last save; the error of a failed save.
    std::optional<IoError> save_memory();

private:
    explicit Context(ContextOptions options);
    void check_thread() const;
    void begin_frame(const RawInput& input);
    bool end_pass();  // true when another pass must run
    FrameOutput end_frame();
    void abandon_frame() noexcept;  // a body that threw leaves the context ready for the next frame
    void apply_zoom_shortcuts();
    void restore_memory_file();

    ContextOptions options_;
    std::atomic<std::thread::id> owner_;
    std::atomic<bool> in_frame_{false};

    Memory memory_;
    InputState carried_input_;  // the end state of the previous frame
    InputState input_;

    uint64_t frame_number_ = 0;
    uint64_t cumulative_pass_ = 0;
    uint32_t pass_index_ = 0;
    bool first_frame_ = true;
    std::vector<DiscardRequest> discards_;

    PlatformOutput output_;
    PlatformOutput frame_output_;
    GraphicsLayers layers_;
    TextureManager textures_;  // of discarded passes
    std::unique_ptr<Fonts> fonts_;  // made on first use
    AccessRecords access_;
    RepaintSignal repaint_;

    float zoom_ = 1.0f;
    StyleHandle dark_style_;
    StyleHandle light_style_;
    ThemePreference theme_preference_ = ThemePreference::System;
    Theme system_theme_ = Theme::Dark;

    MemoryFileState memory_file_state_ = MemoryFileState::None;
    uint64_t saved_generation_ = 0;
    double last_save_time_ = 0.0;
};

}  // namespace veltrane::toolkit
