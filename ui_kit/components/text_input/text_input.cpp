/*
 * Runs a one-line text field: each pass recomputes the geometry, edits the caller's string and
 * paints the frame from the result. The outer function settles id, size and text size, then calls
 * the content function inside an allocated region. There the affix widths give the insets, the
 * insets give the text rect, and the edit runs in that rect. Frame slots must be reserved before
 * the edit and filled after it, because the frame depends on the focus in the edit's response.
 */
#include "ui_kit/components/text_input/text_input.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "toolkit/memory/memory.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/ui/rect_ops.h"
#include "toolkit/widgets/text_edit.h"
#include "ui_kit/components/search_field/search_field.h"
#include "ui_kit/components/text_input/text_input_frame.h"
#include "ui_kit/theme/theme_lookup.h"
#include "ui_kit/theme/theme_visuals.h"

namespace veltrane::ui_kit {

using toolkit::Rect;
using toolkit::Ui;
using toolkit::WidgetId;

namespace {

constexpr float kDefaultSideInset = 10.0f;
// The icon is painted 14.5 wide around x = 14, so it ends at 21.25 and leaves 4.75 before text
// starting at 26.
constexpr float kIconInset = 26.0f;
constexpr float kEyeReserve = 26.0f;
constexpr float kCheckReserve = 20.0f;
constexpr float kAffixTextSize = 12.0f;

}  // namespace

WidgetId reveal_flag_id(WidgetId field_id) { return field_id.child("reveal-secret"); }

TextInputInsets text_input_insets(const TextInputOptions& options, float prefix_width, float suffix_width) {
    const float side = options.side_inset.value_or(kDefaultSideInset);
    TextInputInsets insets;
    insets.left = static_cast<uint8_t>(options.icon) != kNoIcon ? kIconInset : side;
    insets.prefix = options.prefix ? prefix_width + 3.0f : 0.0f;
    insets.eye = options.secret ? kEyeReserve : 0.0f;
    insets.check = options.status.kind == FieldStatusKind::Valid && !options.secret ? kCheckReserve : 0.0f;
    const float suffix = options.suffix ? suffix_width + 8.0f : 0.0f;
    // The reserves add up, while the side inset is only a floor: a valid field with a 20-wide
    // suffix gets 20 + 28 = 48, and one with nothing on the right gets the default 10.
    insets.right = std::max(side, insets.eye + insets.check + suffix);
    return insets;
}

Rect text_input_text_rect(const Rect& field, const TextInputInsets& insets) {
    // Capping the left edge first keeps 24 for the text when the insets outgrow the field: in a
    // field from 0 to 64 with an icon and a 30-wide prefix, left is min(40, 59) = 40 and right is
    // 64, even if an eye asks for 26.
    const float left = std::min(field.max.x - 24.0f, field.min.x + insets.left + insets.prefix);
    const float right = std::min(field.max.x, std::max(left + 24.0f, field.max.x - insets.right));
    return {{left, field.min.y}, {right, field.max.y}};
}

toolkit::Response show_text_input(Ui& region, const TextInputOptions& options) {
    const KitTheme theme = theme_for_ui(region);
    // Fields in one region need distinct id sources: equal ones give the same field id and so
    // share the reveal flag, the edit's id and the focus transition.
    const WidgetId field_id = region.id().child_number(options.id_source);
    const ControlMetrics metrics = control_metrics(options.size, theme, has_square_corners(region.style()));
    const float height = options.height.value_or(metrics.height);
    const float text_size = options.text_size.value_or(metrics.text_size);
    const float width = fit_control_width(region, options.width.value_or(kTextInputWidth), kTextInputMinWidth);
    auto [used, response] = region.allocate_ui_with_layout({width, height}, toolkit::Layout::top_down(), [&](Ui& child) {
        return text_input_content(child, options, width, height, text_size, metrics.corner_radius, theme, field_id);
    });
    (void)used;
    return response;
}

toolkit::Response text_input_content(Ui& region, const TextInputOptions& options, float width, float height,
                                     float text_size, uint8_t corner_radius, const KitTheme& theme, WidgetId field_id) {
    assert(options.text != nullptr);
    toolkit::Context& ctx = region.ctx();
    region.set_item_spacing({region.item_spacing().x, 4.0f});
    const Rect field = Rect::from_min_size(region.available_rect().min, {width, height});
    const toolkit::Painter painter = region.painter();
    const FieldFrameSlots slots = reserve_field_frame_slots(painter);

    bool revealed = options.secret && ctx.memory().read_or_default<bool>(reveal_flag_id(field_id));

    const toolkit::FontId affix_font{kAffixTextSize, toolkit::proportional_family()};
    std::shared_ptr<const toolkit::Galley> prefix, suffix;
    // Laid out before anything is placed because the widths feed the insets; the frame painter
    // reuses these layouts. An absent affix stays null and counts as width 0.
    if (options.prefix) prefix = painter.layout_no_wrap(*options.prefix, affix_font, theme.text_muted);
    if (options.suffix) suffix = painter.layout_no_wrap(*options.suffix, affix_font, theme.text_muted);
    const TextInputInsets insets =
        text_input_insets(options, prefix ? prefix->size().x : 0.0f, suffix ? suffix->size().x : 0.0f);
    const Rect text_rect = text_input_text_rect(field, insets);

    const toolkit::FontId font = options.monospace ? toolkit::FontId{text_size - 0.5f, toolkit::monospace_family()}
                                                   : toolkit::FontId{text_size, toolkit::proportional_family()};
    const WidgetId input_id = field_id.child("text");
    const float margin_y = theme.comfortable ? 4.0f : 2.0f;
    const std::string salt = std::to_string(field_id.value()) + "field";
    Ui edit_region = region.child(text_rect, toolkit::Layout::centered_and_justified(toolkit::Direction::LeftToRight), salt);
    toolkit::Response response = toolkit::TextEdit(*options.text)
                                     .id(input_id)
                                     .font(font)
                                     .masked(options.secret && !revealed)
                                     .editable(region.is_enabled())
                                     .desired_width(text_rect.width())
                                     .hint_text(options.placeholder, theme.text_muted)
                                     .margin({0.0f, 0.0f, margin_y, margin_y})
                                     .frame(false)
                                     .show(edit_region);
    // The edit's region covers only the text rect, so the cursor is moved past the whole field to
    // put the message line beneath it.
    region.advance_cursor_after_rect(field);

    if (toolkit::AccessNode* node = ctx.described(input_id)) {
        node->label = options.accessible_label.value_or(options.placeholder);
        // Cleared first so that a status without a message leaves no description. A warning is
        // described but not marked invalid.
        node->description.clear();
        node->invalid = options.status.kind == FieldStatusKind::Error;
        const bool explained = options.status.kind == FieldStatusKind::Warning || node->invalid;
        if (explained && !options.status.message.empty()) node->description = options.status.message;
    }

    // The edit above has already applied the mask, so a flip here shows from the next pass.
    if (options.secret) {
        reveal_secret_button(region, field, field_id, theme, options.show_label, options.hide_label, revealed);
    }
    // A field out of view skips the frame, and with it the focus animation step, but its edit and
    // message line still run.
    if (region.is_visible() && toolkit::rects_intersect(field, region.clip_rect())) {
        paint_text_input_frame(region, {field, text_rect, insets, response, field_id, slots, theme, prefix, suffix,
                                        options.icon, corner_radius, options.status.kind});
    }
    show_field_message(region, width, theme, options.status);
    return response;
}

}  // namespace veltrane::ui_kit
