/*
 * Lays out number fields and sliders in two captioned grids, one row of a table per specimen.
 * States that come from the pointer are staged: the editors receive them as a stage value, and
 * hovered or dragged sliders are painted directly from a response filled in by hand. The remaining
 * sliders go through the real widget, and focus is requested for the one that shows it. Captions
 * double as ids for the child regions, so within a table they have to differ.
 */
#include "tools/kit_gallery/numbers_page.h"

#include <string>

#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/focus.h"
#include "toolkit/ui/ui.h"
#include "tools/kit_gallery/value_editor_fake.h"
#include "ui_kit/number_entry/number_slider.h"
#include "ui_kit/number_entry/slider_looks.h"
#include "ui_kit/text_painting.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;

constexpr float kLeft = 24.0f;
constexpr float kEditorWidth = 180.0f;
constexpr float kEditorHeight = 30.0f;
constexpr float kColumn = 220.0f;

struct EditorCase {
    const char* caption;
    float value;
    // Holds the hover and focus flags to be shown; the default leaves the editor at rest.
    ValueEditorStage stage{};
    bool disabled = false;
    std::optional<unsigned> decimals = 2;
    // Written without a leading space, which draw_value_editors adds. An empty suffix also selects
    // the 0 to 1 stepper range.
    std::string suffix{};
};

void draw_value_editors(Context& ctx, const Painter& painter, float top) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    const FontId caption{11.0f, proportional_family()};
    ui_kit::paint_text(painter, {kLeft, top}, Align2::left_top(), "Value editors", FontId{13.5f, proportional_family()},
                       theme.text);
    const EditorCase cases[] = {
        {"at rest", 0.5f, {}},
        {"increase hovered", 0.5f, {.increase_hovered = true}},
        {"focused", 0.25f, {.focused = true}},
        {"at the minimum, hovered", 0.0f, {.decrease_hovered = true}},
        {"disabled region, focused", 0.75f, {.focused = true}, true},
        {"suffix", 12.0f, {}, false, 1, "dB"},
    };
    Ui root(ctx, UiOptions::at(Rect{{0.0f, 0.0f}, {1180.0f, 760.0f}}));
    int index = 0;
    for (const EditorCase& c : cases) {
        // Four to a row: index 5 falls in column 1 of row 1, so with top at 18 it lands at x = 24
        // + 220 = 244 and y = 18 + 30 + 70 = 118.
        const Vec2 at{kLeft + static_cast<float>(index % 4) * kColumn, top + 30.0f + static_cast<float>(index / 4) * 70.0f};
        ui_kit::paint_text(painter, at, Align2::left_top(), c.caption, caption, theme.text_muted);
        // A local copy taken from the const case on every draw, so the table itself is never the
        // editor's storage.
        float value = c.value;
        // The range ends at 24 for the case with a suffix, which puts its 12 well inside. The case
        // at the minimum has 0, exactly the lower limit, to show the decrease button there.
        ui_kit::NumberFieldSpec spec{.value = value, .decimals = c.decimals, .suffix = c.suffix, .speed = 0.05,
                                     .stepper_minimum = 0.0f, .stepper_maximum = c.suffix.empty() ? 1.0f : 24.0f};
        // Puts a space between number and unit; cases without a suffix must not get one, or they
        // would end in a stray blank.
        if (!c.suffix.empty()) spec.suffix = " " + c.suffix;
        const Rect frame = Rect::from_min_size({at.x, at.y + 18.0f}, {kEditorWidth, kEditorHeight});
        Ui region = root.child(frame, Layout::left_to_right(), c.caption);
        // Has to come before the editor is added, since it is the region that carries the disabled
        // state.
        if (c.disabled) region.disable();
        show_value_editor(region, frame, spec, WidgetId::from_text(c.caption), 0.1f, c.stage);
        ++index;
    }
}

// A slider of the case drawn in a region of its own at `at`; hovering and dragging are shown by a fake
// response, focus by asking for it.
struct SliderCase {
    // The table in draw_sliders uses designated initialisers, which C++ requires in declaration
    // order, so moving a field here means reordering the entries there.
    const char* caption;
    float value;
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool is_signed = false;
    std::optional<float> default_value{};
    float width = 200.0f;
    // With neither this nor the ruler colours set, the slider takes the standard look.
    std::optional<Color32> compact{};
    std::optional<ui_kit::RulerColours> ruler{};
    bool focused = false;
    std::string unit{};
    bool hovered = false;  // standard look only, painted as the pointer would show it
    bool dragged = false;
};

