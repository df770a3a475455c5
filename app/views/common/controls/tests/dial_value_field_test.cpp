// The dial's value field through the harness on the default silent view: typed values in English and
// German with the requests they push, the clamp to the range, a switch, Escape restoring the value from
// before the edit, the drag's bracketed requests, the width in a narrow column, the underline and the
// accessibility node.
#include "app/views/common/controls/dial_value_field.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/testing/studio_view_fixtures.h"
#include "app/text/studio_numbers.h"
#include "app/views/common/controls/dial_colours.h"
#include "toolkit/ui/access_records.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using namespace toolkit::testing;
using toolkit::Key;
using toolkit::Rect;
using toolkit::Vec2;
using namespace ui_kit::language;

// Draws one value field in a column and gathers what it pushes. Requests are recorded but not
// applied to the patch, so the shown value moves when a test writes to the patch itself. The list
// grows until a test clears it, so counting needs a new fixture or a clear() between steps.
struct FieldFixture {
    toolkit::testing::Harness harness;
    app_testing::StudioViewFixture fixture = app_testing::default_silent();
    Rect column{{20.0f, 20.0f}, {140.0f, 200.0f}};
    uint32_t id = static_cast<uint32_t>(ParamId::Attack);
    bool companion = false;
    UiActions actions;  // of every frame run so far
    bool dark = false;  // the column's theme in the last frame

    // The view and the context speak one UI language, as in the program.
    void speak(LanguageCode language) {
        fixture.view.language = language;
        ui_kit::set_active_language(harness.context(), language);
    }

    // (73, 32) in the default column. The field there starts 7 points in and is 106 wide, so 53
    // points from the column's edge lands inside it, near its middle.
    Vec2 centre() const { return {column.min.x + 53.0f, column.min.y + 12.0f}; }

    // The field is drawn anew on each call, so changes to `id`, `companion`, `column` or the patch
    // show from the next call on. `dark` is written while the frame runs and must be read after
    // it.
    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](toolkit::Ui& ui) {
            toolkit::Ui inside = ui.child(column, toolkit::Layout::top_down(), "column");
            dark = ui_kit::theme_for_ui(inside).dark;
            dial_value_field(inside, fixture.view, actions, id, companion);
        });
    }
    // The click starts the edit, Ctrl+A selects the old text so that the typed text replaces it,
    // and Enter commits. The closing frame without events lets a request pushed one frame late
    // still be counted.
    void type(const std::string& text) {
        frame(click(centre()));
        frame({press(Key::A, toolkit::Modifiers::with_ctrl()), toolkit::TextEvent{text}});
        frame({press(Key::Enter)});
        frame();
    }
    // Reduces each request to the index of its command in the variant, in the order pushed.
    // std::get throws on an action that is not an Audition, so another sort of request fails the
    // test instead of being passed over.
    std::vector<size_t> kinds() const {
        std::vector<size_t> out;
        for (const UiAction& action : actions) out.push_back(std::get<ui_action::Audition>(action).command.index());
        return out;
    }
    // Later sets overwrite earlier ones, so after a drag this is its final value. Other commands,
    // such as the brackets, are skipped, and without a set the result is nullopt.
    std::optional<float> last_set_value() const {
        std::optional<float> value;
        for (const UiAction& action : actions) {
            if (const auto* set = std::get_if<audition::SetValue>(&std::get<ui_action::Audition>(action).command)) {
                value = set->value;
            }
        }
        return value;
    }
};

// Positions of the commands in the variant that kinds() reads; they must follow when its
// alternatives are reordered.
constexpr size_t kBegin = 10, kSet = 1, kEnd = 11;

