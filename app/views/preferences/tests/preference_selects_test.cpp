// The preference selects through the harness: what each shows selected, and what choosing an option writes
// or queues — the buffer size outside the list, the unplugged device, no device list yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/text/app_catalog.h"
#include "app/views/preferences/preference_selects.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using namespace toolkit::testing;
using toolkit::Ui;
using toolkit::Vec2;
using ui_kit::language::English;
using ui_kit::language::German;

// One select drawn at the top left every frame; `choose` opens it by its shown text and clicks an option.
struct SelectRun {
    // One harness serves the whole run, so a popup opened by one frame's click is still open in
    // the next. A fresh `SelectRun` starts with nothing open.
    Harness harness;
    // Must be set before the first `frame()`: an empty `std::function` throws when called.
    std::function<void(Ui&)> draw;

    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](Ui& ui) {
            // The theme goes in inside every frame and before `draw`, so the select is already
            // laid out with it on the first frame.
            ui_kit::install_theme(ui_kit::dark_theme(), ui.ctx(), false);
            draw(ui);
        });
    }
    // Finds the first drawn text that equals `text` exactly and returns a point 4 units right and
    // down from its origin, so that a click lands inside the text and not on its corner. Gives
    // `nullopt` when nothing matches.
    static std::optional<Vec2> text_at(const FrameResult& frame, const std::string& text) {
        for (const toolkit::ClippedShape& shape : all_shapes(frame)) {
            const auto* t = std::get_if<toolkit::TextShape>(&shape.shape);
            if (t && t->galley->job.text == text) return t->pos + Vec2{4, 4};
        }
        return std::nullopt;
    }
    // The text the closed field shows.
    std::string shown() {
        // Runs an event-free frame of its own and takes the first text drawn. With the popup
        // closed that is the field's text; a frame without text gives an empty string.
        const FrameResult f = frame();
        const std::vector<std::string> texts = shown_texts(f);
        return texts.empty() ? std::string() : texts.front();
    }
    // Returns void because the `ASSERT_` macros need it. A failed assertion leaves this method but
    // not the test, so the caller's next check still runs.
    void choose(const std::string& option) {
        // Both arguments draw a frame, in an order C++ leaves open. Neither carries events, so the
        // order does not matter.
        const std::optional<Vec2> field = text_at(frame(), shown());
        ASSERT_TRUE(field);
        // The click and the search for the option take separate frames, because the options are
        // looked up in the frame after the click.
        const FrameResult open = frame(click(*field));
        const FrameResult listed = frame();
        std::optional<Vec2> target;
        // The popup lists the shown option too: take the lowest drawing of the text.
        for (const toolkit::ClippedShape& shape : all_shapes(listed)) {
            const auto* t = std::get_if<toolkit::TextShape>(&shape.shape);
            // `target->y` already includes the 4-unit offset, so the candidate gets the same 4
            // before the comparison. With the field's text at y 6 the target is 10; the option at
            // y 40 gives 44 and wins.
            if (t && t->galley->job.text == option && (!target || t->pos.y + 4 > target->y)) target = t->pos + Vec2{4, 4};
        }
        ASSERT_TRUE(target) << option;
        frame(click(*target));
        // One more frame without events, so the choice has been handled before the caller reads
        // the value.
        frame();
    }
};

TEST(PreferenceSelects, BufferShowsAndWritesFrameCounts) {
    struct Case {
        uint32_t frames;
        std::string shown;
        std::string choice;
        uint32_t after;
    };
    // 500 is not among the offered sizes, so the field falls back to the first option, 64.
    // Choosing 64 then keeps the index and leaves 500 in place, while choosing 128 moves the index
    // and writes 128.
    const Case cases[] = {
        {256, "256 samples", "1024 samples", 1024},
        {500, "64 samples", "64 samples", 500},  // the index did not change: the odd size stays
        {500, "64 samples", "128 samples", 128},
    };
    for (const Case& c : cases) {
        SelectRun run;
        // The select writes through the lambda's reference into this copy, which lives across the
        // frames of `choose`.
        uint32_t frames = c.frames;
        run.draw = [&](Ui& ui) { buffer_select(ui, English, frames); };
        EXPECT_EQ(run.shown(), c.shown);
        run.choose(c.choice);
        EXPECT_EQ(frames, c.after) << c.frames << " → " << c.choice;
    }
}