// A standard slider painted in the hovered or dragged state, which a picture cannot reach by input.
void paint_staged_slider(Ui& region, const SliderCase& c, const ui_kit::NumberSliderSpec& spec) {
    const Rect rect = region.allocate_space({c.width, 38.0f});
    const ui_kit::ValueScale scale = ui_kit::make_value_scale(c.minimum, c.maximum);
    Response response;
    // A dragged slider counts as hovered too, as it would with the pointer holding it.
    response.hovered = c.hovered || c.dragged;
    response.dragged = c.dragged;
    // The track is inset at both ends, so it starts one inset in and is two insets shorter than
    // the slider. Value and zero mark are positions computed from the same scale, which keeps them
    // consistent with each other.
    const ui_kit::StandardLook look{rect.min.x + ui_kit::kSliderTrackInset, c.width - 2.0f * ui_kit::kSliderTrackInset,
                                    ui_kit::value_to_position(scale, spec.value), std::nullopt,
                                    ui_kit::signed_zero_position(scale, c.is_signed), c.is_signed};
    ui_kit::paint_slider_standard(region, rect, response, look, spec.label,
                                  ui_kit::format_slider_value(spec.value, spec.decimals, spec.unit, c.is_signed, {}));
}

void draw_slider(Ui& root, const Painter& painter, const ui_kit::KitTheme& theme, Vec2 at, const SliderCase& c,
                 uint64_t salt) {
    ui_kit::paint_text(painter, at, Align2::left_top(), c.caption, FontId{11.0f, proportional_family()},
                       theme.text_muted);
    Ui region = root.child(Rect::from_min_size({at.x, at.y + 18.0f}, {c.width + 40.0f, 50.0f}),
                           Layout::top_down(), c.caption);
    float value = c.value;
    const ui_kit::NumberSliderSpec spec{.value = value, .default_value = c.default_value, .width = c.width,
                                        .compact_colour = c.compact, .id_salt = salt, .label = "Stereo width",
                                        .unit = c.unit, .decimals = 2, .ruler_colours = c.ruler,
                                        .minimum = c.minimum, .maximum = c.maximum, .is_signed = c.is_signed};
    // The request works only if this id equals the one the slider gives itself, so the same salt
    // goes into the spec as id_salt and into child_number here. It is made before the slider is
    // shown, so that the slider can find itself focused.
    if (c.focused) request_focus(root.ctx(), region.id().child_number(salt));
    // The staged path paints only the standard look and ignores the compact and ruler colours, so
    // these flags must not be combined with them.
    if (c.hovered || c.dragged) {
        paint_staged_slider(region, c, spec);
    } else {
        ui_kit::show_number_drag(region, spec);
    }
}

void draw_sliders(Context& ctx, const Painter& painter, float top) {
    const ui_kit::KitTheme theme = ui_kit::theme_for_ctx(ctx);
    ui_kit::paint_text(painter, {kLeft, top}, Align2::left_top(), "Number sliders",
                       FontId{13.5f, proportional_family()}, theme.text);
    const Color32 green = Color32::from_rgb(72, 196, 128);
    const ui_kit::RulerColours two{Color32::from_rgb(79, 93, 240), Color32::from_rgb(250, 120, 108)};
    // Both ends have the same colour, which makes this the single-colour ruler.
    const ui_kit::RulerColours one{Color32::from_rgb(240, 170, 40), Color32::from_rgb(240, 170, 40)};
    const SliderCase cases[] = {
        {.caption = "unsigned", .value = 0.35f},
        {.caption = "signed, default mark", .value = 6.0f, .minimum = -12.0f, .maximum = 12.0f, .is_signed = true,
         .default_value = 0.0f, .unit = "dB"},
        {.caption = "focused", .value = 0.7f, .focused = true},
        {.caption = "hovered", .value = 0.5f, .hovered = true},
        {.caption = "dragged", .value = 0.55f, .dragged = true},
        {.caption = "at the minimum", .value = 0.0f},
        {.caption = "compact", .value = 0.6f, .compact = green},
        {.caption = "compact signed, default", .value = -3.0f, .minimum = -12.0f, .maximum = 12.0f,
         .is_signed = true, .default_value = 0.0f, .compact = green},
        {.caption = "ruler 180, two colours", .value = 0.4f, .width = 180.0f, .ruler = two},
        {.caption = "ruler 190, one colour", .value = 0.65f, .width = 190.0f, .ruler = one},
    };
    Ui root(ctx, UiOptions::at(Rect{{0.0f, 0.0f}, {1180.0f, 760.0f}}));
    // Salts start at 1 and the grid index is one less. The sixth case has salt 6 and index 5, so
    // with top at 200 it is placed at x = 24 + 280 = 304 and y = 200 + 30 + 90 = 320.
    uint64_t salt = 1;
    for (const SliderCase& c : cases) {
        const int index = static_cast<int>(salt - 1);
        const Vec2 at{kLeft + static_cast<float>(index % 4) * 280.0f, top + 30.0f + static_cast<float>(index / 4) * 90.0f};
        // The increment comes last, after the position has been worked out from the current salt.
        draw_slider(root, painter, theme, at, c, salt++);
    }
}

}  // namespace

void draw_numbers_page(Context& ctx, const Painter& painter, const GalleryResources&) {
    // The editors fill two rows and end at 118 + 18 + 30 = 166, which leaves the sliders' heading
    // at 200 clear. A third row of editors would run into it.
    draw_value_editors(ctx, painter, 18.0f);
    draw_sliders(ctx, painter, 200.0f);
}

}  // namespace veltrane::tools
