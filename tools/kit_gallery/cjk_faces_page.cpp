/*
 * Draws one sentence per language, each with its own face of the CJK font, and below them one
 * paragraph wrapped at five widths. The page first makes sure that the kit fonts are installed,
 * then registers one font family per language, and after that lays out text by family name. The
 * families stay in the context's font definitions, so later frames find them and skip the
 * registration.
 */
#include "tools/kit_gallery/cjk_faces_page.h"

#include <string>

#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/i18n/language_code.h"
#include "ui_kit/text_painting.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

// The family string serves twice, as the name of the font and as the name of the family that holds
// it, so it must be unique in the table.
struct FaceSample {
    ui_kit::LanguageCode language;
    const char* family;
    const char* sentence;
};

// The same sentence ("Elapsed time: play the louder passage again.") in each language.
constexpr FaceSample kFaceSamples[] = {
    {ui_kit::language::Japanese, "gallery-cjk-ja", "経過時間：音量の大きい区間を、もう一度再生します。「確認」"},
    {ui_kit::language::SimplifiedChinese, "gallery-cjk-sc", "经过时间：再次播放较响亮的片段。「确认」"},
    {ui_kit::language::TraditionalChinese, "gallery-cjk-tc", "經過時間：再次播放較響亮的片段。「確認」"},
};
constexpr const char* kWrapSample =
    "更新已準備就緒。請儲存工作，正常結束應用程式後重新開啟。伺服器回應 HTTP 狀態：503。要從預設集庫中移除此預設集嗎？";

constexpr float kFacesMargin = 24.0f;
constexpr float kFaceColumn = 340.0f;

// One family per language, each holding the CJK font in that language's face.
void register_language_faces(Context& ctx) {
    // The first family stands for all three, because they are registered together in one set_fonts
    // call.
    if (ctx.fonts().definitions().has_family(named_family(kFaceSamples[0].family))) return;
    const ui_kit::CjkFontBytes& cjk = ui_kit::cjk_font_bytes();
    // Without font bytes nothing is registered, so the attempt is made again on the next frame.
    if (cjk.empty()) return;
    // Works on a copy of the current definitions, so the families already there are kept when the
    // copy is handed back.
    FontDefinitions fonts = ctx.fonts().definitions();
    for (const FaceSample& sample : kFaceSamples) {
        // The three fonts come from the same bytes; only the face chosen for the language differs.
        fonts.set_font(sample.family, FontData::from_owned(cjk.bytes, ui_kit::cjk_face_for_language(*cjk.bytes, sample.language)));
        fonts.insert_into_family(named_family(sample.family), sample.family, FontPriority::Highest);
    }
    ctx.set_fonts(std::move(fonts));
}

}  // namespace

void draw_cjk_faces_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    // This comes first because register_language_faces builds on the definitions in place at that
    // moment.
    if (!ctx.fonts().definitions().has_family(named_family(ui_kit::kEmphasisFamily))) ui_kit::install_kit_fonts(ctx);
    register_language_faces(ctx);
    const Color32 fg = ctx.style()->visuals.widgets.noninteractive.fg_stroke.color;
    const Color32 muted = scale_colour(fg, 0.6f);
    const Color32 rule = scale_colour(fg, 0.2f);
    float x = kFacesMargin;
    for (const FaceSample& sample : kFaceSamples) {
        ui_kit::paint_text(painter, {x, kFacesMargin}, Align2::left_top(), std::string(ui_kit::language_tag(sample.language)),
                           {12.0f, proportional_family()}, muted);
        const auto big = painter.layout(LayoutJob::simple(sample.sentence, {30.0f, named_family(sample.family)}, fg, kFaceColumn));
        painter.galley({x, kFacesMargin + 22.0f}, big);
        const auto small = painter.layout(LayoutJob::simple(sample.sentence, {14.0f, named_family(sample.family)}, fg, kFaceColumn));
        // Placed by the measured height of the large text, however many lines it wraps to: that
        // text starts at 22 below the margin, so 40 plus its height leaves a gap of 18.
        painter.galley({x, kFacesMargin + 40.0f + big->size().y}, small);
        x += kFaceColumn + kFacesMargin;
    }
    const float top = 260.0f;
    ui_kit::paint_text(painter, {kFacesMargin, top}, Align2::left_top(), "zh-Hant, wrapped at 9 to 14 em",
                       {12.0f, proportional_family()}, muted);
    x = kFacesMargin;
    for (const float ems : {9.0f, 10.0f, 11.0f, 12.5f, 14.0f}) {
        // One em is the font size of 16, so 9 em is 144 wide, 12.5 em is 200 and 14 em is 224.
        const float width = ems * 16.0f;
        // Index 2 is the Traditional Chinese entry, matching the language of the sample;
        // reordering the table would change the face used here.
        const auto wrapped = painter.layout(LayoutJob::simple(kWrapSample, {16.0f, named_family(kFaceSamples[2].family)}, fg, width));
        // The wrap width's edges.
        painter.line_segment({x - 2.0f, top + 22.0f}, {x - 2.0f, top + 28.0f + wrapped->size().y}, {1.0f, rule});
        // Both edge lines stand 2 outside the wrap width, so they do not touch glyphs that fill
        // the line.
        painter.line_segment({x + width + 2.0f, top + 22.0f}, {x + width + 2.0f, top + 28.0f + wrapped->size().y}, {1.0f, rule});
        painter.galley({x, top + 24.0f}, wrapped);
        x += width + kFacesMargin;
    }
}

}  // namespace veltrane::tools
