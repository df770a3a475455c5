#pragma once
// Art that stays the same frame after frame beside art that moves under the same clip (a plot's fixed
// curves over its live spectrum, a display's guides under its live fan): drawn as one shared mesh of its
// own, so the moving art's mesh holds only what moves. The mesh is kept in the context's memory and made
// again only when the description of the shapes or the pixel density changes; renderers recognise it by
// its serial without reading it.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "toolkit/context.h"
#include "toolkit/paint/painter.h"
#include "toolkit/widget_id.h"

namespace veltrane::studio_kit {

// Everything the shapes are made from, compared word for word with the kept one.
class ShapesDescription {
public:
    void add(float value);
    void add(toolkit::Color32 colour);
    void add(std::span<const toolkit::Vec2> points);
    const std::vector<uint32_t>& words() const { return words_; }

private:
    std::vector<uint32_t> words_;
};

// Paints the shapes `make` gives through the painter, kept under `id`. `make` runs only when the
// description differs from the kept one; the shapes must be geometry (no text).
void paint_kept_shapes(toolkit::Context& ctx, toolkit::WidgetId id, const toolkit::Painter& painter,
                       const ShapesDescription& description, const std::function<std::vector<toolkit::Shape>()>& make);

}  // namespace veltrane::studio_kit
