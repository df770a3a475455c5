/*
 * Answers what a product slug is entitled to and draws the link row that depends on it.
 * product_flags is the single source: the page bit decides which address the row links to, and the
 * update bit decides whether the update slot runs. For the row, the button is settled first, then
 * the elements are measured against the available width, and the same elements are drawn either
 * stacked or side by side.
 */
#include "app/views/preferences/product_links.h"

#include "app/views/common/button_measure.h"
#include "base/vendor_site.h"
#include "toolkit/ui/label.h"
#include "ui_kit/button/button.h"
#include "ui_kit/dialogs/app_info_sheets.h"
#include "ui_kit/text_painting.h"

namespace veltrane {
namespace {

constexpr float kTextPoints = 11.0f;
constexpr float kNotePoints = 12.0f;
constexpr float kTextGap = 18.0f;

float text_points_width(const toolkit::Ui& region, std::string_view text, float points) {
    return ui_kit::measure_text(region.painter(), std::string(text), toolkit::FontId{points, {}});
}

// The button the row shows: the caller's, else the small text button with the texts' label.
std::optional<ui_kit::ButtonSpec> row_button(const ProductLinkTexts& texts, std::optional<ui_kit::ButtonSpec> button) {
    // A button from the caller wins over the label. With neither, the empty optional is returned
    // and the row has no button.
    if (button || !texts.button_label) return button;
    ui_kit::ButtonSpec spec;
    spec.label = std::string(*texts.button_label);
    spec.size = ui_kit::ControlSize::Small;
    spec.leading_icon = ui_kit::IconId::FileText;
    return spec;
}

void show_row_text(toolkit::Ui& region, std::string_view text, float points) {
    toolkit::Label(std::string(text)).sized(points).show(region);
}

}  // namespace

uint32_t product_flags(std::string_view slug) {
    return slug == kProductSlug ? kProductHasPage | kProductUpdates : 0u;
}

std::optional<std::string> product_page_link(std::string_view slug) {
    if ((product_flags(slug) & kProductHasPage) == 0) return std::nullopt;
    // The site's start page ends in "/", so the page's path follows it without its leading slash.
    return std::string(kVendorSiteUrl) + std::string(slug) + "/";
}

bool product_link_row_stacked(const toolkit::Ui& region, const ProductLinkTexts& texts,
                              const std::optional<ui_kit::ButtonSpec>& button, float available) {
    // A row of texts and a link alone stays on one line, however narrow the region.
    if (!texts.note && !button) return false;
    float texts_width = text_points_width(region, texts.first, kTextPoints) + kTextGap +
                        text_points_width(region, texts.second, kTextPoints);
    if (texts.third) texts_width += text_points_width(region, *texts.third, kTextPoints) + kTextGap;
    float extras = texts.note ? text_points_width(region, *texts.note, kNotePoints) + 40.0f : 0.0f;
    // The gap of 6 counts only between a note and a button. Texts of 100 and 80 take 198 with
    // their gap; a note of 60 takes 100, and a button of 90 brings the extras to 196. With the
    // final 16 the row needs 410, so it stacks at 409 and not at 410.
    if (button) extras = (extras > 0.0f ? extras + 6.0f : extras) + app::text_width(*button, region);
    return available < texts_width + extras + 16.0f;
}

bool draw_product_link_row(toolkit::Ui& region, toolkit::WidgetId row_id, std::string_view product,
                           const ProductLinkTexts& texts, std::optional<ui_kit::ButtonSpec> button) {
    // Settled before measuring, so the width test and the drawing use the same button.
    const std::optional<ui_kit::ButtonSpec> shown = row_button(texts, std::move(button));
    const std::string address = product_page_link(product).value_or(std::string(kVendorSiteUrl));
    bool clicked = false;
    // Shared by both layouts, so the order of the elements is the same in each. It writes clicked
    // by reference, which is why the layout call must come before the return.
    const auto elements = [&](toolkit::Ui& row) {
        row.scope_with_id(row_id, [&](toolkit::Ui& inner) {
            show_row_text(inner, texts.first, kTextPoints);
            show_row_text(inner, texts.second, kTextPoints);
            if (texts.third) show_row_text(inner, *texts.third, kTextPoints);
            if (texts.note) show_row_text(inner, *texts.note, kNotePoints);
            if (shown) clicked = ui_kit::show_button(inner, *shown).clicked;
            ui_kit::show_link_text(inner, texts.link, address);
        });
    };
    if (product_link_row_stacked(region, texts, shown, region.available_size().x))
        region.with_layout(toolkit::Layout::top_down(), elements);
    else
        region.horizontal(elements);
    return clicked;
}

void run_update_slot(toolkit::Context& ctx, std::string_view product, std::string_view version,
                     const UpdateDialogSlot& slot) {
    // The slot is tested first because calling an empty std::function throws.
    if (slot && (product_flags(product) & kProductUpdates) != 0) slot(ctx, product, version);
}

}  // namespace veltrane
