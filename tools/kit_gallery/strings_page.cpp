/*
 * Lists the catalogue's rows in two side-by-side columns, each row holding the key, the English
 * text and the text in the active language. The English base table decides which rows appear and
 * in what order, and the translation is looked up by key. Each row is measured before it is
 * painted, since its tallest text sets where the next one starts.
 */
#include "tools/kit_gallery/strings_page.h"

#include <algorithm>
#include <string>

#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/text_painting.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

constexpr float kStringsMargin = 20.0f;
constexpr float kKeyWidth = 150.0f;
constexpr float kEnglishWidth = 270.0f;
constexpr float kTranslationWidth = 400.0f;
constexpr float kGap = 12.0f;
// 150 + 270 + 400 + 24 = 844 points, so the second column starts at 20 + 844 + 36 = 900.
constexpr float kColumnWidth = kKeyWidth + kEnglishWidth + kTranslationWidth + 2 * kGap;
constexpr float kColumnGap = 36.0f;
constexpr float kRowGap = 3.0f;

}  // namespace

void draw_strings_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    // The heading asks for the emphasis family by name, so the fonts have to be installed before
    // it is painted.
    if (!ctx.fonts().definitions().has_family(named_family(ui_kit::kEmphasisFamily))) ui_kit::install_kit_fonts(ctx);
    const ui_kit::LanguageCode code = ui_kit::language_or_english(ui_kit::active_language(ctx));
    const Color32 fg = ctx.style()->visuals.widgets.noninteractive.fg_stroke.color;
    const Color32 muted = scale_colour(fg, 0.6f);
    const Color32 rule = scale_colour(fg, 0.15f);
    const FontFamily regular = proportional_family();

    const std::string heading =
        std::string(ui_kit::translate_kit_key(code, "language.label")) + ": " + std::string(ui_kit::language_tag(code));
    const float top = ui_kit::paint_text(painter, {kStringsMargin, kStringsMargin}, Align2::left_top(), heading,
                                         {16.0f, named_family(ui_kit::kEmphasisFamily)}, fg).max.y + 12.0f;

    // The rows fill the left column, then the right one.
    const auto rows = ui_kit::kit_catalog(ui_kit::language::English).base;
    // Rounds up so the left column takes the odd row: 7 rows split into 4 and 3. The min below
    // ends the right column at the last row.
    const size_t per_column = (rows.size() + 1) / 2;
    for (size_t column = 0; column < 2; ++column) {
        const float x = kStringsMargin + column * (kColumnWidth + kColumnGap);
        float y = top;
        for (size_t i = column * per_column; i < std::min(rows.size(), (column + 1) * per_column); ++i) {
            const auto key = painter.layout(LayoutJob::simple(std::string(rows[i].key), {10.0f, monospace_family()}, muted, kKeyWidth));
            const auto english = painter.layout(LayoutJob::simple(std::string(rows[i].text), {11.5f, regular}, muted, kEnglishWidth));
            const auto shown = painter.layout(
                LayoutJob::simple(std::string(ui_kit::translate_kit_key(code, rows[i].key)), {13.0f, regular}, fg, kTranslationWidth));
            // The smaller fonts start 2 and 1 points lower, which brings their first lines closer
            // to the larger translation.
            painter.galley({x, y + 2.0f}, key);
            painter.galley({x + kKeyWidth + kGap, y + 1.0f}, english);
            painter.galley({x + kKeyWidth + kEnglishWidth + 2 * kGap, y}, shown);
            // The offsets count towards the height: texts 12, 14 and 16 tall give max(14, 15, 16)
            // + 3 = 19.
            y += std::max({key->size().y + 2.0f, english->size().y + 1.0f, shown->size().y}) + kRowGap;
            // y is already at the next row, so half a gap back puts the rule midway between the
            // two.
            painter.line_segment({x, y - kRowGap / 2}, {x + kColumnWidth, y - kRowGap / 2}, {1.0f, rule});
        }
    }
}

}  // namespace veltrane::tools
