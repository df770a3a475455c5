#pragma once
// A layout region: where widgets are placed. A region has a maximum rectangle and a layout that places
// widgets from its cursor, a clip rectangle (always inside its parent's), a style shared with its
// parent until the region changes it, an enabled flag and an opacity that its children inherit, and
// scoped values that it and every region nested in it can find. Child regions live on the stack inside
// their parent's lifetime.

#include <functional>
#include <memory>
#include <type_traits>
#include <variant>
#include <optional>
#include <vector>

#include "toolkit/context.h"
#include "toolkit/ui/interaction.h"
#include "toolkit/ui/layout.h"

namespace veltrane::toolkit {

// How much a disabled region's painting is faded.
inline constexpr float kDisabledOpacity = 0.5f;

enum class RegionKind : uint8_t { Plain, Popup, Menu };

// What a popup does with clicks: 0 closes on any click, 1 on a click outside it, 2 ignores clicks.
enum class PopupCloseBehavior : uint8_t { CloseOnClick = 0, CloseOnClickOutside = 1, IgnoreClicks = 2 };

// The configuration a menu region carries for the menus opened inside it.
struct MenuConfig {
    std::function<void(Style&)> style;  // adjusts the style of the menus' regions; none keeps it
    PopupCloseBehavior close_behavior = PopupCloseBehavior::CloseOnClick;
    bool bar = false;  // the region is a menu bar: menus opened in it are top-level menus
};

struct UiOptions {
    WidgetId id = WidgetId::from_text("toolkit.root");
    LayerId layer;
    Rect max_rect;
    Layout layout = Layout::top_down();
    RegionKind kind = RegionKind::Plain;
    std::optional<MenuConfig> menu_config;
    bool sizing_pass = false;  // measured but neither drawn nor interactive

    static UiOptions at(Rect max_rect, Layout layout = Layout::top_down()) {
        UiOptions options;
        options.max_rect = max_rect;
        options.layout = layout;
        return options;
    }
};

class Ui;

// Runs a content callback; a callback returning nothing gives std::monostate.
template <typename F>
auto run_content(F& content, Ui& ui) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, Ui&>>) {
        content(ui);
        return std::monostate{};
    } else {
        return content(ui);
    }
}

class Ui {
public:
    // A root region.
    Ui(Context& ctx, UiOptions options);
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // A child region at `max_rect` (the clip stays the parent's), with its own layout and id salt.
    Ui child(const Rect& max_rect, Layout layout, std::string_view id_salt = {});
    Ui child(const Rect& max_rect, Layout layout, RegionKind kind, std::optional<MenuConfig> config);
    // A child region under an id of the caller's making, for containers whose regions have documented ids.
    Ui child_with_id(const Rect& max_rect, Layout layout, WidgetId id);

    Context& ctx() const { return *ctx_; }
    const Ui* parent() const { return parent_; }
    WidgetId id() const { return id_; }
    const LayerId& layer() const { return layer_; }

    // Automatic ids: the id the next allocated widget gets, and taking it.
    WidgetId next_auto_id() const { return id_.child_number(auto_id_count_); }
    WidgetId take_auto_id() { return id_.child_number(auto_id_count_++); }

    // Space.
    const Layout& layout() const { return placer_.layout(); }
    const Rect& max_rect() const { return placer_.max_rect(); }
    void set_max_rect(const Rect& rect) { placer_.set_max_rect(rect); }
    // The space used so far.
    const Rect& min_rect() const { return placer_.min_rect(); }
    void set_min_width(float width);
    void set_min_height(float height);
    void set_max_width(float width);
    void set_max_height(float height);
    Vec2 available_size() const { return placer_.available_size(); }
    // The free space from the next position as a rectangle.
    Rect available_rect() const { return placer_.next_frame(available_size(), {}); }
    const Rect& clip_rect() const { return clip_; }
    // Narrows the clip (intersected with the parent's).
    void set_clip_rect(const Rect& rect);
    Vec2 item_spacing() const { return style().spacing.item_spacing; }
    void set_item_spacing(Vec2 spacing) { style_mut().spacing.item_spacing = spacing; }

    // The space for a widget of `size`, placed by the layout, without interaction; advances the cursor.
    Rect allocate_space(Vec2 size);
    // A widget of exactly `size` under the next automatic id, sensed as asked.
    Response allocate_exact_size(Vec2 size, Sense sense);
    // A widget at a given rect, which counts as used.
    Response allocate_rect(const Rect& rect, Sense sense);
    void add_space(float amount) { placer_.add_space(amount); }
    // The cursor advances past a rectangle placed by hand.
    void advance_cursor_after_rect(const Rect& rect);
    // Senses a rect under an id without placing anything.
    Response interact(const Rect& rect, WidgetId id, Sense sense);

