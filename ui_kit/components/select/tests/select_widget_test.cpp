// The select through the harness: opening, picks by click and by keys in both keyboard modes, the
// search row's filter, the clamped list height, an empty list, and a disabled region.
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/ui/popup.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/components/select/select.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Key;
using toolkit::Ui;
using toolkit::Vec2;
using toolkit::WidgetId;

constexpr uint64_t kSalt = 7;
// The middle of the 180 by 28 field that a medium select gets at the top left.
const Vec2 kField{90, 14};

SelectOption option(const char* label, bool enabled = true) {
    SelectOption o;
    o.label = label;
    o.enabled = enabled;
    return o;
}

// A medium select at the top left of an 800 × 600 screen.
struct SelectFixture {
    Harness harness;
    // Bravo is disabled, so the keys move among indices 0, 2 and 3. The expected values in the
    // keyboard cases rest on this.
    std::vector<SelectOption> list{option("Alpha"), option("Bravo", false), option("Charlie"), option("Delta")};
    std::optional<size_t> selection;
    std::string query;
    SelectOptions options;
    // Overwritten by each frame, so its changed flag speaks for the latest frame only.
    toolkit::Response response;
    bool enabled = true;

    SelectFixture() {
        options.id_salt = kSalt;
        options.size = SelectSize::Medium;
    }
    // Runs one frame with the given events on the same harness, so popup state, cursor and
    // selection carry over from one call to the next.
    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](Ui& ui) {
            ui.set_enabled(enabled);
            response = show_select(ui, options, selection, list);
        });
    }
    // Rebuilds the id the widget gets from the root and the salt. It must follow the widget's own
    // derivation, or open() and cursor() would look under the wrong id.
    WidgetId id() const { return WidgetId::from_text("toolkit.root").child_number(kSalt); }
    bool open() { return last_ui_state(harness.context())->open_popup == id().child("popup"); }
    // Uses the same child key as the popup code and the same stored type, size_t. Empty when no
    // cursor is stored.
    std::optional<size_t> cursor() { return harness.memory().read<size_t>(id().child("option-cursor")); }
    // Opens the popup with a click on the field.
    void open_popup() {
        // A frame without input comes first, so the click meets a field that has already been laid
        // out.
        frame();
        frame(click(kField));
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(open());
    }
};

// Where a text was drawn, for clicking on it.
std::optional<Vec2> text_at(const FrameResult& frame, const std::string& text) {
    // Takes the first shape whose whole text is equal. The offset of 4 moves from the text's
    // corner to a point inside its row, so the result can be clicked.
    for (const toolkit::ClippedShape& shape : all_shapes(frame)) {
        const auto* t = std::get_if<toolkit::TextShape>(&shape.shape);
        if (t && t->galley->job.text == text) return t->pos + Vec2{4, 4};
    }
    return std::nullopt;
}