TEST(DialValueField, TypedValuesPushOneSetOrNothing) {
    struct Case {
        const char* what;
        LanguageCode language;
        ParamId id;
        const char* typed;
        std::optional<float> pushed;  // none: nothing pushed
    };
    // 0.8 on the switch is nearer to 1 than to 0. 1e999 is too large for a float and is dropped
    // like nan and inf, not clamped to the maximum as 99999 is.
    const Case cases[] = {
        {"English attack", English, ParamId::Attack, "30", 30.0f},
        {"German ratio with a comma", German, ParamId::Ratio, "3,5", 3.5f},
        {"beyond the range is clamped", English, ParamId::Attack, "99999", param_spec(ParamId::Attack).max},
        {"below the range is clamped", English, ParamId::Ceiling, "-500", param_spec(ParamId::Ceiling).min},
        {"a switch takes 1", English, ParamId::Bypass, "1", 1.0f},
        {"a switch lands on the nearer state", English, ParamId::Bypass, "0.8", 1.0f},
        {"nan", English, ParamId::Attack, "nan", std::nullopt},
        {"inf", English, ParamId::Attack, "inf", std::nullopt},
        {"1e999", German, ParamId::Attack, "1e999", std::nullopt},
        {"two commas", German, ParamId::Attack, "1,5,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldFixture f;
        f.speak(c.language);
        f.id = static_cast<uint32_t>(c.id);
        f.frame();
        f.type(c.typed);
        if (c.pushed) {
            // One set without brackets, unlike a drag. The fallback of -1e9 below matches no
            // expected value, so a missing request cannot pass.
            EXPECT_EQ(f.kinds(), std::vector<size_t>{kSet});
            EXPECT_FLOAT_EQ(f.last_set_value().value_or(-1e9f), *c.pushed);
        } else {
            EXPECT_TRUE(f.actions.empty());
        }
    }
}

TEST(DialValueField, EscapeWritesBackTheValueFromBeforeTheEdit) {
    FieldFixture f;
    // A reference into the fixture's view, so a write through it is what the next frame draws.
    Patch& patch = f.fixture.view.program.effective;
    const float before = patch_value(patch, ParamId::Attack);
    f.frame(click(f.centre()));
    f.frame();  // typing: the edit began at `before`
    set_patch_value(patch, ParamId::Attack, before + 10.0f);  // and the value moved meanwhile
    f.frame();
    EXPECT_TRUE(f.actions.empty());
    // Escape must push the value remembered when the edit began, not the before + 10 that the
    // patch holds by now.
    f.frame({press(Key::Escape)});
    EXPECT_EQ(f.kinds(), std::vector<size_t>{kSet});
    EXPECT_FLOAT_EQ(f.last_set_value().value_or(-1.0f), before);
    f.actions.clear();
    f.frame({press(Key::Escape)});  // no edit left to undo
    EXPECT_TRUE(f.actions.empty());
}

TEST(DialValueField, ADragIsBracketedAndMovesByTheUnitStep) {
    FieldFixture f;
    const float before = patch_value(f.fixture.view.program.effective, ParamId::Attack);
    const Vec2 grab = f.centre();
    f.frame();
    // Press, move and release each get a frame of their own, so the field sees the button held at
    // one place before the pointer travels.
    f.frame({move_to(grab), button_down(grab)});
    f.frame({move_to(grab + Vec2{10.0f, 0.0f})});
    f.frame({button_up(grab + Vec2{10.0f, 0.0f})});
    const std::vector<size_t> kinds = f.kinds();
    // Begin, one set and end are the least a drag may push. ASSERT stops here because front() and
    // back() need a list that is not empty.
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), kBegin);
    EXPECT_EQ(kinds.back(), kEnd);
    for (size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], kSet);
    // Without a set the fallback makes this 0, which fails the next check. The upper bound of 27.5
    // ms is the 25 ms of ten steps plus one step to spare.
    const float moved = f.last_set_value().value_or(before) - before;
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, 11.0f * 2.5f);  // ten points at most one 2.5-ms step each
}

TEST(DialValueField, AccentUnderlineWhileHoveredAcrossTheFieldWidth) {
    struct Case {
        float column_width;
        float field_width;
    };
    // The field is at most 106 points wide here: it starts at (120 − 106) / 2 = 7, or at 47 in the
    // 200-point column. The 60-point column narrows it to 56, starting at 2.
    for (const Case c : {Case{120.0f, 106.0f}, Case{60.0f, 56.0f}, Case{200.0f, 106.0f}}) {
        SCOPED_TRACE(c.column_width);
        FieldFixture f;
        f.column.max.x = f.column.min.x + c.column_width;
        // The field sits centred in its column.
        const Vec2 over{f.column.min.x + c.column_width / 2.0f, f.column.min.y + 12.0f};
        // Each underline as its start within the column and its length.
        const auto underlines = [&](const FrameResult& frame) {
            std::vector<std::pair<float, float>> found;
            for (const toolkit::ClippedShape& shape : all_shapes(frame)) {
                const auto* line = std::get_if<toolkit::SegmentShape>(&shape.shape);
                if (line && line->a.y == f.column.min.y + 23.0f && line->b.y == line->a.y) {
                    found.emplace_back(line->a.x - f.column.min.x, line->b.x - line->a.x);
                }
            }
            return found;
        };
        // The pointer arrives in one frame and the underline is looked for in the next, drawn with
        // the pointer already in place.
        f.frame({move_to({500.0f, 500.0f})});
        EXPECT_TRUE(underlines(f.frame({move_to({500.0f, 500.0f})})).empty());
        f.frame({move_to(over)});
        const std::pair<float, float> centred{(c.column_width - c.field_width) / 2.0f, c.field_width};
        EXPECT_EQ(underlines(f.frame({move_to(over)})), std::vector{centred});
    }
}

