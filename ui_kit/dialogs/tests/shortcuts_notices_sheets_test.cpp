// The shortcuts sheet and the notices viewer, driven frame by frame: chips, filtering, the empty states
// and their "Clear", the state kept while open and dropped on close, the list's sizes, and copying.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "toolkit/ui/rect_ops.h"
#include "ui_kit/dialogs/notices/notices_sheet.h"
#include "ui_kit/dialogs/shortcut_keys.h"
#include "ui_kit/dialogs/shortcuts/shortcuts_sheet.h"
#include "ui_kit/dialogs/tests/region_rig.h"
#include "ui_kit/dialogs/tests/presented_sheet_rig.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Key;
using toolkit::Vec2;
using toolkit::testing::click;
using toolkit::testing::move_to;
using toolkit::testing::press;
using testing::kOnBackdrop;
using testing::only;

// The two key strings and labels here also serve the single-category test, where the count shown
// beside the header has to be 2, the number of these rows.
const ShortcutRow kTransport[] = {{"Space", "Play or pause"}, {"Shift+Space", "Play from the start"}};
const ShortcutRow kEditing[] = {{"Cmd+Z", "Undo"}, {"Cmd+Shift+Z / Ctrl+Y", "Redo"}};
const ShortcutRow kView[] = {{"Ctrl++", "Zoom in"}};
const ShortcutRow kFiles[] = {{"Cmd+Shift+O", "Open a project"}};
// The order matters: the sheet remembers a chosen category by its position in this table, so the
// tests expect 1 for Editing and 2 for View. Inserting a category before them changes those
// numbers.
const ShortcutCategory kFour[] = {
    {"Transport", kTransport, IconId::SlidersVertical}, {"Editing", kEditing, IconId::Trash}, {"View", kView, IconId::ZoomIn}, {"Files", kFiles, IconId::Folder}};

// Ties the shared rig to the shortcuts sheet. The bool result is true in the frame that reports
// the close and false in the next one.
struct ShortcutsRig : testing::PresentedSheetRig<ShortcutsSheet, bool, present_shortcuts_sheet> {
    ShortcutsRig() {
        // Both memory slots read below are children of this id, so the sheet and the test have to
        // use the same one to meet in the same slots.
        sheet.id = toolkit::WidgetId::from_text("vlt.shortcuts");
        sheet.categories = kFour;
    }
    // Passes the English filter text, which is also the label the empty-table test looks up as a
    // text input.
    void type(std::string_view text) { PresentedSheetRig::type("Filter shortcuts or keys…", text); }
    // The chip's centre once the card has settled on its height.
    Vec2 chip_centre(std::string_view title) {
        // Filtering changes the card's height and so moves the chips; a position taken too early
        // would send the click to the wrong place. A title without a chip gives (-1, -1) instead
        // of following a null node.
        for (int i = 0; i < 3; ++i) show();
        const toolkit::AccessNode* chip = node(title, toolkit::AccessRole::SelectableLabel);
        return chip ? toolkit::rect_center(frame.response(chip->id)->rect) : Vec2{-1, -1};
    }
    // A missing slot and an empty query both read as "" here. Tests that must tell the two apart
    // read the slot directly and look at has_value().
    std::string stored_query() { return harness.memory().read_or_default<std::string>(sheet.id.child("dk-sc-query")); }
    // Empty while all categories are shown; otherwise the position of the selected one in
    // sheet.categories.
    std::optional<uint64_t> stored_category() { return harness.memory().read<uint64_t>(sheet.id.child("dk-sc-cat")); }
};

TEST(ShortcutsSheet, ChipsSelectAndClearAndCombineWithTheQuery) {
    ShortcutsRig rig;
    rig.settle();
    // A title can stand both on a chip and in a section header, so the role is what proves that a
    // chip is there.
    for (const char* title : {"Transport", "Editing", "View", "Files"}) {
        EXPECT_NE(rig.node(title, toolkit::AccessRole::SelectableLabel), nullptr) << title;
    }
    EXPECT_TRUE(rig.shows("Undo"));
    EXPECT_TRUE(rig.shows("Play or pause"));
    rig.click_at(rig.chip_centre("Editing"));
    rig.show();
    EXPECT_TRUE(rig.shows("Undo"));
    EXPECT_FALSE(rig.shows("Play or pause"));
    EXPECT_EQ(rig.stored_category(), 1u);
    rig.click_at(rig.chip_centre("Editing"));  // the selected chip again: all categories
    rig.show();
    EXPECT_TRUE(rig.shows("Play or pause"));
    // Transport holds no "Undo"; that row is in Editing. The query alone would find it, so the
    // empty state proves that the category still applies.
    rig.click_at(rig.chip_centre("Transport"));
    rig.type("undo");  // a query and a category must both hold
    EXPECT_TRUE(rig.shows("No shortcuts match “undo”."));
    // With a query to remove, the empty state offers the button.
    EXPECT_NE(rig.node("Clear"), nullptr);
}