TEST(PreferenceSelects, DeviceOptionsAndChoices) {
    const std::vector<std::string> listed = {"USB Interface", "Built-in Audio"};
    struct Case {
        std::optional<std::string> device;
        std::vector<std::string> names;
        std::vector<std::string> options;
        std::string choice;
        std::optional<std::string> after;
    };
    // The options are the system default, then the names in the order given, then the current
    // device if it is not among them. "Old Card" with two names gives four options, with no names
    // two. Picking the unavailable entry keeps the device; picking the default empties the
    // optional.
    const Case cases[] = {
        {std::nullopt, listed, {"System default", "USB Interface", "Built-in Audio"}, "Built-in Audio", "Built-in Audio"},
        {"USB Interface", listed, {"System default", "USB Interface", "Built-in Audio"}, "System default", std::nullopt},
        {"Old Card", listed, {"System default", "USB Interface", "Built-in Audio", "Device unavailable \u00B7 Old Card"},
         "Device unavailable \u00B7 Old Card", "Old Card"},
        {"Old Card", listed, {"System default", "USB Interface", "Built-in Audio", "Device unavailable \u00B7 Old Card"},
         "System default", std::nullopt},
        {std::nullopt, {}, {"System default"}, "System default", std::nullopt},
        {"Old Card", {}, {"System default", "Device unavailable \u00B7 Old Card"}, "System default", std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<std::string> labels;
        // The option list is checked directly first, so a wrong label fails here with the full
        // list and not just as a missed click below.
        for (const ui_kit::SelectOption& option : device_options(English, c.device, c.names)) labels.push_back(option.label);
        EXPECT_EQ(labels, c.options);

        SelectRun run;
        // A copy takes the write, so `c.device` still holds the starting value for the expected
        // text below.
        std::optional<std::string> device = c.device;
        run.draw = [&](Ui& ui) { device_select(ui, toolkit::WidgetId::from_text("Output"), English, device, c.names); };
        // Three outcomes: no device shows the default, a listed device shows its bare name, and an
        // unlisted one shows its name behind the "unavailable" prefix.
        EXPECT_EQ(run.shown(), c.device ? (std::ranges::find(c.names, *c.device) != c.names.end()
                                               ? *c.device
                                               : "Device unavailable \u00B7 " + *c.device)
                                        : "System default");
        run.choose(c.choice);
        EXPECT_EQ(device, c.after) << c.choice;
    }
    // The unavailable device is appended last, so `back()` is that entry, and it carries the
    // warning icon.
    EXPECT_EQ(device_options(German, "Old Card", {}).back().icon, ui_kit::IconId::Warning);
}

TEST(PreferenceSelects, LanguageQueuesOnlyARealChange) {
    struct Case {
        ui_kit::LanguageCode active;
        std::string shown;
        std::string choice;
        UiActions queued;
    };
    // Choosing the active language again queues nothing. Code 10 is shown as "English", and
    // picking another language from there queues the change as usual.
    const Case cases[] = {
        {German, "Deutsch", "日本語", {ui_action::SetLanguage{ui_kit::language::Japanese}}},
        {German, "Deutsch", "Deutsch", {}},
        {10, "English", "Русский", {ui_action::SetLanguage{ui_kit::language::Russian}}},
    };
    for (const Case& c : cases) {
        SelectRun run;
        // Not cleared between frames, so the comparison at the end covers the whole run: a request
        // repeated in a later frame would show up as a second entry.
        UiActions actions;
        run.draw = [&](Ui& ui) { language_select(c.active, actions, ui); };
        EXPECT_EQ(run.shown(), c.shown);
        run.choose(c.choice);
        EXPECT_EQ(actions, c.queued) << c.choice;
    }
}

// With no options there is nothing to choose, so the index stays at the 3 it came with and no
// change is reported, even though 3 is past the end of the list.
TEST(PreferenceSelects, ClampedSelectKeepsAnEmptyListAtZero) {
    SelectRun run;
    size_t index = 3;
    bool changed = false;
    ui_kit::SelectOptions description;
    // Collected with `|=`, so a change reported in any one frame is not overwritten by a later
    // quiet one.
    run.draw = [&](Ui& ui) { changed |= veltrane::show_select_clamped(ui, description, index, {}).changed; };
    run.frame();
    // These clicks go by fixed position, as there is no option text to search for: first the field
    // at the top left, then a point below it.
    run.frame(click({90, 14}));
    run.frame(click({90, 60}));
    EXPECT_FALSE(changed);
    EXPECT_EQ(index, 3u);
}

TEST(PreferenceSelects, BufferLabelsAreTranslatedWithTheLanguagesPlurals) {
    const auto options = buffer_options(German);
    // An assertion rather than an expectation, since `front()` on an empty vector is undefined.
    ASSERT_EQ(options.size(), 6u);
    EXPECT_EQ(options.front().label, "64 Samples");
    // Russian picks the form by the last digits: 64 and 1024 end in 4 and take "сэмпла", while 512
    // ends in 12, an exception, and takes "сэмплов" like 128, 256 and 2048.
    const std::pair<ui_kit::LanguageCode, std::vector<std::string>> cases[] = {
        {ui_kit::language::English, {"64 samples", "128 samples", "256 samples", "512 samples", "1024 samples", "2048 samples"}},
        {ui_kit::language::Russian, {"64 сэмпла", "128 сэмплов", "256 сэмплов", "512 сэмплов", "1024 сэмпла", "2048 сэмплов"}},
        {ui_kit::language::French, {"64 échantillons", "128 échantillons", "256 échantillons", "512 échantillons",
                                    "1024 échantillons", "2048 échantillons"}},
    };
    for (const auto& [language, labels] : cases) {
        std::vector<std::string> shown;
        for (const ui_kit::SelectOption& option : buffer_options(language)) shown.push_back(option.label);
        EXPECT_EQ(shown, labels) << int(language);
    }
}

}  // namespace
}  // namespace veltrane
