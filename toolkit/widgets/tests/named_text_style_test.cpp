// A text style registered by name in a region's own style: the texts of that region use it, as the
// override or as the drag value's style, while the parent region and the shared style never see it.
#include <gtest/gtest.h>

#include <utility>

#include "toolkit/ui/button.h"
#include "toolkit/ui/label.h"
#include "toolkit/widgets/drag_value.h"
#include "toolkit/widgets/tests/widget_fixture.h"

namespace veltrane::toolkit::testing {
namespace {

const TextStyle kFieldStyle = TextStyle::named("field-value");
const FontId kFieldFont{21.0f, {FontFamily::Kind::Monospace, {}}};

// Each text of the frame with the font it was laid out in, in drawing order.
std::vector<std::pair<std::string, FontId>> texts_with_fonts(const FrameResult& frame) {
    std::vector<std::pair<std::string, FontId>> texts;
    for (const ClippedShape& shape : all_shapes(frame)) {
        if (const auto* text = std::get_if<TextShape>(&shape.shape)) {
            const LayoutJob& job = text->galley->job;
            texts.emplace_back(job.text, job.sections.at(0).format.font_id);
        }
    }
    return texts;
}

// A label, a drag value showing "7" and a button, in a region of their own (whose style `setup` changes)
// between a label and a drag value showing "3" in the root region.
FrameResult show_with_region_style(Harness& harness, const std::function<void(Style&)>& setup) {
    float inner_value = 7.0f;
    float outer_value = 3.0f;
    return run_in_root(harness, {}, [&](Ui& ui) {
        label(ui, "before");
        ui.allocate_ui_with_layout({300.0f, 200.0f}, Layout::top_down(), [&](Ui& region) {
            setup(region.style_mut());
            label(region, "inside");
            DragValue(inner_value).id(WidgetId::from_text("inner")).show(region);
            Button{"press"}.show(region);
        });
        label(ui, "after");
        DragValue(outer_value).id(WidgetId::from_text("outer")).show(ui);
    });
}

TEST(NamedTextStyles, TheRegionsOverrideReachesItsTextsAndStopsAtTheRegion) {
    Harness harness;
    const StyleHandle shared = harness.context().style();
    const Style& s = *shared;
    const auto texts = texts_with_fonts(show_with_region_style(harness, [](Style& style) {
        style.text_styles[kFieldStyle] = kFieldFont;
        style.override_text_style = kFieldStyle;
    }));
    const std::vector<std::pair<std::string, FontId>> expected = {
        {"before", s.font_of(TextStyle::Body)},   {"inside", kFieldFont}, {"7", kFieldFont}, {"press", kFieldFont},
        {"after", s.font_of(TextStyle::Body)}, {"3", s.font_of(TextStyle::Button)},
    };
    EXPECT_EQ(texts, expected);
    // The region changed a copy: the shared style in force is the same object and lacks the name.
    EXPECT_EQ(harness.context().style(), shared);
    EXPECT_FALSE(shared->text_styles.contains(kFieldStyle));
}

TEST(NamedTextStyles, TheDragValuesOwnStyleByNameLeavesOtherTextsAlone) {
    Harness harness;
    const Style& s = *harness.context().style();
    const auto texts = texts_with_fonts(show_with_region_style(harness, [](Style& style) {
        style.text_styles[kFieldStyle] = kFieldFont;
        style.drag_value_text_style = kFieldStyle;
    }));
    const std::vector<std::pair<std::string, FontId>> expected = {
        {"before", s.font_of(TextStyle::Body)}, {"inside", s.font_of(TextStyle::Body)}, {"7", kFieldFont},
        {"press", s.font_of(TextStyle::Button)}, {"after", s.font_of(TextStyle::Body)}, {"3", s.font_of(TextStyle::Button)},
    };
    EXPECT_EQ(texts, expected);
}

TEST(NamedTextStyles, AnOverrideByAMissingNameFallsBackToTheBodyFont) {
    Harness harness;
    const Style& s = *harness.context().style();
    const auto texts = texts_with_fonts(show_with_region_style(harness, [](Style& style) {
        style.override_text_style = TextStyle::named("never-registered");
    }));
    const FontId body = s.font_of(TextStyle::Body);
    const std::vector<std::pair<std::string, FontId>> expected = {
        {"before", body}, {"inside", body}, {"7", body}, {"press", body}, {"after", body}, {"3", s.font_of(TextStyle::Button)},
    };
    EXPECT_EQ(texts, expected);
}

}  // namespace
}  // namespace veltrane::toolkit::testing