TEST(ShortcutsSheet, OneCategoryHasNoChipsAndAnEmptyTableNoClear) {
    const ShortcutCategory one[] = {{"Transport", kTransport, IconId::SlidersVertical}};
    ShortcutsRig rig;
    rig.sheet.categories = one;
    rig.settle();
    EXPECT_EQ(rig.node("Transport", toolkit::AccessRole::SelectableLabel), nullptr);  // no chip
    EXPECT_TRUE(rig.shows("Transport"));        // the header
    EXPECT_TRUE(rig.shows("2"));                // its row count

    ShortcutsRig empty;
    // Without categories the list is empty before anything is typed. The sheet then shows the
    // general text instead of quoting a query, and leaves out "Clear" as there is no query to
    // empty.
    empty.sheet.categories = {};
    empty.settle();
    EXPECT_NE(empty.node("Filter shortcuts or keys…", toolkit::AccessRole::TextInput), nullptr);
    EXPECT_TRUE(empty.shows("No matching results"));
    EXPECT_EQ(empty.node("Clear"), nullptr);
}

TEST(ShortcutsSheet, GermanTexts) {
    const DialogTexts& german = dialog_texts_for(language::German);
    ShortcutsRig rig;
    rig.language = language::German;
    // An empty table brings up the title, the subtitle, the filter field and the empty state
    // together, so one settled screen covers all four texts.
    rig.sheet.categories = {};
    rig.settle();
    EXPECT_TRUE(rig.shows(german[DialogText::ShortcutsTitle]));
    EXPECT_TRUE(rig.shows(german[DialogText::ShortcutsSubtitle]));
    EXPECT_NE(rig.node(german[DialogText::FilterShortcuts], toolkit::AccessRole::TextInput), nullptr);
    EXPECT_TRUE(rig.shows(german[DialogText::NoMatchingResults]));
}

TEST(ShortcutsSheet, QueryWithoutHitsQuotesItTrimmedAndClearEmptiesIt) {
    ShortcutsRig rig;
    rig.settle();
    // The spaces around the query separate two rules: the message quotes "zzz" without them, while
    // memory keeps the six characters as typed, so the field does not change under the user's
    // hands.
    rig.type("  zzz ");
    EXPECT_TRUE(rig.shows("No shortcuts match “zzz”."));
    EXPECT_EQ(rig.stored_query(), "  zzz ");
    // The click is handled in one frame and the following frame is drawn with the empty query,
    // which brings the full list back.
    rig.click_at(rig.centre_of("Clear"));
    rig.show();
    EXPECT_EQ(rig.stored_query(), "");
    EXPECT_TRUE(rig.shows("Undo"));
}

TEST(ShortcutsSheet, StateKeptWhileOpenAndRemovedOnClose) {
    ShortcutsRig rig;
    rig.settle();
    rig.click_at(rig.chip_centre("View"));
    rig.type("zoom");
    EXPECT_EQ(rig.stored_query(), "zoom");
    EXPECT_EQ(rig.stored_category(), 2u);
    rig.click_at(kOnBackdrop);
    EXPECT_TRUE(rig.result);
    // Read as an optional on purpose: stored_query() would return "" for a slot that is still
    // there but empty, and the slot has to be gone.
    EXPECT_FALSE(rig.harness.memory().read<std::string>(rig.sheet.id.child("dk-sc-query")).has_value());
    EXPECT_FALSE(rig.stored_category().has_value());
    rig.show();
    EXPECT_FALSE(rig.result);  // delivered once
    // The rig goes on presenting the sheet after its close, so settling opens it afresh.
    rig.settle();
    EXPECT_TRUE(rig.shows("Play or pause"));  // reopened: empty query, all categories
}

