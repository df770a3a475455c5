/*
 * Turns plain coordinates into laid-out page regions and adds captions coloured by the theme in
 * force there.
 */
#include "tools/kit_gallery/page_columns.h"

#include "toolkit/ui/label.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {

toolkit::Ui page_column(toolkit::Context& ctx, const char* name, float left, float width, float top, float bottom) {
    toolkit::UiOptions options = toolkit::UiOptions::at(toolkit::Rect{{left, top}, {left + width, bottom}});
    // The id comes from the name alone, so columns shown together need different names.
    options.id = toolkit::WidgetId::from_text(name);
    return toolkit::Ui(ctx, options);
}

void page_caption(toolkit::Ui& ui, const std::string& text) {
    ui.add_space(6);
    toolkit::Label(text).sized(11.0f).coloured(ui_kit::theme_for_ui(ui).text_muted).show(ui);
}

}  // namespace veltrane::tools
