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
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at += toolkit::decode_utf8(text, at).length) starts.push_back(at);
    starts.push_back(text.size());
    return starts;
}

}  // namespace

FittedText fit_text_end(const toolkit::Painter& painter, const std::string& text, const toolkit::FontId& font,
                        float max_width) {
    const auto line = [&](std::string candidate) {
        return painter.layout_no_wrap(std::move(candidate), font, toolkit::Color32::from_premultiplied(255, 255, 255, 255));
    };
    auto whole = line(text);
    if (whole->rect.width() <= max_width + kSlack) return {std::move(whole), false};
    FittedText best{line(kEllipsis), true};
    if (best.layout->rect.width() > max_width) return best;

    const std::vector<size_t> starts = character_starts(text);
    size_t low = 0;
    size_t high = starts.size() - 1;  // characters
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        auto candidate = line(text.substr(0, starts[mid]) + kEllipsis);
        if (candidate->rect.width() <= max_width + kSlack) {
            best.layout = std::move(candidate);
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

std::shared_ptr<const toolkit::Galley> layout_text_elided(const toolkit::Painter& painter, const std::string& text,
                                                          const toolkit::FontId& font, float max_width) {
    return fit_text_end(painter, text, font, max_width).layout;
}

}  // namespace veltrane::ui_kit
