#include "app/shell/studio_app.h"

#include "app/shell/decor_fonts.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/primitives/kit_fonts.h"
#include "ui_kit/shell/window_size.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

StudioApp::StudioApp(toolkit::Context& ctx, bool hosted) : status_text_(hosted ? "Host input" : "Ready") {
    ui_kit::install_kit_fonts(ctx);
    register_decor_fonts(ctx);
}

void StudioApp::frame_logic(toolkit::Context& ctx) {
    ui_kit::apply_window_size_limits(ui_kit::kProgramWindowLimits, ctx);
    ui_kit::fit_content_zoom(ctx, ui_kit::kDesignContentWidth, ui_kit::kDesignContentHeight);
}

void StudioApp::frame_ui(toolkit::Context& ctx) {
    const toolkit::Painter painter = ctx.layer_painter({});
    const toolkit::Rect screen = ctx.input().screen_rect();
    ui_kit::paint_text(painter, (screen.min + screen.max) * 0.5f, toolkit::Align2::center_center(), status_text_,
                       toolkit::FontId{15.0f, toolkit::proportional_family()}, ui_kit::theme_for_ctx(ctx).text);
}

toolkit::Color32 StudioApp::clear_colour(const toolkit::Style&) const {
    return toolkit::Color32::from_unmultiplied(12, 12, 12, 180);
}

std::unique_ptr<StudioApp> default_app_state(toolkit::Context& ctx, bool hosted) {
    return std::make_unique<StudioApp>(ctx, hosted);
}

Result<std::unique_ptr<StudioApp>, std::string> build_app(toolkit::shell::CreationContext& creation,
                                                          std::optional<std::string> start_file) {
    std::unique_ptr<StudioApp> app = default_app_state(*creation.context, false);
    app->set_start_file(std::move(start_file));
    return app;
}

}  // namespace veltrane
