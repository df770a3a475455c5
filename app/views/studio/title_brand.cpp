/*
 * Fits the brand into the width the title bar can spare, then allocates, paints and describes it
 * in one call. application_title_brand measures the menu titles to fill in `reserved`, and
 * show_title_brand subtracts that from the available width before it decides between mark alone,
 * mark and name, or mark, name and tag. Widths are settled before the allocation because the
 * painting offsets are taken from the allocated rectangle and the same spans. The click is left in
 * the returned response.
 */
#include "app/views/studio/title_brand.h"

#include <algorithm>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/controls/describe_control.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/fonts/heading_font.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/shell/product_mark.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {

namespace {

constexpr float kBrandHeight = 28.0f;
constexpr float kMarkSide = 28.0f;
constexpr float kNameLeft = 32.0f;   // from the brand's left edge
constexpr float kMinNameRoom = 48.0f;
constexpr float kMarkOnlyWidth = 32.0f;
constexpr float kMaxTagRoom = 220.0f;
constexpr float kDotRadius = 1.35f;
constexpr toolkit::Color32 kApplicationBrandColour = toolkit::Color32::from_rgb(255, 201, 121);

toolkit::FontId name_font(const TitleBrand& brand) {
    return brand.font.value_or(toolkit::FontId{brand.compact ? 13.0f : 14.0f, toolkit::proportional_family()});
}

}  // namespace

// Sets both fields together because show_title_brand uses `colour` only when `font` has a value; a
// brand with a colour but no font is drawn in the theme's strong accent.
TitleBrand with_brand_style(TitleBrand brand, const toolkit::FontId& font, toolkit::Color32 colour) {
    brand.font = font;
    brand.colour = colour;
    return brand;
}

ui_kit::ChromeColours visual_text_colours(const toolkit::Ui& region) { return ui_kit::chrome_colours_of(region.style()); }