// The filtered rows are kept from frame to frame; whatever the caller changes must show in the next frame:
// a label rewritten in the same storage, and a row moved to the next category with every text in the same
// order and the same storage.
TEST(ShortcutsSheet, RowsFollowTheCallersTextsFromFrameToFrame) {
    // "Play" and "Stop" both have four letters, so the later replace keeps the length and the
    // buffer. A cache that compared only pointers and sizes would see no change and go on hiding
    // the row.
    std::string label = "Play or pause";
    const ShortcutRow rows[] = {{"Space", label}, {"Cmd+Z", "Undo"}};
    // Both rows belong to Transport at first, and Editing gets an empty span from the end of the
    // same array.
    const ShortcutCategory two[] = {{"Transport", std::span(rows).first(2), IconId::SlidersVertical}, {"Editing", std::span(rows).last(0), IconId::Trash}};
    ShortcutsRig rig;
    rig.sheet.categories = two;
    rig.settle();
    rig.type("stop");
    EXPECT_TRUE(rig.shows("No shortcuts match “stop”."));
    label.replace(0, 4, "Stop");
    rig.show();
    EXPECT_TRUE(rig.shows("Stop or pause"));

    // Written straight into the sheet's slot in place of "stop". The query matches the category's
    // title and neither row's label, so both rows show, "Undo" among them.
    rig.harness.memory().write(rig.sheet.id.child("dk-sc-query"), std::string("transport"));  // the whole category
    rig.show();
    EXPECT_TRUE(rig.shows("Undo"));
    // The rows read in sequence are the same as before; only the boundary between the categories
    // has moved from 2 to 1. "Undo" now sits under Editing, whose title does not match
    // "transport", so it has to disappear. A cache keyed on the row texts alone would keep it.
    const ShortcutCategory moved[] = {{"Transport", std::span(rows).first(1), IconId::SlidersVertical}, {"Editing", std::span(rows).last(1), IconId::Trash}};
    rig.sheet.categories = moved;
    rig.show();
    EXPECT_TRUE(rig.shows("Stop or pause"));
    EXPECT_FALSE(rig.shows("Undo"));
}

TEST(ShortcutsSheet, RowsSizesAndCapsStayInTheKeysColumn) {
    const ShortcutRow long_rows[] = {
        {"Ctrl+Alt+Shift+PageDown / Ctrl+Alt+Shift+PageUp", "A rather long action label that wraps inside its column"}};
    const ShortcutCategory one[] = {{"Editing", long_rows, IconId::Trash}};
    ShortcutsRig rig;
    rig.sheet.categories = one;
    rig.settle();
    const auto texts = rig.texts();
    // The label is found by its beginning, and its position gives the edge that the key caps are
    // measured against.
    const auto label = std::find_if(texts.begin(), texts.end(), [](const auto& t) {
        return t.galley->job.text.starts_with("A rather long");
    });
    ASSERT_NE(label, texts.end());
    // The galley's rectangle is relative to the text's position, so the two are added to get the
    // right edge on screen.
    const float label_right = label->pos.x + label->galley->rect.max.x;
    EXPECT_GT(label->galley->rows.size(), 1u);  // wrapped
    for (const auto& shape : testing::frame_shapes(rig.frame)) {
        const auto* rect = std::get_if<toolkit::RectShape>(&shape.shape);
        if (!rect || rect->radius != toolkit::CornerRadius::same(6)) continue;  // the caps' bases
        // The clip is compared, not the cap itself: a run of keys too wide for its column may
        // reach further left, but nothing of it is painted over the label.
        EXPECT_GE(shape.clip_rect.min.x, label_right) << "caps never reach into the label column";
    }

    // A short label leaves its room to wide keys: every cap is whole.
    const ShortcutRow short_label[] = {{"Ctrl+Shift+Z / Ctrl+Alt+Shift+Y", "Redo"}};
    const ShortcutCategory redo[] = {{"Editing", short_label, IconId::Trash}};
    // The same rig takes the new table and settles again, as the new texts change the columns'
    // widths.
    rig.sheet.categories = redo;
    rig.settle();
    size_t caps = 0;
    for (const auto& shape : testing::frame_shapes(rig.frame)) {
        const auto* rect = std::get_if<toolkit::RectShape>(&shape.shape);
        if (!rect || rect->radius != toolkit::CornerRadius::same(6)) continue;
        ++caps;
        // A cap whose edges both lie within its clip is not cut off on either side.
        EXPECT_LE(rect->rect.max.x, shape.clip_rect.max.x);
        EXPECT_GE(rect->rect.min.x, shape.clip_rect.min.x);
    }
    // Ctrl, Shift and Z make three caps, and Ctrl, Alt, Shift and Y four more. The slash between
    // the alternatives gets none.
    EXPECT_EQ(caps, 7u);
}