// A value too wide for its field is never cut while the dial has room for it: it shrinks one step, from 12
// to 11 points, then the field widens toward the dial's room, then the padding gives way.
TEST(DialValueField, AWideValueShrinksOneStepThenWidensItsFieldThenLosesItsPadding) {
    struct Case {
        const char* what;
        float text;  // width at 12 points
        float width;
        float room;
        ValueFieldFit fit;
    };
    // The padding of 8 counts once, for both sides together. At 11 points a text of 55 is 50.4
    // wide and needs 58.4, which fits 60. A text of 60 becomes 55 and needs 63: a room of 70
    // grants it, 59 leaves 4 of padding, and 50 leaves none. Shrinking comes before widening,
    // since at 12 points that text would need 68 and still fit the room of 70.
    const Case cases[] = {
        {"fits", 40, 60, 80, {12, 60, 8}},
        {"one step smaller", 55, 60, 80, {11, 60, 8}},
        {"a wider field within the room", 60, 45, 70, {11, 63, 8}},
        {"the padding gives way", 60, 45, 59, {11, 59, 4}},
        {"no room left: the text keeps 11 points", 60, 45, 50, {11, 50, 0}},
    };
    for (const Case& c : cases) {
        const ValueFieldFit fit = fit_value_field(c.text, 12.0f, c.width, c.room, 8.0f);
        EXPECT_EQ(fit.text_size, c.fit.text_size) << c.what;
        EXPECT_FLOAT_EQ(fit.width, c.fit.width) << c.what;
        EXPECT_FLOAT_EQ(fit.padding, c.fit.padding) << c.what;
    }
}

TEST(DialValueField, TextEntryNodeCarriesTheFullLabelAndTheShownValue) {
    FieldFixture f;
    f.speak(German);
    f.id = static_cast<uint32_t>(ParamId::Threshold);
    const FrameResult frame = f.frame();
    const toolkit::AccessNode* entry = nullptr;
    for (const toolkit::AccessNode& node : frame.access.nodes) {
        if (node.role == toolkit::AccessRole::TextInput) entry = &node;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->label, "Schwelle");
    const float threshold = patch_value(f.fixture.view.program.effective, ParamId::Threshold);
    EXPECT_EQ(entry->value, format_parameter_value(German, ParamId::Threshold, threshold));
}

TEST(DialValueField, TextInThePaletteTextOrTheBandColourOfACompanion) {
    struct Case {
        ParamId id;
        bool companion;
        StudioColour colour;
    };
    const Case cases[] = {
        {ParamId::Attack, false, StudioColour::text},
        {ParamId::BassFrequency, false, StudioColour::text},
        {ParamId::BassFrequency, true, StudioColour::accent_secondary},
        {ParamId::BodyFrequency, true, StudioColour::stage_tone},
        {ParamId::PresenceFrequency, true, StudioColour::stage_contour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.id));
        FieldFixture f;
        f.id = static_cast<uint32_t>(c.id);
        f.companion = c.companion;
        const float value = patch_value(f.fixture.view.program.effective, c.id);
        const std::string shown = format_parameter_value(English, c.id, value);
        std::vector<toolkit::Color32> colours;
        for (const toolkit::ClippedShape& shape : all_shapes(f.frame())) {
            const auto* text = std::get_if<toolkit::TextShape>(&shape.shape);
            if (text && text->galley->job.text == shown) {
                // A colour set on the shape wins over the one stored in the text's first section.
                colours.push_back(text->override_color.value_or(text->galley->job.sections.at(0).format.color));
            }
        }
        ASSERT_EQ(colours.size(), 1u);
        // The theme decides the palette colour, so `dark` has to come from the frame just drawn.
        EXPECT_EQ(colours[0], studio_colour(f.dark, c.colour));
    }
}

}  // namespace
}  // namespace veltrane