toolkit::Response show_title_brand(toolkit::Ui& region, const TitleBrand& brand) {
    const toolkit::Painter measuring = region.painter();
    // The clamp to 0 keeps a bar narrower than its menu titles from giving a negative width to the
    // allocation below.
    const float v = std::max(region.available_size().x - brand.reserved - region.item_spacing().x, 0.0f);
    const toolkit::FontId font = name_font(brand);
    const float title_width = ui_kit::measure_text(measuring, brand.title, font);
    const float name_room = std::max(v - kMinNameRoom, 0.0f);
    // A name narrower than 48 points needs only its own width. With v = 90, name_room is 42: a
    // 60-point name is dropped, a 40-point one is shown.
    const bool name_shown = name_room >= std::min(title_width, kMinNameRoom);

    float name_span = kMarkOnlyWidth;  // L: mark and name
    float tag_span = 0.0f;             // M: dot and tag
    ui_kit::FittedText tag;
    if (name_shown) {
        // The 44 points are the name's 32-point offset and 12 after it. When the name is cut to v
        // - 48 the span is v - 4, so it still fits, and the negative tag room that follows rules
        // out a tag.
        name_span = std::min(name_room, title_width) + 44.0f;
        const float tag_room = std::min(v - name_span - 14.0f, kMaxTagRoom);
        if (!brand.tag.empty() && tag_room >= kMinNameRoom) {
            const toolkit::FontId tag_font{brand.compact ? 12.0f : 13.0f, toolkit::proportional_family()};
            tag = ui_kit::fit_text_end(measuring, brand.tag, tag_font, tag_room);
            // The 14 points are the 8 between name_span and the tag's text plus 6 at the end. With
            // v = 300, an 80-point name and a 50-point tag, name_span is 124, tag_span 64 and the
            // brand 188 wide.
            tag_span = tag.layout->size().x + 14.0f;
        }
    }

    // Allocated and described even when the region is not visible, so the layout and the
    // accessible button do not depend on painting. Below 32 points the brand shrinks to v, and the
    // clip rectangle cuts what is painted.
    const toolkit::Response response =
        region.allocate_exact_size({std::min(v, name_span + tag_span), kBrandHeight}, toolkit::Sense::clicks());
    ui_kit::describe_interaction(region, response, toolkit::AccessRole::Button, brand.hover_text);
    const toolkit::Rect& r = response.rect;
    if (region.is_visible()) {
        const toolkit::Painter painter = region.painter().with_clip_rect(r);
        const float middle = (r.min.y + r.max.y) * 0.5f;
        const toolkit::Vec2 mark_centre{r.min.x + 13.0f, middle};
        const toolkit::Vec2 half{kMarkSide * 0.5f, kMarkSide * 0.5f};
        ui_kit::paint_product_mark(region.ctx(), painter, {mark_centre - half, mark_centre + half});
        const ui_kit::ChromeColours colours = visual_text_colours(region);
        if (name_shown) {
            const toolkit::Color32 rest = brand.font ? brand.colour : ui_kit::theme_for_ui(region).accent_strong;
            const bool lit = response.hovered || response.has_focus;
            // Fitted to the same name_room that gave name_span; another width here would let the
            // name run into the dot.
            const ui_kit::TextLayout name = ui_kit::fit_text_end(painter, brand.title, font, name_room).layout;
            ui_kit::paint_text_layout(painter, r.min.x + kNameLeft, middle - name->size().y * 0.5f, name,
                                      lit ? colours.text : rest);
        }
        // The layout stays null when the tag is empty, has less than 48 points of room or the name
        // is hidden.
        if (tag.layout) {
            painter.add(toolkit::CircleShape{{r.min.x + name_span - 2.0f, middle}, kDotRadius, colours.weak_text, {}});
            ui_kit::paint_text_layout(painter, r.min.x + name_span + 8.0f, middle - tag.layout->size().y * 0.5f,
                                      tag.layout, colours.weak_text);
        }
    }
    toolkit::show_tooltip_ui(region, response, [&](toolkit::Ui& tip) {
        toolkit::label(tip, brand.hover_text);
        // A shortened tag can be read in full only here, as the bar shows its cut form.
        if (tag.shortened) toolkit::label(tip, brand.tag);
    });
    if (response.hovered) region.ctx().output().cursor = toolkit::CursorIcon::PointingHand;
    return response;
}

TitleBrand application_title_brand(const toolkit::Ui& region, std::span<const std::string> menu_titles) {
    const toolkit::Style& style = region.style();
    const auto button_font = style.text_styles.find(toolkit::TextStyle::Button);
    const toolkit::FontId title_font = button_font != style.text_styles.end()
                                           ? button_font->second
                                           : toolkit::FontId{14.0f, toolkit::proportional_family()};
    const toolkit::Painter painter = region.painter();
    float titles = 0.0f;
    for (const std::string& title : menu_titles) titles += ui_kit::measure_text(painter, title, title_font) + 14.0f;
    // The size is unsigned, so the empty case must be skipped before subtracting 1. Five titles of
    // 40 points give 5 × 54 + 4 = 274, and 292 reserved.
    if (!menu_titles.empty()) titles += static_cast<float>(menu_titles.size() - 1);

    toolkit::Context& ctx = region.ctx();
    const toolkit::FontFamily barlow = toolkit::named_family("barlow");
    const toolkit::FontId font = ctx.fonts().definitions().has_family(barlow) ? toolkit::FontId{19.0f, barlow}
                                                                              : ui_kit::heading_font(region, 14.0f);
    TitleBrand brand;
    brand.title = "Veltrane";
    brand.hover_text = ui_kit::about_title_text(ui_kit::active_language(ctx));
    brand.compact = true;
    brand.reserved = std::max(titles + 18.0f, 0.0f);
    return with_brand_style(std::move(brand), font, kApplicationBrandColour);
}

}  // namespace veltrane
