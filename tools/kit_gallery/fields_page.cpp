/*
 * Fills four side-by-side columns with search fields, text inputs, scrolling sheet bodies and
 * select boxes in their various states. The page function calls one helper per column, and each
 * opens its own column under its own name. Edited text and selections live in function statics,
 * because the controls work on them through pointers or references and the values must outlast the
 * frame. Some states are forced anew on each frame: keyboard focus, the revealed secret and the
 * open popup.
 */
#include "tools/kit_gallery/fields_page.h"

#include <string>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/ui.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/components/search_field/search_field.h"
#include "ui_kit/components/select/select.h"
#include "ui_kit/components/sheet_body_scroll.h"
#include "ui_kit/components/text_input/text_input.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::tools {
namespace {

using namespace toolkit;
using ui_kit::ControlSize;
using ui_kit::FieldStatus;
using ui_kit::IconId;


void search_fields(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.search", 20, 300);
    // Static, since each field edits its string in place and the text would otherwise be reset on
    // each frame. The narrow fields have one string each, so typing in one does not change the
    // others.
    static std::string empty, query = "reverb", focused = "", narrow[3] = {"eq", "eq", "eq"}, off = "limiter";
    // Takes the region as a parameter so that the same set-up serves the column, a narrowed scope
    // and a disabled one. The source number must differ for each field, as it feeds the field's
    // id.
    const auto field_in = [&](Ui& region, uint64_t source, std::string& text, std::optional<float> width,
                              std::optional<std::string> suffix) {
        ui_kit::SearchFieldOptions o;
        o.id_source = source;
        o.text = &text;
        o.width = width;
        o.placeholder = "Search presets";
        o.clear_label = "Clear";
        o.suffix = std::move(suffix);
        return ui_kit::search_field_input(region, o);
    };
    const auto field = [&](uint64_t source, std::string& text, std::optional<float> width,
                           std::optional<std::string> suffix = {}) {
        return field_in(ui, source, text, width, std::move(suffix));
    };
    page_caption(ui, "Empty, with a count badge");
    field(1, empty, {}, "128");
    page_caption(ui, "With text");
    field(2, query, {});
    page_caption(ui, "Focused");
    const auto out = field(3, focused, {}, "128");
    // The id is known only once the field has been drawn, so the request follows it. It is
    // repeated on each frame, which brings the focus back here if it moves elsewhere.
    request_focus(ctx, out.response.id);
    const float widths[] = {50, 60, 90};
    for (int i = 0; i < 3; ++i) {
        std::string title = std::to_string(static_cast<int>(widths[i]));
        title.append(" points wide");
        page_caption(ui, title);
        // The field never takes less than 72 while there is room: narrow the space to see the smaller ones.
        ui.scope([&](Ui& slim) {
            slim.set_max_width(widths[i]);
            // Sources 10 to 12 keep these three clear of fields 1 to 3 above and 20 below.
            field_in(slim, 10 + i, narrow[i], widths[i], "9");
        });
    }
    page_caption(ui, "Disabled");
    ui.scope([&](Ui& off_region) {
        off_region.disable();
        field_in(off_region, 20, off, {}, {});
    });
}

void text_inputs(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.inputs", 360, 300);
    // Indexed by the same number that serves as the input's id source, so a new input needs an
    // unused index below 12.
    static std::string values[12] = {"Warm master", "Night mix", "Mastering bus", "x", "hunter2", "hunter2",
                                     "12.5",        "-14",       "Club set",      "a1b2c3", "Final", "Locked"};
    // The options come by value: callers set only what is special about a sample, and the fields
    // assigned here overwrite whatever they held.
    const auto input = [&](uint64_t source, ui_kit::TextInputOptions o) {
        o.id_source = source;
        o.text = &values[source];
        o.placeholder = "Preset name";
        o.show_label = "Show";
        o.hide_label = "Hide";
        ui_kit::show_text_input(ui, o);
    };
    const std::pair<const char*, FieldStatus> statuses[] = {
        {"None", FieldStatus::none()},
        {"Valid", FieldStatus::valid()},
        {"Warning", FieldStatus::warning("A preset with a similar name exists.")},
        {"Error", FieldStatus::error("Names may not contain a slash.")},
    };
    // The loop index picks the status and also the text and id, so inputs 0 to 3 belong to the
    // four statuses.
    for (uint64_t i = 0; i < 4; ++i) {
        page_caption(ui, statuses[i].first);
        ui_kit::TextInputOptions o;
        o.status = statuses[i].second;
        input(i, o);
    }
    ui_kit::TextInputOptions secret;
    secret.secret = true;
    page_caption(ui, "Secret, hidden");
    input(4, secret);
    page_caption(ui, "Secret, revealed");
    // Sets the flag before the input is drawn, so the text is already revealed in this frame. The
    // 5 must match the source passed to input below, and the id must come from the same ui. It is
    // written on each frame, so hiding the text does not last.
    ctx.memory().write<bool>(ui_kit::reveal_flag_id(ui.id().child_number(5)), true);
    input(5, secret);
    ui_kit::TextInputOptions prefix;
    prefix.prefix = "dB";
    page_caption(ui, "Prefix and suffix");
    prefix.suffix = "LUFS";
    input(7, prefix);
    ui_kit::TextInputOptions icon;
    icon.icon = IconId::Lock;
    icon.monospace = true;
    page_caption(ui, "Icon, monospace");
    input(9, icon);
    ui_kit::TextInputOptions large;
    large.size = ControlSize::Large;
    page_caption(ui, "Large");
    input(10, large);
    page_caption(ui, "Disabled");
    // Disables the whole column from here on and not just one input, so this sample has to stay
    // last.
    ui.disable();
    input(11, {});
}

void sheet_bodies(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.bodies", 700, 300);
    // Both samples use the same dimensions and differ only in their id and number of lines, so 3
    // lines show the short case and 20 the scrolling one.
    const auto body = [&](const char* sheet, int lines) {
        ui.scope([&](Ui& region) {
            ui_kit::sheet_body_scroll(region, {6, 6}, 280, WidgetId::from_text(sheet), 150, [&](Ui& inner) {
                for (int i = 1; i <= lines; ++i) {
                    std::string line = "Line ";
                    line.append(std::to_string(i)).append(" of the sheet's body text.");
                    Label(line).show(inner);
                }
            });
        });
    };
    page_caption(ui, "Sheet body, short");
    body("gallery.short", 3);
    page_caption(ui, "Sheet body that scrolls");
    body("gallery.tall", 20);
}

ui_kit::SelectOption select_option(const char* label, const char* detail = nullptr,
                                   IconId icon = ui_kit::kNoIconId) {
    ui_kit::SelectOption o;
    o.label = label;
    // A null detail leaves the field as it is; assigning a string from a null pointer would be
    // undefined.
    if (detail) o.detail = detail;
    o.icon = icon;
    return o;
}

void selects(Context& ctx) {
    Ui ui = page_column(ctx, "gallery.selects", 1040, 320);
    static std::vector<ui_kit::SelectOption> devices = {
        select_option("Built-in Audio", "Analog stereo output", IconId::Speaker),
        select_option("USB Interface", "2 in, 4 out, 96 kHz", IconId::Usb),
        select_option("HDMI Monitor", "Digital stereo, unavailable", IconId::Monitor),
        select_option("Bluetooth Headphones", "High latency, not for mastering", IconId::Headphones),
        select_option("Default device"),
    };
    // These indices refer to the list above: 2 is the HDMI entry, 3 the Bluetooth one and 4 the
    // default device. The list is built once, and setting the same flags again on later frames
    // changes nothing.
    devices[2].enabled = false;
    devices[3].separator_before = true;
    devices[4].separator_before = true;
    static std::vector<ui_kit::SelectOption> buffers = {select_option("64 samples"), select_option("128 samples"),
                                                        select_option("256 samples"), select_option("512 samples")};
    // Each selection is an index into its list: buffer 2 is "256 samples", device 1 is "USB
    // Interface", and an empty optional means nothing is chosen. They are static so that a choice
    // made in the gallery stays.
    static std::optional<size_t> chosen_buffer = 2, no_buffer, chosen_device = 1, off_choice = 0;
    static std::string query = "i";
    const auto select = [&](uint64_t salt, std::optional<size_t>& selection, const std::vector<ui_kit::SelectOption>& list,
                            auto&& adjust) {
        ui_kit::SelectOptions o;
        o.id_salt = salt;
        o.width = 260.0f;
        // Runs after the common settings, so a sample can override them as well as add its own.
        adjust(o);
        ui_kit::show_select(ui, o, selection, list);
    };
    page_caption(ui, "Bordered, closed");
    select(1, chosen_buffer, buffers, [](ui_kit::SelectOptions&) {});
    page_caption(ui, "Quiet, with an icon, nothing chosen");
    select(2, no_buffer, buffers, [](ui_kit::SelectOptions& o) {
        o.variant = 1;
        o.icon = IconId::Clock;
    });
    page_caption(ui, "Disabled");
    ui.scope([&](Ui& off) {
        off.disable();
        // Built by hand because the select helper draws into the column itself, not into the
        // disabled region.
        ui_kit::SelectOptions o;
        o.id_salt = 3;
        o.width = 260.0f;
        ui_kit::show_select(off, o, off_choice, buffers);
    });
    page_caption(ui, "Open, with a search row and a typed filter");
    // Opened before the select is drawn, so the popup is there in the same frame. The id is
    // derived from the select's salt, so the 4 must match the call below; another number would
    // open nothing visible. The call is repeated on each frame, so the popup does not stay closed.
    open_popup(ctx, ui.id().child_number(4).child("popup"));
    select(4, chosen_device, devices, [](ui_kit::SelectOptions& o) {
        o.search = ui_kit::SelectSearch{&query, "Filter devices"};
        o.max_popup_height = 320.0f;
    });
}

}  // namespace

// The columns start at 20, 360, 700 and 1040; the first three are 300 wide, which leaves 40
// between neighbours.
void draw_fields_page(Context& ctx, const Painter& /*painter*/, const GalleryResources& /*res*/) {
    search_fields(ctx);
    text_inputs(ctx);
    sheet_bodies(ctx);
    selects(ctx);
}

}  // namespace veltrane::tools