// The height of the clip the list's texts are painted in: the list's greatest viewport.
float list_viewport_height(const testing::SheetScreen& rig, std::string_view text) {
    // The first text shape equal to the whole string decides. Without one the result is 0, so a
    // row that is not painted fails the caller's comparison.
    for (const auto& shape : testing::frame_shapes(rig.frame)) {
        const auto* t = std::get_if<toolkit::TextShape>(&shape.shape);
        if (t && t->galley->job.text == text) return shape.clip_rect.height();
    }
    return 0.0f;
}

TEST(ShortcutsSheet, ListHeightFollowsTheScreenAndRowsLightUpOnHover) {
    std::vector<std::string> labels;
    // The labels are finished before any row refers to them. Adding strings while rows already
    // point at them could move the strings when the vector grows.
    for (int i = 0; i < 40; ++i) labels.push_back("Action " + std::to_string(i));
    std::vector<ShortcutRow> rows;
    for (const std::string& label : labels) rows.push_back({"Ctrl+K", label});
    const ShortcutCategory many[] = {{"Editing", rows, IconId::Trash}};
    struct Case {
        float screen_height;
        float list_height;
    };
    // The list takes the screen's height less 250, up to 560: 700 gives 450 and 800 gives 550,
    // while 1000 would give 750 and is held at 560. Forty rows are enough to fill each of these
    // heights.
    for (const Case c : {Case{700, 450}, Case{800, 550}, Case{1000, 560}}) {
        ShortcutsRig rig;
        rig.harness.base_input().screen_rect = {{0, 0}, {1000, c.screen_height}};
        rig.sheet.categories = many;
        rig.settle();
        EXPECT_FLOAT_EQ(list_viewport_height(rig, "Action 0"), c.list_height) << c.screen_height;
    }
    ShortcutsRig rig;
    rig.sheet.categories = many;
    rig.settle();
    const auto texts = rig.texts();
    const auto label = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.galley->job.text == "Action 1"; });
    ASSERT_NE(label, texts.end());
    // A point just inside the label's text, and so inside its row.
    const Vec2 at{label->pos.x + 2.0f, label->pos.y + 4.0f};
    // Ten steps of 0.1 s let the hover fade run to its end; the fill is compared exactly, and a
    // colour from the middle of the fade would not match.
    for (int i = 0; i < 10; ++i) {
        rig.harness.advance(0.1);
        rig.show({move_to(at)});
    }
    const toolkit::Color32 lit = with_unmultiplied_alpha(rig.theme.hover_fill, 200.0f);
    size_t fills = 0;
    for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(rig.frame))) {
        if (r.radius == toolkit::CornerRadius::same(7) && r.fill == lit) ++fills;
    }
    // One lit row, so neither a neighbour nor a row left behind keeps the hover fill.
    EXPECT_EQ(fills, 1u);
}

TEST(ShortcutKeysWidth, MatchesThePaintedRun) {
    // The awkward inputs are those where "+" is itself a key, at the end or alone, two
    // alternatives joined by a slash, spaces around the plus, and the empty string.
    const char* cases[] = {"Space", "Ctrl+K", "Ctrl++", "+", "Ctrl+Shift+Z / Ctrl+Y", "A + B", "", "Cmd+Shift+O"};
    for (const char* keys : cases) {
        float measured = 0.0f;
        // The start values lie on the wrong sides, so the first cap replaces both. With no cap at
        // all the difference would be -2e9 and the check would fail; the empty string therefore
        // has to paint a base too.
        float painted_left = 1e9f, painted_right = -1e9f;
        const auto frame = testing::run_in_region(testing::box(800, 40), [&](toolkit::Ui& region) {
            // Measured and painted in the same region, so both use the same fonts and spacing.
            measured = measure_shortcut_keys(region, keys);
            shortcut_keys_row(region, keys, dark_theme().text_muted, dark_theme(), 0.0f);
        }, toolkit::Layout::left_to_right());
        for (const auto& rect : only<toolkit::RectShape>(testing::frame_shapes(frame))) {
            if (rect.radius != toolkit::CornerRadius::same(6)) continue;
            painted_left = std::min(painted_left, rect.rect.min.x);
            painted_right = std::max(painted_right, rect.rect.max.x);
        }
        // The span runs from the first cap's left edge to the last one's right edge and so takes
        // in the gaps and separators between them.
        EXPECT_NEAR(measured, painted_right - painted_left, 0.01f) << keys;
    }
}

