/*
 * Lays out a grid of small response graphs, one cell per parameter, with the inactive face on the
 * left of each cell and the active one on the right. One sample patch is built per draw and feeds
 * both the response computed for a parameter and its knob position, so curve and knob agree. A row
 * of the table supplies the parameter, the stage page whose style it takes and its two accents.
 * The window theme then decides which accent is used, and each face is painted through the shared
 * stage glyph code.
 */
#include "tools/kit_gallery/response_faces_page.h"

#include <string>

#include "app/views/glyphs/stage_glyph_face.h"
#include "toolkit/text/font_definitions.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

constexpr float kResponseFacesLeft = 24.0f;
constexpr float kTop = 20.0f;
constexpr Vec2 kKnob{124.0f, 96.0f};
constexpr float kPairGap = 4.0f;
// Pitch from one pair to the next: two knobs of 124, the 4 between them and 20 of space, 272 in
// all. The row pitch is 96 + 44 = 140, which holds the caption above the knob (18) and the state
// label below it.
constexpr float kResponseFacesColumn = 2.0f * kKnob.x + kPairGap + 20.0f;
constexpr float kResponseFacesRow = kKnob.y + 44.0f;
constexpr int kColumns = 5;


struct FaceCase {
    ParamId id;
    uint8_t tab;  // the stage page: Dynamics, Colour and Limit draw faces on a raised dark panel
    Color32 dark_accent;
    Color32 light_accent;
};

// The accents have to stay above kFaces, which copies them into its rows as it is initialised.
const Color32 kTone = Color32::from_rgb(255, 201, 83);
const Color32 kToneLight = Color32::from_rgb(168, 104, 8);
const Color32 kContour = Color32::from_rgb(183, 143, 255);
const Color32 kContourLight = Color32::from_rgb(104, 64, 190);
const Color32 kDynamics = Color32::from_rgb(248, 197, 136);
const Color32 kColour = Color32::from_rgb(255, 188, 70);
const Color32 kImage = Color32::from_rgb(75, 173, 255);
const Color32 kImageLight = Color32::from_rgb(20, 100, 190);
const Color32 kLimit = Color32::from_rgb(57, 240, 214);

// The order here is the drawing order, five to a row, so the 17 entries fill three rows and put
// two faces in a fourth.
const FaceCase kFaces[] = {
    {ParamId::LowCut, 0, kTone, kToneLight},          {ParamId::Bass, 0, kTone, kToneLight},
    {ParamId::Body, 0, kTone, kToneLight},            {ParamId::Presence, 0, kTone, kToneLight},
    {ParamId::Air, 0, kTone, kToneLight},             {ParamId::BassControl, 1, kContour, kContourLight},
    {ParamId::LowMidControl, 1, kContour, kContourLight}, {ParamId::HarshnessControl, 1, kContour, kContourLight},
    {ParamId::Ratio, 2, kDynamics, kDynamics},        {ParamId::Attack, 2, kDynamics, kDynamics},
    {ParamId::Release, 2, kDynamics, kDynamics},      {ParamId::CompressionMix, 2, kDynamics, kDynamics},
    {ParamId::SaturationMix, 3, kColour, kColour},    {ParamId::Width, 4, kImage, kImageLight},
    {ParamId::Balance, 4, kImage, kImageLight},       {ParamId::LimiterRelease, 5, kLimit, kLimit},
    {ParamId::StereoLink, 5, kLimit, kLimit},
};

// Starts from the default patch and overrides the listed values. Threshold and Drive have no face
// in kFaces but are set too, because every response is computed from the whole patch.
Patch gallery_patch() {
    Patch patch = default_patch();
    const std::pair<ParamId, float> settings[] = {
        {ParamId::LowCut, 40},       {ParamId::Bass, 5},          {ParamId::Body, -4},
        {ParamId::Presence, 6},      {ParamId::Air, 3},           {ParamId::BassControl, 50},
        {ParamId::LowMidControl, 70}, {ParamId::HarshnessControl, 30}, {ParamId::Ratio, 4},
        {ParamId::Threshold, -30},   {ParamId::Attack, 20},       {ParamId::Release, 300},
        {ParamId::CompressionMix, 60}, {ParamId::Drive, 12},      {ParamId::SaturationMix, 70},
        {ParamId::Width, 140},       {ParamId::Balance, 20},      {ParamId::LimiterRelease, 120},
        {ParamId::StereoLink, 40},
    };
    for (const auto& [id, value] : settings) set_patch_value(patch, id, value);
    return patch;
}

bool on_backdrop(uint8_t tab) { return tab == 2 || tab == 3 || tab == 5; }

void paint_face(Context& ctx, const Painter& painter, const ui_kit::KitTheme& theme, const FaceCase& face,
                const std::shared_ptr<const ParameterResponse>& response, Rect knob, float position, bool active) {
    DialFace dial;
    dial.style = stage_style(face.tab);
    // The condition groups as (dark theme or backdrop page): a face on the dark backdrop keeps its
    // dark accent even when the window theme is light.
    dial.colour = theme.dark || on_backdrop(face.tab) ? face.dark_accent : face.light_accent;
    dial.parameter_id = index_of(face.id);
    dial.shape = DialShape::ResponseFace;
    dial.page_tab = face.tab;
    KnobState state;
    state.knob_rect = knob;
    state.position = position;
    state.active = active;
    // Off the backdrop, active faces are tinted toward the window's text colour.
    DialPalette palette = dark_face_palette();
    palette[4] = theme.text;
    stage_glyph_face(ctx, dial, painter.with_clip_rect(knob), state, palette, response);
}

}  // namespace

void draw_response_faces_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    painter.rect_filled(painter.clip_rect(), CornerRadius{}, theme.background);
    const Patch patch = gallery_patch();
    const FontId caption_font{11.0f, proportional_family()};
    int index = 0;
    for (const FaceCase& face : kFaces) {
        // Index 7, HarshnessControl, lands in column 2 of row 1: x = 24 + 2 * 272 = 568 and y = 20
        // + 140 = 160.
        const Vec2 at{kResponseFacesLeft + static_cast<float>(index % kColumns) * kResponseFacesColumn,
                      kTop + static_cast<float>(index / kColumns) * kResponseFacesRow};
        ++index;
        // Computed once per parameter and shared by both faces, since being active changes the
        // knob state and not the curve.
        const auto response = compute_parameter_response(index_of(face.id), 48000, patch);
        const std::string name(param_spec(face.id).name);
        ui_kit::paint_text(painter, at, Align2::left_top(), name, caption_font, theme.text);
        for (bool active : {false, true}) {
            const Vec2 knob_at = at + Vec2{active ? kKnob.x + kPairGap : 0.0f, 18.0f};
            ui_kit::paint_text(painter, knob_at + Vec2{kKnob.x / 2.0f, kKnob.y + 6.0f}, Align2::center_top(),
                               active ? "active" : "inactive", caption_font, theme.text_muted);
            paint_face(ctx, painter, theme, face, response, Rect::from_min_size(knob_at, kKnob),
                       patch_value_normalized(patch, face.id), active);
        }
    }
}

}  // namespace veltrane::tools
