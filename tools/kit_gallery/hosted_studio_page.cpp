/*
 * Draws the whole studio page in its hosted form from fixture data, filling the screen through a
 * root Ui of its own instead of the painter it is given.
 */
#include "tools/kit_gallery/hosted_studio_page.h"

#include <string>

#include "app/page/studio_page.h"
#include "app/shell/studio_state.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/text/app_catalog.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::tools {

void draw_hosted_studio_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    static const app_testing::StudioViewFixture fixture = app_testing::default_silent();
    // Static, so the page's state carries over from one frame to the next, while the view is
    // copied afresh from the fixture.
    static PageState page;
    StudioView view = fixture.view;
    view.hosted = true;
    const ui_kit::LanguageCode language = ui_kit::active_language(ctx);
    // With no active language the view falls back to English; this must be settled before the
    // status text is translated.
    view.language = language == ui_kit::language::None ? ui_kit::language::English : language;
    view.status = std::string(translate_app_text(view.language, "Host input"));
    view.device_line = "48.0 kHz";
    std::string failure;
    toolkit::Ui root(ctx, toolkit::UiOptions::at(ctx.input().screen_rect()));
    draw_studio_page(root, view, page, failure);
}

}  // namespace veltrane::tools
