#pragma once
// A 1000 × 700 screen for sheets driven frame by frame, and what tests look up in its last frame: widgets
// by role and accessible name, texts and their colours.
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/testing/harness.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/i18n/language_code.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit::testing {

inline const toolkit::Vec2 kOnBackdrop{30, 650};

// The rig's part every entry sheet shares: a 1000 × 700 screen, a theme, frame after frame.
struct SheetScreen {
    toolkit::testing::Harness harness;
    KitTheme theme = dark_theme();
    LanguageCode language = language::English;
    toolkit::testing::FrameResult frame;

    SheetScreen() { harness.base_input().screen_rect = {{0, 0}, {1000, 700}}; }

    // The first widget of the role with the accessible name.
    const toolkit::AccessNode* node(std::string_view label, toolkit::AccessRole role = toolkit::AccessRole::Button) const {
        for (const auto& n : frame.access.nodes) {
            if (n.label == label && n.role == role) return &n;
        }
        return nullptr;
    }
    toolkit::Vec2 centre_of(std::string_view label) const {
        const toolkit::AccessNode* found = node(label);
        if (!found || !frame.response(found->id)) return toolkit::Vec2{-1, -1};
        return toolkit::rect_center(frame.response(found->id)->rect);
    }
    std::vector<toolkit::TextShape> texts() const { return only<toolkit::TextShape>(testing::frame_shapes(frame)); }
    std::optional<toolkit::Color32> colour_of(std::string_view text) const {
        for (const auto& shape : texts()) {
            if (shape.galley->job.text == text) {
                return shape.override_color ? *shape.override_color : shape.galley->job.sections.at(0).format.color;
            }
        }
        return std::nullopt;
    }
    bool shows(std::string_view text) const { return colour_of(text).has_value(); }
};

}  // namespace veltrane::ui_kit::testing