// Compares whole texts, so "Preset 3" is not found in "Preset 39".
bool shows(const FrameResult& frame, const std::string& text) {
    const std::vector<std::string> texts = shown_texts(frame);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The chevron's middle point against its ends: positive when it points down.
float chevron_dip(const FrameResult& frame) {
    // Takes the first open path of three points for the chevron. Screen y grows downwards, so a
    // middle point lower than the first end gives a positive value; with no such path the result
    // is 0.
    for (const toolkit::ClippedShape& shape : all_shapes(frame)) {
        const auto* path = std::get_if<toolkit::PathShape>(&shape.shape);
        if (path && !path->closed && path->points.size() == 3) return path->points[1].y - path->points[0].y;
    }
    return 0.0f;
}

// Horizontal lines one point above the field's bottom edge: the quiet field's underline.
int underlines(const FrameResult& frame) {
    int n = 0;
    for (const toolkit::ClippedShape& shape : all_shapes(frame)) {
        // The field is 180 by 28, so the line lies at 28 - 1 = 27 and runs from 7 to 180 - 7 =
        // 173. The comparison is exact, so any change to the inset needs new numbers here.
        const auto* line = std::get_if<toolkit::SegmentShape>(&shape.shape);
        if (line && line->a.y == 27.0f && line->b.y == 27.0f && line->a.x == 7.0f && line->b.x == 173.0f) ++n;
    }
    return n;
}

TEST(SelectField, ChevronTurnsUpWhenOpenAndTheQuietUnderlineHides) {
    SelectFixture f;
    f.options.variant = 1;
    const FrameResult closed = f.frame();
    EXPECT_NEAR(chevron_dip(closed), 3.3f, 1e-4f);
    EXPECT_EQ(underlines(closed), 1);
    f.frame(click(kField));
    // Lets a second pass so that the turn of the chevron has finished before it is measured.
    f.harness.advance(1.0);
    const FrameResult open = f.frame();
    EXPECT_NEAR(chevron_dip(open), -3.3f, 1e-4f) << "the chevron points up once unfolded";
    EXPECT_EQ(underlines(open), 0);
    f.options.variant = 0;
    EXPECT_EQ(underlines(f.frame()), 0) << "the bordered field has no underline";
}

TEST(SelectPopup, ADetailRowPutsTheDetailSeventeenPointsUnderTheLabel) {
    SelectFixture f;
    f.list[0].detail = "Second line";
    f.open_popup();
    const FrameResult shown = f.frame();
    const std::optional<Vec2> label = text_at(shown, "Alpha");
    const std::optional<Vec2> detail = text_at(shown, "Second line");
    const std::optional<Vec2> next = text_at(shown, "Bravo");
    ASSERT_TRUE(label && detail && next);
    // The popup draws the label 5 and the detail 22 below the row's top, and 22 - 5 = 17.
    EXPECT_FLOAT_EQ(detail->y - label->y, 17.0f);
    EXPECT_FLOAT_EQ(detail->x, label->x);
    // The label starts 5 below the top of a 40-point row, so 35 is the distance from it to the
    // row's end. The next label must lie beyond that.
    EXPECT_GT(next->y - label->y, 40.0f - 5.0f) << "the next row starts after the 40-point row";
}

TEST(SelectPointer, ClickOpensAndAPickClosesMarkingTheChange) {
    SelectFixture f;
    FrameResult closed = f.frame();
    EXPECT_TRUE(shows(closed, "Select…")) << "the kit prompt stands in for no selection";
    f.frame(click(kField));
    ASSERT_TRUE(f.open());
    const FrameResult shown = f.frame();
    const std::optional<Vec2> charlie = text_at(shown, "Charlie");
    const std::optional<Vec2> bravo = text_at(shown, "Bravo");
    ASSERT_TRUE(charlie && bravo);
    EXPECT_GT(charlie->y, 28.0f) << "the list opens below the field";

    // A disabled row senses hover only, and the popup closes itself only on clicks outside, so
    // this click changes nothing.
    f.frame(click(*bravo));
    EXPECT_EQ(f.selection, std::nullopt) << "a disabled option cannot be picked";
    EXPECT_TRUE(f.open());

    f.frame(click(*charlie));
    EXPECT_EQ(f.selection, 2u);
    // The change is reported in the very frame of the click.
    EXPECT_TRUE(f.response.changed);
    EXPECT_FALSE(f.open());
    EXPECT_TRUE(shows(f.frame(), "Charlie"));

    // Picking the option already chosen closes without a change.
    f.frame(click(kField));
    // The inner frame runs first and shows the reopened list, which gives the row's position; the
    // click then follows in a frame of its own.
    f.frame(click(*text_at(f.frame(), "Charlie") ));
    EXPECT_EQ(f.selection, 2u);
    EXPECT_FALSE(f.response.changed);
    EXPECT_FALSE(f.open());

    // A click on the open field closes it again.
    f.frame(click(kField));
    ASSERT_TRUE(f.open());
    f.frame(click(kField));
    EXPECT_FALSE(f.open());
}

TEST(SelectPopup, ACutRowShowsItsLabelAndDetailAsATooltip) {
    const std::string long_label = "A very long device name that cannot fit into the popup at all";
    struct Case {
        const char* label;
        bool tooltip;
    };
    // The detail is short in both cases, so only the label decides whether the row is cut.
    const Case cases[] = {{long_label.c_str(), true}, {"Short", false}};
    for (const Case& c : cases) {
        SelectFixture f;
        f.list = {option(c.label)};
        f.list[0].detail = "Line two";
        f.open_popup();
        const std::optional<Vec2> row = text_at(f.frame(), c.label);
        ASSERT_TRUE(row);
        f.frame({move_to(*row)});
        // Lets the pointer rest long enough for a delayed tooltip before the next frames are
        // drawn.
        f.harness.advance(2.0);
        f.frame();
        const FrameResult hovered = f.frame();
        // The row paints label and detail as two separate texts, so the joined text with a line
        // break can only come from the tooltip.
        EXPECT_EQ(shows(hovered, std::string(c.label) + "\nLine two"), c.tooltip) << c.label;
    }
}

TEST(SelectKeyboard, CursorAndLiveModesOverArrowsAndEnter) {
    struct Case {
        const char* name;
        bool cursor_mode;
        std::optional<size_t> start;
        std::vector<Key> keys;  // one frame each
        std::optional<size_t> highlight;  // the stored cursor (cursor mode) after the keys
        std::optional<size_t> selection;
        bool changed;  // in the last frame
        bool open;
    };
    // With 0, 2 and 3 enabled, a second Down goes from place 0 to place 1, which is option 2.
    // Enter on the disabled option 1 finds no place among them and takes the first, option 0. Live
    // Enter on option 2 writes the same value again, so it closes without a change.
    const Case cases[] = {
        {"down highlights the first", true, std::nullopt, {Key::ArrowDown}, 0, std::nullopt, false, true},
        {"down skips the disabled", true, std::nullopt, {Key::ArrowDown, Key::ArrowDown}, 2, std::nullopt, false, true},
        {"up from nothing: the last", true, std::nullopt, {Key::ArrowUp}, 3, std::nullopt, false, true},
        {"down wraps to the first", true, 3u, {Key::ArrowDown}, 0, 3u, false, true},
        {"up wraps to the last", true, 0u, {Key::ArrowUp}, 3, 0u, false, true},
        {"enter picks the cursor", true, std::nullopt, {Key::ArrowDown, Key::Enter}, std::nullopt, 0u, true, false},
        {"enter without highlight", true, std::nullopt, {Key::Enter}, std::nullopt, 0u, true, false},
        {"enter on a disabled", true, 1u, {Key::Enter}, std::nullopt, 0u, true, false},
        {"live down picks at once", false, std::nullopt, {Key::ArrowDown}, std::nullopt, 0u, true, true},
        {"live down from Charlie", false, 2u, {Key::ArrowDown}, std::nullopt, 3u, true, true},
        {"live enter closes", false, 2u, {Key::Enter}, std::nullopt, 2u, false, false},
        {"live up skips the disabled", false, 2u, {Key::ArrowUp}, std::nullopt, 0u, true, true},
    };
    for (const Case& c : cases) {
        SelectFixture f;
        f.options.keyboard = c.cursor_mode;
        f.selection = c.start;
        f.open_popup();
        // One key per frame makes each step read back the cursor that the step before it stored.
        for (Key key : c.keys) f.frame({press(key)});
        EXPECT_EQ(f.selection, c.selection) << c.name;
        EXPECT_EQ(f.response.changed, c.changed) << c.name;
        EXPECT_EQ(f.open(), c.open) << c.name;
        // A pick does not clear the stored cursor in the popup code; the next opening does. So the
        // cursor is compared only in cases that leave the popup open.
        if (c.cursor_mode && c.open) {
            EXPECT_EQ(f.cursor(), c.highlight) << c.name;
        }
    }
}

TEST(SelectKeyboard, TheCursorIsForgottenWhenThePopupOpensAgain) {
    SelectFixture f;
    f.options.keyboard = true;
    f.open_popup();
    f.frame({press(Key::ArrowDown)});
    f.frame({press(Key::ArrowDown)});
    ASSERT_EQ(f.cursor(), 2u);
    f.frame({press(Key::Escape)});
    ASSERT_FALSE(f.open());
    f.frame(click(kField));
    // The opening frame drops the stored cursor before any row is drawn.
    EXPECT_EQ(f.cursor(), std::nullopt);
    f.frame({press(Key::ArrowDown)});
    // The selection is still empty, so Down starts at the first option. A cursor left at 2 would
    // have moved on to 3.
    EXPECT_EQ(f.cursor(), 0u);
}

TEST(SelectSearch, OpeningClearsTheQueryAndTypingFilters) {
    SelectFixture f;
    f.list = {option("Warm tape"), option("Bright"), option("Dark")};
    f.list[1].detail = "Air and sparkle";
    f.list[2].detail = "Smooth WArmth";
    f.list[2].separator_before = true;
    // A leftover from an earlier search, which opening must clear so that the list starts
    // unfiltered.
    f.query = "old";
    f.options.search = SelectSearch{&f.query, "Filter"};
    f.options.keyboard = true;
    f.open_popup();
    EXPECT_EQ(f.query, "");
    // Sent without clicking the search field first, so it arrives only if opening gave that field
    // the focus.
    f.frame({toolkit::TextEvent{"wa"}});
    ASSERT_EQ(f.query, "wa") << "the search field has the keyboard";
    const FrameResult filtered = f.frame();
    // "wa" occurs in "warm tape" and in Dark's detail, lower-cased to "smooth warmth", but in
    // neither text of Bright.
    EXPECT_TRUE(shows(filtered, "Warm tape"));
    EXPECT_FALSE(shows(filtered, "Bright"));
    EXPECT_TRUE(shows(filtered, "Dark")) << "the detail matches in any case";

    // Makes the query "wax", which no label or detail contains.
    f.frame({toolkit::TextEvent{"x"}});
    const FrameResult none = f.frame();
    EXPECT_TRUE(shows(none, "No matching options"));
    f.frame({press(Key::Enter)});
    EXPECT_TRUE(f.open()) << "keys do nothing without options";
    EXPECT_EQ(f.selection, std::nullopt);
}

TEST(SelectPopup, ALongListIsClampedToTheMaximumHeightAndScrolls) {
    SelectFixture f;
    std::vector<std::string> names;
    // Forty rows of 28 with 39 gaps of 2 come to 1198 points, far beyond the limit of 150.
    for (int i = 0; i < 40; ++i) names.push_back("Preset " + std::to_string(i));
    f.list.clear();
    for (const std::string& name : names) f.list.push_back(option(name.c_str()));
    f.options.max_popup_height = 150;
    f.options.keyboard = true;
    f.open_popup();
    const FrameResult shown = f.frame();
    const std::optional<Vec2> first = text_at(shown, "Preset 0");
    ASSERT_TRUE(first);
    // Rows of 28 with 2 between: about five fit in 150 points; the rest are not painted.
    EXPECT_FALSE(shows(shown, "Preset 8"));
    // The popup area is no taller than the list budget plus its search-free margins.
    const toolkit::Rect* area = nullptr;
    for (const toolkit::LayerShapes& layer : shown.shapes) {
        if (layer.layer.order != toolkit::LayerOrder::Foreground) continue;
        for (const toolkit::ClippedShape& s : layer.shapes) {
            if (std::get_if<toolkit::TextShape>(&s.shape)) area = &s.clip_rect;
        }
    }
    ASSERT_NE(area, nullptr);
    EXPECT_LE(area->height(), 150.5f);
    // Arrow up from nothing goes to the last option and scrolls it into view.
    f.frame({press(Key::ArrowUp)});
    // The key frame asks for the scroll while laying out the last row; the list is looked at one
    // frame later.
    const FrameResult scrolled = f.frame();
    EXPECT_TRUE(shows(scrolled, "Preset 39"));
    EXPECT_FALSE(shows(scrolled, "Preset 0"));
}

TEST(SelectPopup, AnEmptyListShowsTheEmptyTextInTheActiveLanguage) {
    SelectFixture f;
    f.list.clear();
    // Set before the first frame, so the popup finds the German text when it looks up its default
    // empty text.
    set_ui_language(f.harness.context(), language::German);
    f.open_popup();
    // Down with no options must neither select anything nor hide the message.
    const FrameResult shown = f.frame({press(Key::ArrowDown)});
    EXPECT_TRUE(shows(shown, "Keine passenden Optionen"));
    EXPECT_EQ(f.selection, std::nullopt);

    SelectFixture custom;
    custom.list.clear();
    // A text given in the options takes the place of the catalogue text.
    custom.options.empty_text = "No devices";
    custom.open_popup();
    EXPECT_TRUE(shows(custom.frame(), "No devices"));
}

TEST(SelectDisabled, NeitherOpensNorStaysOpen) {
    SelectFixture f;
    f.open_popup();
    f.enabled = false;
    // No click or key is sent, so the disabled state alone has to close the popup.
    f.frame();
    EXPECT_FALSE(f.open()) << "disabling the region closes the list in that frame";
    f.frame(click(kField));
    EXPECT_FALSE(f.open());
    f.frame({press(Key::Enter)});
    EXPECT_EQ(f.selection, std::nullopt);
}

TEST(SelectClamped, PullsAnIndexPastTheListBackAndLeavesAnEmptyListAlone) {
    struct Case {
        size_t options;
        size_t index;
        size_t expected;
        bool changed;
    };
    // Index 7 in a list of four becomes 3, the last one, and counts as a change; 2 is in range and
    // stays. An empty list has no index to move to, so 5 is kept and no change is reported.
    const Case cases[] = {{4, 7, 3, true}, {4, 2, 2, false}, {0, 5, 5, false}};
    for (const Case& c : cases) {
        SelectFixture f;
        f.list.resize(c.options);
        size_t index = c.index;
        const FrameResult frame = run_in_root(f.harness, {}, [&](Ui& ui) {
            f.response = show_select_clamped(ui, f.options, index, f.list);
        });
        EXPECT_EQ(index, c.expected) << c.options << " " << c.index;
        EXPECT_EQ(f.response.changed, c.changed) << c.options << " " << c.index;
        if (c.options == 0) {
            // With no option behind the index, the field shows the prompt as it does for no
            // selection.
            EXPECT_TRUE(shows(frame, "Select…"));
        }
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
