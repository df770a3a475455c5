/*
 * Draws the Help rows and the recent projects list, and turns stored paths into text fit for
 * display. Path bytes need not be UTF-8, so they are first checked or repaired, and then counted
 * and cut by whole characters. A click closes the open menus and is reported through the caller's
 * flags or the returned choice; nothing is opened or cleared here.
 */
#include "ui_kit/menu/kit_menus.h"

#include "base/unicode_text.h"
#include "toolkit/ui/label.h"
#include "toolkit/ui/popup.h"
#include "toolkit/ui/tooltip.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/menu/menu_row.h"

namespace veltrane::ui_kit {

using toolkit::Ui;

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kMenuEllipsis = "…";

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one.
size_t sequence_length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The text must not be empty. The callers in this file test that before each call.
    const unsigned char lead = byte(0);
    size_t length = 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, F5 and above lie past U+10FFFF, and 80 to BF are
    // continuation bytes, so none of them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    // ED A0 80 would encode U+D800, the first surrogate; likewise F4 90 would begin at U+110000.
    if (lead == 0xED && byte(1) >= 0xA0) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;
    return length;
}

// The text with every byte that starts no well-formed sequence shown as U+FFFD.
std::string displayable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = sequence_length(text);
        if (length == 0) {
            out += kReplacement;
            // Skipping a single byte lets the scan pick up again at the next good character. A
            // cut-off E2 82 therefore shows as two replacement marks.
            text.remove_prefix(1);
        } else {
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return out;
}

// The first `count` characters of valid UTF-8 text, and whether any were left over.
std::pair<std::string_view, bool> first_characters(std::string_view text, size_t count) {
    // Characters here are code points. The returned view points into the given text, which must
    // outlive it.
    size_t at = 0;
    for (size_t taken = 0; taken < count && at < text.size(); ++taken) at += sequence_length(text.substr(at));
    return {text.substr(0, at), at < text.size()};
}

size_t character_count(std::string_view text) {
    size_t count = 0;
    // Needs valid UTF-8: a length of 0 would leave the position where it is, and the loop would
    // not end.
    for (size_t at = 0; at < text.size(); ++count) at += sequence_length(text.substr(at));
    return count;
}

void close_menus(Ui& region) { toolkit::close_all_popups(region.ctx()); }

}  // namespace

RecentProjectText recent_project_text(std::string_view path) {
    RecentProjectText text;
    text.tooltip = displayable(path);
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the name is checked, so a bad byte in a folder name does not hide a good file name. A
    // path ending in a slash has an empty name and falls back to the whole path.
    const bool use_name = !name.empty() && is_valid_utf8(name);
    const std::string shown = use_name ? std::string(name) : text.tooltip;
    if (character_count(shown) > kRecentLabelMaxChars) {
        // A text of 38 characters becomes 36 and the ellipsis, 37 in all, while one of exactly 37
        // stays whole.
        text.label = std::string(first_characters(shown, kRecentLabelMaxChars - 1).first);
        text.label += kMenuEllipsis;
    } else {
        text.label = shown;
    }
    return text;
}

void help_menu_items(Ui& region, const TextCatalog& app_catalog, HelpMenuFlags& flags) {
    MenuRow shortcuts = menu_row_label(std::string(translate_text(app_catalog, "Keyboard shortcuts")));
    shortcuts.icon = IconId::Keyboard;
    if (show_menu_row(region, true, shortcuts).clicked) {
        // Flags are raised here and not lowered; resetting them is left to the caller.
        flags.show_shortcuts = true;
        close_menus(region);
    }
    MenuRow about = menu_row_label(about_title_text(app_catalog.active));
    about.icon = IconId::Info;
    if (show_menu_row(region, true, about).clicked) {
        flags.show_about = true;
        close_menus(region);
    }
}

RecentProjectsChoice recent_projects_menu(Ui& region, const TextCatalog& app_catalog, std::span<const std::string> paths) {
    RecentProjectsChoice choice;
    for (size_t i = 0; i < paths.size(); ++i) {
        RecentProjectText text = recent_project_text(paths[i]);
        MenuRow row = menu_row_label(std::move(text.label));
        row.icon = IconId::Folder;
        const toolkit::Response response = show_menu_row(region, true, row);
        toolkit::show_hover_text(region, response, text.tooltip);
        // The loop goes on after a click so that the remaining rows are still drawn in this pass.
        // The index refers to the span passed in, so it must be used with that same list.
        if (response.clicked) choice = {RecentProjectsChoice::Kind::Open, i};
    }
    toolkit::separator(region);
    MenuRow clear = menu_row_label(std::string(translate_text(app_catalog, "Clear list")));
    clear.icon = IconId::Close;
    if (show_menu_row(region, true, clear).clicked) choice = {RecentProjectsChoice::Kind::Clear, 0};
    // Closing waits until the last row has been drawn. An empty list still shows the separator and
    // the clearing row.
    if (choice.kind != RecentProjectsChoice::Kind::None) close_menus(region);
    return choice;
}

}  // namespace veltrane::ui_kit
