/*
 * Drives the frames of one UI and keeps what lasts between them: memory, zoom, styles, fonts,
 * textures and the carried input. A frame goes from begin_frame through one or two rounds of body
 * and end_pass to end_frame, or to abandon_frame when the body throws. Widgets fill the pass's
 * output, accessibility records and layers; end_pass decides what of these a discarded pass leaves
 * behind, and end_frame moves the rest into the result. Thread ownership moves to whichever thread
 * begins a frame, and most accessors check it.
 */
#include "toolkit/context.h"

#include <cmath>

#include "base/check.h"
#include "toolkit/memory/memory_file.h"

namespace veltrane::toolkit {
namespace {

// The key of the saved zoom in persisted memory; with another text, a zoom saved earlier would no
// longer be found.
const WidgetId kZoomId = WidgetId::from_text("toolkit.zoom-factor");
constexpr float kZoomStep = 0.1f;

bool valid_zoom(float zoom) { return std::isfinite(zoom) && zoom >= kMinZoomFactor && zoom <= kMaxZoomFactor; }

}  // namespace

ContextHandle Context::create(ContextOptions options) {
    // Uses plain new because the constructor is private, out of reach of std::make_shared.
    return ContextHandle(new Context(std::move(options)));
}

Context::Context(ContextOptions options) : options_(std::move(options)), owner_(std::this_thread::get_id()) {
    // Brings the limit to 1 or 2: 0 becomes 1 and 5 becomes 2.
    options_.max_passes = options_.max_passes < 1 ? 1 : options_.max_passes > 2 ? 2 : options_.max_passes;
    dark_style_ = std::make_shared<const Style>(default_style(true));
    light_style_ = std::make_shared<const Style>(default_style(false));
    // Has to come before the zoom is read, as that read looks in the memory filled here.
    restore_memory_file();
    // A saved zoom wins over the option; one that is not usable (not finite, outside 0.5 to 4) becomes 1.
    const float zoom = memory_.read_persisted<float>(kZoomId).value_or(options_.zoom_factor);
    zoom_ = valid_zoom(zoom) ? zoom : 1.0f;
}

// The thread check in save_memory would fail on a thread that is not the owner, hence the store
// first. The error of a failed save is dropped, since a destructor cannot return it.
Context::~Context() {
    // The last handle may be dropped on any thread; no frame can be running then.
    owner_.store(std::this_thread::get_id());
    (void)save_memory();
}

void Context::check_thread() const {
    VELTRANE_CHECK_MSG(owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(),
                       "toolkit context used from a thread other than the one running its frames");
}

void Context::restore_memory_file() {
    if (!options_.memory_file) return;
    MemoryFileLoad load = load_memory_file(*options_.memory_file);
    switch (load.status) {
        case MemoryFileLoad::Status::Missing: memory_file_state_ = MemoryFileState::Missing; break;
        case MemoryFileLoad::Status::Loaded:
            memory_file_state_ = MemoryFileState::Loaded;
            memory_.restore(std::move(load.entries));
            break;
        case MemoryFileLoad::Status::Damaged:
            // A damaged file that could not be moved aside is never overwritten.
            memory_file_state_ = load.set_aside_path.empty() ? MemoryFileState::NotSaved : MemoryFileState::SetAside;
            break;
        case MemoryFileLoad::Status::Unreadable: memory_file_state_ = MemoryFileState::NotSaved; break;
    }
    // Taken after the restore, so that loading entries does not itself count as a change to save.
    saved_generation_ = memory_.persisted_generation();
}

std::optional<IoError> Context::save_memory() {
    check_thread();
    // No error does not mean that a file was written: without a file, or in the NotSaved state,
    // changes stay in memory only.
    if (!options_.memory_file || memory_file_state_ == MemoryFileState::NotSaved) return std::nullopt;
    if (memory_.persisted_generation() == saved_generation_) return std::nullopt;
    // A failure leaves the saved generation as it was, so the next call tries again.
    if (auto saved = save_memory_file(*options_.memory_file, memory_.saved_entries()); !saved) return saved.error();
    saved_generation_ = memory_.persisted_generation();
    return std::nullopt;
}

MemoryFileState Context::memory_file_state() {
    check_thread();
    return memory_file_state_;
}

void Context::begin_frame(const RawInput& input) {
    VELTRANE_CHECK_MSG(!in_frame_.exchange(true), "a toolkit frame started while another one runs");
    // Must precede anything that checks the thread, such as the zoom shortcuts below. It also lets
    // successive frames run on different threads.
    owner_.store(std::this_thread::get_id());
    if (input.system_theme) system_theme_ = *input.system_theme;
    input_ = carried_input_.next_frame(input);
    // Starts the autosave clock at the first frame's time. Counted from 0, an input clock already
    // at 1000 would make a save due at once.
    if (first_frame_) last_save_time_ = input.time;
    pass_index_ = 0;
    discards_.clear();
    output_ = {};
    frame_output_ = {};
    access_ = {};
    layers_.clear();
    // Runs once per frame, on the new input and before the body, so the first pass already sees
    // the new scale and none of the presses taken.
    apply_zoom_shortcuts();
    if (fonts_) fonts_->begin_frame(style()->visuals.text_rendering.alpha_from_coverage);
}

bool Context::end_pass() {
    ++cumulative_pass_;
    // Asked before the pass index moves on, because will_discard matches requests against the pass
    // that just ran.
    if (!will_discard()) return false;
    frame_output_.append(std::move(output_));
    output_ = {};
    access_ = {};
    layers_.clear();
    input_ = input_.for_extra_pass();
    ++pass_index_;
    return true;
}

FrameOutput Context::end_frame() {
    frame_output_.append(std::move(output_));
    output_ = {};
    FrameOutput out;
    out.platform = std::move(frame_output_);
    frame_output_ = {};
    out.access = std::move(access_);
    access_ = {};
    // The index counts from 0, so a frame with one discarded pass ends at index 1 and reports 2.
    out.passes = pass_index_ + 1;
    out.discards = std::move(discards_);
    discards_.clear();
    out.pixels_per_point = pixels_per_point();
    out.repaint_delay = repaint_.take_delay();
    out.shapes = layers_.take();
    // Text preparation and the fonts' end_frame come before the texture delta is taken, so that
    // what the fonts hand to the textures goes out with the shapes that use it.
    if (fonts_) {
        fonts_->prepare_text_shapes(out.shapes);
        fonts_->end_frame(textures_);
    }
    layers_.apply_transforms(out.shapes);  // after the glyph quads are laid, so they move with their text
    out.textures_delta = textures_.take_delta();

    carried_input_ = input_.for_extra_pass();
    ++frame_number_;
    first_frame_ = false;
    if (options_.memory_file && input_.time() - last_save_time_ >= options_.autosave_interval) {
        // Moved on before saving, so a failed autosave waits a full interval instead of being
        // retried every frame.
        last_save_time_ = input_.time();
        (void)save_memory();
    }
    in_frame_.store(false);
    return out;
}

Fonts& Context::fonts() {
    check_thread();
    if (!fonts_) {
        fonts_ = std::make_unique<Fonts>(default_font_definitions());
        // Fonts made in the middle of a frame missed the call in begin_frame, so it is made up for
        // here.
        fonts_->begin_frame(style()->visuals.text_rendering.alpha_from_coverage);
    }
    return *fonts_;
}

void Context::set_fonts(FontDefinitions definitions) {
    check_thread();
    // Destroys the previous fonts, so a reference obtained from fonts() earlier must not be used
    // afterwards.
    fonts_ = std::make_unique<Fonts>(std::move(definitions));
    fonts_->begin_frame(style()->visuals.text_rendering.alpha_from_coverage);
}

Painter Context::layer_painter(const LayerId& layer) {
    check_thread();
    const std::optional<LayerTransform> transform = layers_.transform(layer);
    const Rect screen = transform ? transform->from_screen_rect(input_.screen_rect()) : input_.screen_rect();
    // The painter gets the fonts through a callback, so they are not created merely by making a
    // painter. The callback holds this context's address and must not be called after the context
    // is gone.
    return Painter(layers_, layer, screen, pixels_per_point(), [this]() -> Fonts& { return fonts(); });
}

void Context::move_layer_to_top(const LayerId& layer) {
    check_thread();
    layers_.move_to_top(layer);
}

size_t Context::layer_rank(const LayerId& layer) {
    check_thread();
    return layers_.rank(layer);
}

void Context::set_layer_transform(const LayerId& layer, std::optional<LayerTransform> transform) {
    check_thread();
    if (transform) {
        VELTRANE_CHECK_MSG(std::isfinite(transform->translation.x) && std::isfinite(transform->translation.y) &&
                               std::isfinite(transform->scaling) && transform->scaling > 0.0f,
                           "a layer transform needs a finite translation and a finite scaling above zero");
    }
    layers_.set_transform(layer, transform);
}

std::optional<LayerTransform> Context::layer_transform(const LayerId& layer) {
    check_thread();
    return layers_.transform(layer);
}

TextureManager& Context::textures() {
    check_thread();
    return textures_;
}

// Leftover output, records and discard requests need no clearing here, as begin_frame resets them.
// Memory and zoom keep whatever the body wrote before it threw.
void Context::abandon_frame() noexcept {
    layers_.clear();
    carried_input_ = input_.for_extra_pass();
    ++cumulative_pass_;
    ++frame_number_;
    first_frame_ = false;
    in_frame_.store(false);
}

void Context::apply_zoom_shortcuts() {
    const auto taken = input_.remove_events([](const Event& event) {
        const auto* key = std::get_if<KeyEvent>(&event);
        if (key == nullptr || !key->pressed || key->modifiers.alt) return false;
        if (!(key->modifiers.ctrl || key->modifiers.command)) return false;
        return key->key == Key::Plus || key->key == Key::Equals || key->key == Key::Minus || key->key == Key::Num0;
    });
    for (const Event& event : taken) {
        const Key key = std::get<KeyEvent>(event).key;
        if (key == Key::Num0) {
            set_zoom_factor(1.0f);
        } else {
            const float step = key == Key::Minus ? -kZoomStep : kZoomStep;
            // Rounding to tenths keeps repeated steps from gathering float error and brings odd
            // values back to the grid: 1.23 plus a step is 1.33, which becomes 1.3.
            set_zoom_factor(std::round((zoom_ + step) * 10.0f) / 10.0f);
        }
    }
}

Memory& Context::memory() {
    check_thread();
    return memory_;
}

InputState& Context::input() {
    check_thread();
    return input_;
}

const ViewportInfo& Context::viewport() {
    check_thread();
    return input_.viewport();
}

void Context::request_discard(std::string reason) {
    check_thread();
    // With two passes allowed, a request in pass 0 is honoured (1 < 2) and one in pass 1 is not (2
    // < 2). Either way it is recorded for the frame's output.
    const bool honoured = pass_index_ + 1 < options_.max_passes;
    discards_.push_back({std::move(reason), pass_index_, honoured});
}

bool Context::will_discard() {
    check_thread();
    for (const DiscardRequest& request : discards_) {
        // Requests of the earlier pass stay in the list until the frame ends. Without the index
        // test, the honoured one from pass 0 would discard pass 1 too, and the frame would never
        // finish.
        if (request.pass_index == pass_index_ && request.honoured) return true;
    }
    return false;
}

uint32_t Context::pass_index() {
    check_thread();
    return pass_index_;
}

uint64_t Context::cumulative_pass_number() {
    check_thread();
    return cumulative_pass_;
}

uint64_t Context::frame_number() {
    check_thread();
    return frame_number_;
}

uint32_t Context::completed_passes() {
    check_thread();
    return pass_index_;
}

uint32_t Context::max_passes() {
    check_thread();
    return options_.max_passes;
}

// Leaves out the thread check, since other threads may ask for a repaint.
void Context::request_repaint() { repaint_.request(RepaintDelay::zero()); }

void Context::request_repaint_after(RepaintDelay delay) { repaint_.request(delay); }

void Context::set_repaint_callback(std::function<void()> callback) {
    check_thread();
    repaint_.set_callback(std::move(callback));
}

bool Context::wait_for_repaint_request(std::chrono::nanoseconds timeout) { return repaint_.wait_for_request(timeout); }

float Context::zoom_factor() {
    check_thread();
    return zoom_;
}

void Context::set_zoom_factor(float zoom) {
    check_thread();
    // NaN would slip through both clamp comparisons below. Infinity is ignored as well, not
    // clamped to the maximum.
    if (!std::isfinite(zoom)) return;
    zoom = zoom < kMinZoomFactor ? kMinZoomFactor : zoom > kMaxZoomFactor ? kMaxZoomFactor : zoom;
    // An unchanged zoom neither marks memory as changed nor asks for a repaint, as when zooming in
    // at the maximum.
    if (zoom == zoom_) return;
    zoom_ = zoom;
    memory_.write_persisted(kZoomId, zoom);
    request_repaint();
}

float Context::pixels_per_point() {
    check_thread();
    const float native = input_.viewport().native_pixels_per_point;
    // A missing or unusable native scale counts as 1; a native 2 at zoom 1.5 gives 3.
    return (std::isfinite(native) && native > 0.0f ? native : 1.0f) * zoom_;
}

Theme Context::theme() {
    check_thread();
    switch (theme_preference_) {
        case ThemePreference::Dark: return Theme::Dark;
        case ThemePreference::Light: return Theme::Light;
        case ThemePreference::System: break;
    }
    return system_theme_;
}

StyleHandle Context::style() { return style_of(theme()); }

void Context::set_style(StyleHandle style) { set_style_of(theme(), std::move(style)); }

StyleHandle Context::style_of(Theme theme) {
    check_thread();
    return theme == Theme::Dark ? dark_style_ : light_style_;
}

void Context::set_style_of(Theme theme, StyleHandle style) {
    check_thread();
    // begin_frame and the font setup dereference the style without a test, so null is refused
    // here.
    VELTRANE_CHECK(style != nullptr);
    (theme == Theme::Dark ? dark_style_ : light_style_) = std::move(style);
}

ThemePreference Context::theme_preference() {
    check_thread();
    return theme_preference_;
}

void Context::set_theme_preference(ThemePreference preference) {
    check_thread();
    theme_preference_ = preference;
}

PlatformOutput& Context::output() {
    check_thread();
    return output_;
}

void Context::send_viewport_command(ViewportCommand command) { output().commands.push_back(std::move(command)); }

void Context::describe(AccessNode node) {
    check_thread();
    access_.nodes.push_back(std::move(node));
}

AccessNode* Context::described(WidgetId id) {
    check_thread();
    // Searches from the back to find the latest node. The pointer refers into the vector, so a
    // later describe may invalidate it, and so does the end of the pass.
    for (auto it = access_.nodes.rbegin(); it != access_.nodes.rend(); ++it) {
        if (it->id == id) return &*it;
    }
    return nullptr;
}

void Context::report(AccessEvent event) {
    check_thread();
    access_.events.push_back(std::move(event));
}

}  // namespace veltrane::toolkit
