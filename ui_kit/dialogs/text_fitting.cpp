/*
 * Fits a line by laying out whole candidates and measuring them, not by adding up glyph widths.
 * The public fitting functions are thin fronts over one search and differ in the side they keep
 * and in whether they report the shortening. Measured layouts are plain white and get their colour
 * when painted. The home path function stands apart and works on the string alone.
 */
#include "ui_kit/dialogs/text_fitting.h"

#include <vector>

#include "toolkit/text/utf8.h"

namespace veltrane::ui_kit {
namespace {

constexpr char kEllipsis[] = "…";
// Widths within half a point of the limit still fit.
constexpr float kSlack = 0.5f;

// Byte offsets where each character of the text starts, and the text's end.
std::vector<size_t> character_starts(const std::string& text) {
    // "aé" gives 0, 1, 3. The extra end entry lets a count of characters index its own end offset;
    // an empty text gives just 0.
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at += toolkit::decode_utf8(text, at).length) starts.push_back(at);
    starts.push_back(text.size());
    return starts;
}

enum class Keep { Start, End };

// The whole text when it fits; else "…" alone when even that is too wide; else the most characters kept at
// one side with "…" on the other, found by bisection over the character count ("…" alone when none fits).
FittedText fit_text(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                    float max_width, Keep keep) {
    TextLayout whole = layout_text_line(painter, text, font);
    if (whole->rect.width() <= max_width + kSlack) return {std::move(whole), false};
    FittedText best{layout_text_line(painter, kEllipsis, font), true};
    if (best.layout->rect.width() > max_width) return best;

    const std::vector<size_t> starts = character_starts(text);
    const size_t count = starts.size() - 1;
    // With two of the four characters of "abcd" kept, the start gives "ab…" and the end, from
    // starts[4 - 2], gives "…cd".
    const auto candidate = [&](size_t kept) {
        std::string line;
        if (keep == Keep::Start) line.append(text, 0, starts[kept]);
        line.append(kEllipsis);
        if (keep == Keep::End) line.append(text, starts[count - kept]);
        return line;
    };
    // A count of low is known to fit, and counts above high are known not to, taking wider text
    // for more characters. The best layout belongs to low throughout, starting with "…" for 0.
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        // Rounds up so that low = 3, high = 4 tries 4; rounding down would try 3 for ever.
        const size_t mid = (low + high + 1) / 2;
        TextLayout trial = layout_text_line(painter, candidate(mid), font);
        if (trial->rect.width() <= max_width + kSlack) {
            best.layout = std::move(trial);
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

}  // namespace

TextLayout layout_text_line(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font) {
    return painter.layout_no_wrap(text, font, toolkit::Color32::from_premultiplied(255, 255, 255, 255));
}

void paint_text_layout(const toolkit::Painter& painter, float x, float y, const TextLayout& layout,
                       toolkit::Color32 colour) {
    // A null layout paints nothing.
    if (layout) painter.galley({x, y}, layout, colour);
}

FittedText fit_text_end(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                        float max_width) {
    return fit_text(painter, text, font, max_width, Keep::Start);
}

TextLayout layout_text_elided(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                              float max_width) {
    return fit_text_end(painter, text, font, max_width).layout;
}

TextLayout fit_text_start(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                          float max_width) {
    return fit_text(painter, text, font, max_width, Keep::End).layout;
}

std::string shorten_home_path(std::string_view path) {
    for (const std::string_view prefix : {std::string_view("/home/"), std::string_view("/Users/")}) {
        if (!path.starts_with(prefix)) continue;
        std::string shown("~");
        // Searches past the prefix's own slash: in "/home/anna/Music" it finds index 10 and
        // appends "/Music".
        if (const size_t slash = path.find('/', prefix.size()); slash != std::string_view::npos) {
            shown.append(path.substr(slash));
        }
        return shown;
    }
    return std::string(path);
}

}  // namespace veltrane::ui_kit