// Blank lines part the entries. Roboto's first line carries a licence after the dash, which the
// viewer shows apart from the title. "OFL" occurs only in Inter's last line, so a search for it
// has to look beyond the titles.
const char* const kNotices =
    "Inter\nCopyright the Inter Project Authors.\nLicensed under the SIL Open Font License (OFL) 1.1.\n\n"
    "Roboto \u2014 Apache License 2.0\nCopyright Google.\n\n"
    "FreeType\nPortions of this software are copyright The FreeType Project.\n";

// The counterpart of the shortcuts rig for the notices viewer, with the three entries above as its
// text.
struct NoticesRig : testing::PresentedSheetRig<NoticesSheet, bool, present_notices_sheet> {
    NoticesRig() {
        sheet.id = toolkit::WidgetId::from_text("vlt.notices");
        sheet.text = kNotices;
    }
    void type(std::string_view text) { PresentedSheetRig::type("Filter licenses or libraries…", text); }
};

TEST(NoticesSheet, EntriesPillFilterAndEmptyState) {
    NoticesRig rig;
    rig.settle();
    for (const char* title : {"Inter", "Roboto", "FreeType"}) EXPECT_TRUE(rig.shows(title)) << title;
    EXPECT_TRUE(rig.shows("Apache License 2.0"));  // the tag as a pill
    EXPECT_TRUE(rig.shows("© 2026 Ostrel Software. All rights reserved."));
    // Lower case finds the "(OFL)" in Inter's body, so the search covers the whole entry and
    // ignores case.
    rig.type("ofl");
    EXPECT_TRUE(rig.shows("Inter"));
    EXPECT_FALSE(rig.shows("Roboto"));
    rig.type("zzz");
    EXPECT_TRUE(rig.shows("No matching results"));
    rig.click_at(rig.centre_of("Clear"));
    rig.show();
    EXPECT_TRUE(rig.shows("Roboto"));
}

TEST(NoticesSheet, CopiesTheWholeTextWhileFilteredAndForgetsTheQueryOnClose) {
    NoticesRig rig;
    rig.settle();
    rig.type("ofl");
    rig.click_at(rig.centre_of("Copy Notices"));
    // Only Inter is listed at this point, yet the copy has to hold all three entries, character
    // for character.
    EXPECT_EQ(rig.frame.platform.copied_text, kNotices);
    rig.click_at(kOnBackdrop);
    EXPECT_TRUE(rig.result);
    EXPECT_FALSE(rig.harness.memory().read<std::string>(rig.sheet.id.child("dk-notices-query")).has_value());
    rig.settle();
    EXPECT_TRUE(rig.shows("Roboto"));
}

TEST(NoticesSheet, ACloseInADiscardedPassIsDeliveredOnce) {
    NoticesRig rig;
    rig.settle();
    // The first pass of the next frame is thrown away and the frame is run again. A close noticed
    // only in the first pass would be lost if the sheet did not carry it over to the second.
    rig.discard_first_pass = true;
    rig.show({press(Key::Escape)});  // the discarded pass sees the key; the kept one reports the close
    EXPECT_EQ(rig.frame.passes, 2u);
    EXPECT_TRUE(rig.result);
    rig.show();
    EXPECT_FALSE(rig.result);
}

TEST(NoticesSheet, TheListIsAtMost330High) {
    std::string text;
    // Twenty entries make the list taller than its limit, so the clip shows the limit and not the
    // content's height.
    for (int i = 0; i < 20; ++i) text += "Library " + std::to_string(i) + "\nCopyright its authors.\n\n";
    NoticesRig rig;
    rig.sheet.text = text;
    rig.settle();
    EXPECT_FLOAT_EQ(list_viewport_height(rig, "Library 0"), 330.0f);
}

TEST(NoticesSheet, GermanTexts) {
    NoticesRig rig;
    rig.language = language::German;
    // Without entries the empty state appears beside the title, and the copy button is still
    // there.
    rig.sheet.text = "";
    rig.settle();
    const DialogTexts& german = dialog_texts_for(language::German);
    EXPECT_TRUE(rig.shows(german[DialogText::NoticesTitle]));
    EXPECT_TRUE(rig.shows(german[DialogText::NoMatchingResults]));
    EXPECT_NE(rig.node(german[DialogText::CopyNotices]), nullptr);
}

}  // namespace
}  // namespace veltrane::ui_kit
