#pragma once
// Vertical scroll areas. The offset is kept per area id in context memory. A body shorter than the
// maximum height is shown at its own height (but at least the minimum scrolled height) with no bar;
// a taller one scrolls inside the maximum height with the wheel or the bar. Widgets can ask the nearest
// enclosing scroll area to bring a rectangle into view.

#include <limits>
#include <optional>
#include <utility>

#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

struct ScrollAreaState {
    float offset = 0.0f;
    float content_height = 0.0f;
    Rect viewport;  // where the area was shown in the previous pass
};

template <typename R>
struct ScrollAreaOutput {
    R inner;
    WidgetId id = WidgetId::from_number(0);
    ScrollAreaState state;
    Vec2 content_size;
    Rect inner_rect;  // the visible viewport
    bool bar_shown = false;
};

// Asks the innermost scroll area around `ui` to show the rectangle: aligned to its top, centre or
// bottom, or (no alignment) moved the least distance that makes it visible.
void scroll_to_rect(Ui& ui, const Rect& rect, std::optional<Align> align = std::nullopt);

struct ScrollArea {
    std::optional<WidgetId> id_salt;  // none: one area per region
    float max_height = std::numeric_limits<float>::infinity();
    float min_scrolled_height = 64.0f;
    bool auto_shrink = true;  // false: the area takes the maximum height whatever its content
    std::optional<float> vertical_offset;  // replaces the kept offset this pass

    template <typename F>
    auto show(Ui& ui, F&& content) {
        Prepared p = begin(ui);
        Ui inner = ui.child(p.content_max, Layout::top_down(), "scroll-content");
        inner.set_clip_rect(p.clip);
        auto result = run_content(content, inner);
        return finish(ui, p, inner.min_rect(), std::move(result));
    }

    // Shows only the rows in view: `content(ui, first, end)` lays out rows first to end − 1, each
    // `row_height` high with the item spacing between them.
    template <typename F>
    auto show_rows(Ui& ui, float row_height, size_t total_rows, F&& content) {
        Prepared p = begin(ui);
        Ui inner = ui.child(p.content_max, Layout::top_down(), "scroll-content");
        inner.set_clip_rect(p.clip);
        const auto [first, end] = shown_rows(p, row_height, ui.item_spacing().y, total_rows);
        const float stride = row_height + ui.item_spacing().y;
        inner.add_space(static_cast<float>(first) * stride);
        auto rows = [&, first = first, end = end](Ui& in) { return content(in, first, end); };
        auto result = run_content(rows, inner);
        inner.set_min_height(total_rows == 0 ? 0.0f : static_cast<float>(total_rows) * stride - ui.item_spacing().y);
        return finish(ui, p, inner.min_rect(), std::move(result));
    }

private:
    struct Prepared {
        WidgetId id = WidgetId::from_number(0);
        ScrollAreaState state;
        Rect outer;        // the whole available space at the start
        Rect content_max;  // moved up by the offset
        Rect clip;         // the largest viewport
        float content_width = 0.0f;
        float viewport_max_height = 0.0f;
    };
    Prepared begin(Ui& ui) const;
    static std::pair<size_t, size_t> shown_rows(const Prepared& p, float row_height, float spacing, size_t total);
    void finish_common(Ui& ui, Prepared& p, const Rect& used, Vec2& content_size, Rect& viewport, bool& bar) const;

    template <typename R>
    ScrollAreaOutput<R> finish(Ui& ui, Prepared& p, const Rect& used, R result) const {
        ScrollAreaOutput<R> out;
        out.inner = std::move(result);
        finish_common(ui, p, used, out.content_size, out.inner_rect, out.bar_shown);
        out.id = p.id;
        out.state = p.state;
        return out;
    }
};

}  // namespace veltrane::toolkit
