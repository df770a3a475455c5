#pragma once
// The kit's textures live in a GUI context's temporary memory, one shared texture print per cache id, made on
// first need and kept until the context goes away (never persisted).

#include <memory>
#include <utility>

#include "toolkit/context.h"
#include "ui_kit/images/image_atlas.h"

namespace veltrane::studio_kit {

// The print cached under `id`, or a new one named "rack material" keyed by the id, of the image `make()` gives.
template <typename MakeImage>
ui_kit::TexturePrint& cached_rack_print(toolkit::Context& ctx, toolkit::WidgetId id, MakeImage&& make) {
    using Print = std::shared_ptr<ui_kit::TexturePrint>;
    if (const Print* cached = ctx.memory().find<Print>(id)) return **cached;
    Print print = ui_kit::build_texture_print("rack material", id.value(), std::forward<MakeImage>(make)());
    ui_kit::TexturePrint& made = *print;
    ctx.memory().write(id, std::move(print));
    return made;
}

}  // namespace veltrane::studio_kit