    // A child region of `size` placed at the next position with its own layout; the parent advances by
    // the space the child used. Returns the child's used rect and what the content returned.
    template <typename F>
    auto allocate_ui_with_layout(Vec2 size, Layout layout, F&& content) {
        const Rect frame = placer_.next_frame(size, item_spacing());
        const Rect rect = placer_.widget_rect_in(frame, size);
        Ui inner = child(rect, layout);
        if constexpr (std::is_void_v<decltype(content(inner))>) {
            content(inner);
            finish_child(frame, inner);
            return inner.min_rect();
        } else {
            auto result = content(inner);
            finish_child(frame, inner);
            return std::make_pair(inner.min_rect(), std::move(result));
        }
    }
    template <typename F>
    auto with_layout(Layout layout, F&& content) {
        return allocate_ui_with_layout(available_size(), layout, std::forward<F>(content));
    }
    template <typename F>
    auto horizontal(F&& content) {
        return allocate_ui_with_layout({available_size().x, style().spacing.interact_size.y},
                                       Layout::left_to_right(), std::forward<F>(content));
    }
    // A child over the same space and layout: changes inside (style, enabled, scoped values) stay inside.
    template <typename F>
    auto scope(F&& content) {
        return allocate_ui_with_layout(available_size(), layout(), std::forward<F>(content));
    }

    // A child over the same space and layout whose widgets take their ids from `id` rather than from
    // their place; the parent advances by the space the child used.
    template <typename F>
    auto scope_with_id(WidgetId id, F&& content) {
        const Rect frame = placer_.next_frame(available_size(), item_spacing());
        Ui inner(*this, placer_.widget_rect_in(frame, available_size()), layout(), id, RegionKind::Plain, std::nullopt);
        auto result = run_content(content, inner);
        finish_child(frame, inner);
        return std::make_pair(inner.min_rect(), std::move(result));
    }

    // Enabled flag and opacity, inherited by children.
    bool is_enabled() const { return enabled_; }
    void disable() { enabled_ = false; }
    void set_enabled(bool enabled) { enabled_ = enabled_ && enabled; }
    float opacity() const { return opacity_; }
    void multiply_opacity(float opacity);
    // Replaces the region's opacity with `opacity` clamped to [0, 1]; a value that is not finite leaves it.
    void set_opacity(float opacity);
    bool is_sizing_pass() const { return sizing_pass_; }
    bool is_visible() const { return !sizing_pass_ && opacity_ > 0.0f; }

    // Style: shared with the parent until changed here (copied on the first write).
    const Style& style() const { return *style_; }
    const StyleHandle& style_handle() const { return style_; }
    Style& style_mut();
    void set_style(StyleHandle style);

    // A painter on the region's layer and clip, faded by the opacity and the enabled flag; fades everything
    // in a sizing pass.
    Painter painter() const;

    // Scoped values: set on this region, found here or in the nearest ancestor that holds one.
    template <typename T>
    void set_scoped(T value) {
        const void* key = &ScopedKey<T>::anchor;
        std::erase_if(scoped_, [&](const ScopedEntry& e) { return e.key == key; });
        scoped_.push_back({key, std::make_shared<const T>(std::move(value))});
    }
    template <typename T>
    const T* find_scoped() const {
        for (const Ui* ui = this; ui != nullptr; ui = ui->parent_) {
            for (const ScopedEntry& e : ui->scoped_) {
                if (e.key == &ScopedKey<T>::anchor) return static_cast<const T*>(e.value.get());
            }
        }
        return nullptr;
    }

    // Menus.
    RegionKind kind() const { return kind_; }
    const std::optional<MenuConfig>& menu_config() const { return menu_config_; }
    void set_menu_config(MenuConfig config) { menu_config_ = std::move(config); }
    // Walking outwards, the first region with a menu configuration decides (inside unless it is a bar's);
    // else the first region of kind popup or menu means inside.
    bool is_inside_menu() const;
    // The first region outwards of kind popup or menu, else the first with a menu configuration, else the
    // outermost region.
    const Ui& menu_root() const;
    // The configuration of the nearest region that carries one.
    const MenuConfig* nearest_menu_config() const;

private:
    template <typename T>
    struct ScopedKey {
        static inline char anchor = 0;
    };
    struct ScopedEntry {
        const void* key;
        std::shared_ptr<const void> value;
    };

    Ui(Ui& parent, const Rect& max_rect, Layout layout, WidgetId id, RegionKind kind, std::optional<MenuConfig> config);
    void finish_child(const Rect& frame, const Ui& child);

    Context* ctx_;
    Ui* parent_ = nullptr;
    WidgetId id_;
    uint64_t auto_id_count_ = 0;
    uint64_t child_count_ = 0;
    LayerId layer_;
    Placer placer_;
    Rect clip_;
    StyleHandle style_;
    bool own_style_ = false;
    bool enabled_ = true;
    float opacity_ = 1.0f;
    bool sizing_pass_ = false;
    RegionKind kind_ = RegionKind::Plain;
    std::optional<MenuConfig> menu_config_;
    std::vector<ScopedEntry> scoped_;
};

}  // namespace veltrane::toolkit
