/*
 * Draws the Settings body, its device status line, the library header and the library's empty
 * state, and checks what they show, call and queue. The application's own controls are replaced by
 * `StudioFakes`, which records the calls and can make a device or buffer choice. Most tests run a
 * frame to locate a control, then another with a click or key at that place. State that must
 * outlast a frame, such as the query or the group index, is held by the test and reached through
 * pointers. Action lists are cleared inside the drawing closures, so they describe the latest
 * pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/testing/studio_fakes.h"
#include "app/testing/studio_test_support.h"
#include "app/views/library/library_header.h"
#include "app/views/preferences/settings_sheet_body.h"
#include "toolkit/ui/focus.h"

namespace veltrane {
namespace {

using studio_test::centre_of;
using studio_test::node_labelled;
using studio_test::run_region;
using studio_test::shows;
using toolkit::testing::Harness;
using ui_kit::language::English;
using ui_kit::language::German;
namespace tt = toolkit::testing;

// One frame of the Settings body in a 520-point sheet; each pass starts the frame's list afresh.
tt::FrameResult run_settings(Harness& harness, testing::StudioFakes& fakes, const StudioView& view,
                             UiActions& actions, std::vector<toolkit::Event> events = {}) {
    const SettingsSheetRows rows = fakes.settings_rows();
    return run_region(
        harness,
        [&](toolkit::Ui& body) {
            actions.clear();
            // Needs the same clearing as the actions: a second pass would otherwise list every row
            // twice and break the order check.
            fakes.calls.clear();
            show_settings_sheet_body(body, view, actions, rows);
        },
        std::move(events), {520, 700});
}

TEST(SettingsSheetBody, RunsItsRowsInOrderAndOnlyLanguageAndResetWhenHosted) {
    struct Case {
        bool hosted;
        std::vector<std::string> calls;
        std::vector<std::string> labels;  // of the kit's own settings rows, top to bottom
    };
    // The German labels show that the row titles go through the translation. Hosted drops the
    // whole device section, so two of the seven calls and one of the four labels remain.
    const Case cases[] = {
        {false,
         {"language_row", "audio_devices_head", "device_row Output", "device_row Input", "buffer_row",
          "source_label_cell", "reset_mix_row"},
         {"Sprache", "Ausgang", "Eingang", "Puffer"}},
        {true, {"language_row", "reset_mix_row"}, {"Sprache"}},
    };
    for (const Case& c : cases) {
        Harness harness;
        testing::StudioFakes fakes;
        StudioView view = testing::fake_studio_view(German);
        view.hosted = c.hosted;
        UiActions actions;
        const tt::FrameResult frame = run_settings(harness, fakes, view, actions);
        EXPECT_EQ(fakes.calls, c.calls) << c.hosted;
        // Keeps the four row titles in drawing order and drops other texts, such as the note,
        // which this test is not about.
        std::vector<std::string> labels;
        for (const std::string& text : studio_test::texts(frame))
            if (text == "Sprache" || text == "Ausgang" || text == "Eingang" || text == "Puffer") labels.push_back(text);
        EXPECT_EQ(labels, c.labels) << c.hosted;
        // Drawing without a choice must queue nothing, hosted or not.
        EXPECT_TRUE(actions.empty());
    }
}

// The glyphs the pieces name, by their numbers in the icon set.
TEST(StudioPieceIcons, TheNamedGlyphsAreTheSetsNumbers) {
    // Pins the enumerators to fixed values: inserting or reordering glyphs in the set would shift
    // them and fail here.
    const std::pair<ui_kit::IconId, int> glyphs[] = {
        {ui_kit::IconId::Globe, 196},       {ui_kit::IconId::Speaker, 122}, {ui_kit::IconId::Microphone, 119},
        {ui_kit::IconId::Waveform, 102},    {ui_kit::IconId::RotateClockwise, 93}, {ui_kit::IconId::Filter, 91},
        {ui_kit::IconId::FolderPlus, 52},   {ui_kit::IconId::Search, 1},
    };
    for (const auto& [icon, number] : glyphs) EXPECT_EQ(static_cast<int>(icon), number);
}

TEST(SettingsSheetBody, QueuesTheAudioConfigurationOnlyWhenTheSelectionChanged) {
    // The view's route: the default input (none), "Built-in Audio" out, 256 frames.
    struct Case {
        const char* name;
        // Two levels of absence: a missing key means the fake row picks nothing, while a key with
        // `nullopt` means it picks the system default.
        std::map<std::string, std::optional<std::string>> devices;
        std::optional<uint32_t> buffer;
        std::optional<Route> queued;
    };
    // The queued route is complete, in the order input, output, frames, with the untouched parts
    // carried over. Picking 1024 alone gives no input, "Built-in Audio" and 1024. Picking a value
    // equal to the current one leaves the route equal, so nothing is queued.
    const Case cases[] = {
        {"nothing chosen", {}, {}, {}},
        {"the same output again", {{"Output", "Built-in Audio"}}, {}, {}},
        {"two absent inputs are equal", {{"Input", std::nullopt}}, {}, {}},
        {"the same buffer size", {}, 256u, {}},
        {"the default output", {{"Output", std::nullopt}}, {}, Route{std::nullopt, std::nullopt, 256}},
        {"a named input", {{"Input", "USB Interface"}}, {}, Route{"USB Interface", "Built-in Audio", 256}},
        {"only the buffer size", {}, 1024u, Route{std::nullopt, "Built-in Audio", 1024}},
    };
    for (const Case& c : cases) {
        Harness harness;
        testing::StudioFakes fakes;
        // The picks have to be in place before the frame runs, as the fake rows apply them while
        // the body is being drawn.
        fakes.device_picks = c.devices;
        fakes.buffer_pick = c.buffer;
        UiActions actions;
        run_settings(harness, fakes, testing::fake_studio_view(), actions);
        const UiActions expected =
            c.queued ? UiActions{ui_action::SetRoute{*c.queued}} : UiActions{};
        EXPECT_TRUE(actions == expected) << c.name << ": " << actions.size() << " actions";
    }
}

TEST(SettingsSheetBody, TheNoteFollowsLiveInput) {
    for (const bool live : {false, true}) {
        Harness harness;
        testing::StudioFakes fakes;
        StudioView view = testing::fake_studio_view();
        view.live = live;
        UiActions actions;
        const tt::FrameResult frame = run_settings(harness, fakes, view, actions);
        // Both notes are checked for each state, so exactly one of them is on screen.
        EXPECT_EQ(shows(frame, "Changing devices stops live input."), live);
        EXPECT_EQ(shows(frame, "Use headphones before enabling live input."), !live);
    }
}

TEST(DeviceStatusRow, ShowsScanningOrTheDropoutsInTheWarningColourOrNothing) {
    struct Case {
        DeviceStatus status;
        bool rescan_enabled;
        std::vector<std::string> texts;
        bool warning;
    };
    // Scanning wins over dropouts: `{true, 3}` shows the scanning text without a count or warning
    // colour, and the rescan button is disabled. `{false, 3}` shows the count, and `{false, 0}`
    // draws no text.
    const Case cases[] = {
        {{false, 0}, true, {}, false},
        {{false, 3}, true, {"Eingangsaussetzer  3"}, true},
        {{true, 3}, false, {"Suche läuft"}, false},
    };
    for (const Case& c : cases) {
        Harness harness;
        UiActions actions;
        const tt::FrameResult frame =
            run_region(harness, [&](toolkit::Ui& line) { device_status_row(line, c.status, German, actions); });
        const toolkit::AccessNode* rescan = node_labelled(frame, "Geräte neu suchen");
        // The button keeps its node while disabled; the pointer is asserted because the next line
        // dereferences it.
        ASSERT_NE(rescan, nullptr);
        EXPECT_EQ(rescan->enabled, c.rescan_enabled);
        // An exact comparison: the idle case expects no text although the button is there, so the
        // button's label reaches the frame through its access node and not as drawn text.
        EXPECT_EQ(studio_test::texts(frame), c.texts);
        if (c.warning) {
            const auto text = studio_test::text_shapes(frame).at(0);
            // Compared with the style's own warning colour rather than a literal, so a change of
            // theme does not break the test.
            EXPECT_EQ(text.galley->job.sections[0].format.color, harness.context().style()->visuals.warn_fg_color);
        }
    }
}

TEST(DeviceStatusRow, ARescanClickQueuesOneRequestUnlessScanning) {
    for (const bool scanning : {false, true}) {
        Harness harness;
        UiActions actions;
        const DeviceStatus status{scanning, 0};
        const auto draw = [&](toolkit::Ui& line) {
            // Without this the list would also keep what earlier passes queued, and the comparison
            // with a single request would not hold.
            actions.clear();
            device_status_row(line, status, English, actions);
        };
        // The inner run is evaluated first and yields the button's position; the outer one
        // delivers the click there on the same harness.
        run_region(harness, draw, tt::click(centre_of(run_region(harness, draw), "Rescan devices")));
        EXPECT_TRUE(actions == (scanning ? UiActions{} : UiActions{ui_action::RequestDevices{}})) << scanning;
    }
}

TEST(LibraryHeader, TheGroupSelectAsksForWidthsFromTheSpaceAtHand) {
    struct Case {
        float available;
        std::optional<float> width;
        std::optional<float> popup_width;
    };
    // The field takes the space at hand but not less than 72: 160 stays 160 and 60 becomes 72. The
    // popup is sized separately, 244 at 300 and 184 for both narrower cases. A width that is not a
    // number leaves both unset.
    const Case cases[] = {{300, 300, 244}, {160, 160, 184}, {60, 72, 184}, {NAN, {}, {}}};
    for (const Case& c : cases) {
        const ui_kit::SelectOptions options = group_select_options(c.available, true);
        EXPECT_EQ(options.width, c.width) << c.available;
        EXPECT_EQ(options.popup_width, c.popup_width) << c.available;
    }
    const ui_kit::SelectOptions options = group_select_options(200, false);
    EXPECT_EQ(options.id_salt, toolkit::WidgetId::from_text("group").value());
    EXPECT_EQ(options.max_popup_height, 452.0f);
    EXPECT_TRUE(options.keyboard);
    EXPECT_EQ(options.icon, ui_kit::IconId::Filter);
    EXPECT_EQ(static_cast<int>(options.icon), 91);
    EXPECT_EQ(options.size, ui_kit::ControlSize::Medium);
    // These optional pieces must all be absent; a single one that is set makes the expression
    // true.
    EXPECT_FALSE(options.placeholder || options.search || options.empty_text || options.clear_text);
    EXPECT_EQ(options.variant, 1) << "quiet";
    EXPECT_EQ(group_select_options(200, true).variant, 0) << "bordered";
}

// Holds the state the header edits, so what one frame changes is the next frame's input. `result`
// and `focused` are overwritten by each pass.
struct LibraryFixture {
    testing::StudioFakes fakes;
    std::string query;
    bool search_open = false;
    std::vector<ui_kit::SelectOption> groups = {{std::nullopt, "All presets"}, {std::nullopt, "Favorites"}};
    size_t group = 0;
    LibraryHeaderResult result;
    bool focused = false;  // the header's field or select has the keyboard focus

    LibraryHeader header() {
        // The header gets pointers into this fixture and is rebuilt for every pass, so the fixture
        // has to stay in place while a frame runs.
        return {"Search presets", "Clear search", &query, &search_open, groups, &group, true, fakes.header_buttons()};
    }
    tt::FrameResult run(Harness& harness, std::vector<toolkit::Event> events = {}) {
        return run_region(harness,
                          [&](toolkit::Ui& region) {
                              result = library_header_row(region, header());
                              // Uses the id from the result assigned on the line before, so the
                              // order of the two matters.
                              focused = toolkit::has_focus(region.ctx(), result.response.id);
                          },
                          std::move(events), {300, 400});
    }
};

TEST(LibraryHeader, AGroupIndexPastTheListIsTakenBackToTheFirstGroup) {
    Harness harness;
    LibraryFixture library;
    // With two groups this is index 2, one past the last valid one. The row puts it back to 0 and
    // writes that through the pointer.
    library.group = library.groups.size();
    const tt::FrameResult frame = library.run(harness);
    EXPECT_EQ(library.group, 0u);
    EXPECT_TRUE(shows(frame, "All presets"));
    // The correction is not the user's choice, so it is not reported as a change.
    EXPECT_FALSE(library.result.group_changed);
    EXPECT_EQ(library.fakes.calls, std::vector<std::string>{"header_buttons"});
}

// Focus is read inside the frames: asking the context between frames would start a pass of its own.
TEST(LibraryHeader, AClickFocusesTheSearchAndLeavingItEmptyClosesIt) {
    Harness harness;
    LibraryFixture library;
    library.search_open = true;
    library.run(harness);
    // The centre of the field, from the rectangle the previous frame returned; without that frame
    // the result would still be at its defaults.
    const toolkit::Vec2 field = (library.result.response.rect.min + library.result.response.rect.max) * 0.5f;
    library.run(harness, tt::click(field));
    library.run(harness);
    EXPECT_TRUE(library.focused);
    EXPECT_TRUE(library.search_open);

    // Tab moves the focus off the field. The query is still empty, so the search closes and the
    // group select takes its place.
    library.run(harness, {tt::press(toolkit::Key::Tab)});
    library.run(harness);
    EXPECT_FALSE(library.search_open) << "tabbing away from an empty field";
    EXPECT_TRUE(shows(library.run(harness), "All presets")) << "the group select is back";
}

TEST(LibraryHeader, TheClearButtonEmptiesTheQueryAndKeepsTheSearchOpen) {
    Harness harness;
    LibraryFixture library;
    library.search_open = true;
    library.query = "warm";
    const tt::FrameResult frame = library.run(harness);
    // The button is found by its label in the frame drawn with "warm" in the field. Clearing
    // leaves an empty query but an open search, unlike leaving an empty field with Tab.
    library.run(harness, tt::click(centre_of(frame, "Clear search")));
    EXPECT_TRUE(library.query.empty());
    EXPECT_TRUE(library.search_open);
}

TEST(LibraryEmptyState, SaveFormQueuesSaveElseAClickAsksToClearTheFilter) {
    struct Case {
        bool save_form;
        std::string button;
        std::string caption;
        UiActions actions;
        bool clear;
    };
    // The save form reports its click as an `OpenPresetSheet` action and returns false; the
    // no-match form queues nothing and returns true. In the second case the caption and the
    // button's label differ, so the button is looked up by its own label.
    const Case cases[] = {
        {true, "Preset speichern", "Preset speichern", {ui_action::OpenPresetSheet{0}}, false},
        {false, "Suche löschen", "Keine Treffer", {}, true},
    };
    for (const Case& c : cases) {
        Harness harness;
        UiActions actions;
        bool clear = false;
        const auto draw = [&](toolkit::Ui& region) {
            actions.clear();
            // Overwritten on every pass, so after the click it holds the answer of the last pass
            // drawn.
            clear = library_empty_state(region, c.save_form, German, actions);
        };
        const tt::FrameResult frame = run_region(harness, draw);
        EXPECT_EQ(studio_test::texts(frame), std::vector<std::string>{c.caption});
        run_region(harness, draw, tt::click(centre_of(frame, c.button)));
        EXPECT_TRUE(actions == c.actions) << c.save_form;
        EXPECT_EQ(clear, c.clear) << c.save_form;
    }
}

}  // namespace
}  // namespace veltrane
