/*
 * Checks what the update window paints for each status, without the state, workers or files behind
 * the dialog. window_texts draws the whole window in a harness of its own and returns the painted
 * texts, which the tests compare with lists of expected and absent ones. One test draws the status
 * part alone, to show that it reports no event unless something is clicked. The rest cover the
 * text tables for the languages and the formatting of sizes and progress.
 */
#include "update/ui/update_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/testing/harness.h"
#include "update/ui/tests/dialog_fixture.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/tests/painted_shapes.h"
#include "ui_kit/theme/theme_lookup.h"
#include "update/ui/update_status_box.h"

namespace veltrane::update {
namespace {

using toolkit::testing::FrameResult;


// The window over a few frames (past its entrance) in a language; the painted texts of the last one.
std::vector<std::string> window_texts(const UpdateStatus& status, ui_kit::LanguageCode language = ui_kit::language::English) {
    toolkit::testing::Harness harness;
    FrameResult last;
    // Time moves on by a second after each frame, so the third is drawn two seconds after the
    // first and the entrance no longer affects what is painted.
    for (int i = 0; i < 3; ++i) {
        last = harness.run([&](toolkit::Context& ctx) {
            ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
            // Has to come before update_dialog_texts, which takes the language from the context.
            ui_kit::set_active_language(ctx, language);
            (void)show_update_window(ctx, toolkit::WidgetId::from_text(kUpdateWindowId), "0.1.1", true, status,
                                     update_dialog_texts(ctx));
        });
        harness.advance(1.0);
    }
    return testing::painted_texts(last);
}

// Compares whole texts. The hidden lists need that: a search for parts would find "Check for
// updates" within a longer label and report a button that is not there.
bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(UpdateWindow, EachStatusShowsItsPartAndItsMainButton) {
    struct Case {
        const char* name;
        UpdateStatus status;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const std::string done = "Update ready. Save your work, quit the app normally, then reopen it.";
    // The hidden lists mostly name the button of another status, so a status that offers two main
    // actions at once fails. An empty list claims nothing about what is absent. For Downloading,
    // 2,500,000 of 10,000,000 bytes has to read "2.5 / 10.0 MB".
    const Case cases[] = {
        {"Idle", Idle{}, {"Software Update", "v0.1.1", "Automatically check for updates", "Check for updates", "Close"},
         {"Update did not complete", "Checking…"}},
        {"Checking", Checking{}, {"Checking…", "Close"}, {"Check for updates"}},
        {"UpToDate", UpToDate{}, {"You are up to date", "v0.1.1", "Check for updates"}, {}},
        {"Available", Available{testing::offered_release()}, {"New version", "2.5 MB", "v0.2.0", "Download update"}, {"Check for updates"}},
        {"Downloading", Downloading{2'500'000, 10'000'000}, {"Downloading", "2.5 / 10.0 MB", "Cancel download"}, {"Download update"}},
        {"Ready", Ready{testing::offered_release(), "/tmp/x", std::nullopt}, {"New version", "v0.2.0", "2.5 MB", "Show downloaded installer", "Install update"},
         {"Update did not complete"}},
        {"Ready with an error", Ready{testing::offered_release(), "/tmp/x", "no such file"}, {"Update did not complete", "no such file", "Install update"}, {}},
        {"Installing", Installing{}, {"Preparing installation…"}, {"Install update", "Check for updates"}},
        {"Done", Done{}, {done}, {"Check for updates", "Install update"}},
        {"Failed", Failed{"The server answered with HTTP status 503."},
         {"Update did not complete", "The server answered with HTTP status 503.", "Check for updates"}, {}},
        {"Incomplete", Incomplete{}, {"Update did not complete", "Check for updates"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> texts = window_texts(c.status);
        for (const std::string& text : c.shown) EXPECT_TRUE(has(texts, text)) << text;
        for (const std::string& text : c.hidden) EXPECT_FALSE(has(texts, text)) << text;
    }
}

TEST(UpdateWindow, TheStatusPartDrawsNothingForIdleAndReportsNothingUnclicked) {
    // One value of each status. Downloading{} has a total of zero, so drawing without a known size
    // is covered too, and Ready carries an error so that its callout is drawn.
    const UpdateStatus statuses[] = {Idle{},      Checking{},   UpToDate{}, Available{testing::offered_release()},
                                     Downloading{}, Ready{testing::offered_release(), "/tmp/x", "gone"},
                                     Installing{}, Done{},       Failed{"no"}, Incomplete{}};
    for (const UpdateStatus& status : statuses) {
        toolkit::testing::Harness harness;
        UpdateDialogEvents actions;
        const FrameResult frame = harness.run([&](toolkit::Context& ctx) {
            ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
            // A bare region of fixed size takes the place of the window; title, switch and footer
            // would otherwise add texts and Idle could not come out empty.
            toolkit::Ui region(ctx, toolkit::UiOptions::at(toolkit::Rect::from_min_size({0, 0}, {420, 400})));
            draw_update_status(region, status, "0.1.1", update_dialog_texts(ctx), actions);
        });
        // Holds in both directions: Idle must paint no text, and each other status must paint
        // some. The index in the message tells which status failed.
        EXPECT_EQ(testing::painted_texts(frame).empty(), std::holds_alternative<Idle>(status)) << status.index();
        // The harness was given no input, so an event here would mean that drawing alone had
        // started an action.
        EXPECT_TRUE(actions.empty()) << status.index();
    }
}

TEST(UpdateWindow, TextsFollowTheLanguageAndNoneReadsEnglish) {
    // The failure arrives in the library's English and has to be translated on its way to the
    // callout, so the English sentence must be gone as well.
    const auto german = window_texts(Failed{"Update information exceeds the size limit."}, ui_kit::language::German);
    for (const char* text : {"Softwareupdate", "Update nicht abgeschlossen", "Nach Updates suchen", "Schließen",
                             "Automatisch nach Updates suchen", "Die Update-Informationen überschreiten die Größengrenze."})
        EXPECT_TRUE(has(german, text)) << text;
    EXPECT_FALSE(has(german, "Update information exceeds the size limit."));
    // None stands for no chosen language and falls back to English instead of leaving the labels
    // empty.
    const auto none = window_texts(Idle{}, ui_kit::language::None);
    for (const char* text : {"Software Update", "Check for updates", "Close"}) EXPECT_TRUE(has(none, text)) << text;
}

TEST(UpdateWindow, EveryLanguageHasAllThirteenTexts) {
    // Runs up to and including None, because its lookup has to give a full table too. None must
    // stay below the largest value a LanguageCode can hold, or the condition would never turn
    // false.
    for (ui_kit::LanguageCode code = 0; code <= ui_kit::language::None; ++code) {
        const UpdateTexts& texts = update_texts_for(code);
        for (std::string_view text : texts.entries) EXPECT_FALSE(text.empty()) << int(code);
    }
    // Three samples read through the named index, to catch a table whose entries are all filled
    // but stand in the wrong order.
    EXPECT_EQ(update_texts_for(ui_kit::language::Japanese)[UpdateText::Title], "ソフトウェア更新");
    EXPECT_EQ(update_texts_for(ui_kit::language::Russian)[UpdateText::DidNotComplete], "Обновление не завершено");
    EXPECT_EQ(update_texts_for(ui_kit::language::None)[UpdateText::Checking], "Checking…");
}

TEST(UpdateWindow, SizesAndProgressAreDecimalMegabytes) {
    // A megabyte is 1,000,000 bytes here: 2,500,000 gives 2.5, where dividing by 1,048,576 would
    // give 2.4. One decimal is kept even for zero.
    EXPECT_EQ(megabytes_text(2'500'000), "2.5 MB");
    EXPECT_EQ(megabytes_text(0), "0.0 MB");
    EXPECT_EQ(download_progress_text(0, 0), "0.0 / 0.0 MB");
    // The unit appears once, after the total, and both numbers share it.
    EXPECT_EQ(download_progress_text(2'500'000, 10'000'000), "2.5 / 10.0 MB");
    // Each language's decimal mark and unit.
    EXPECT_EQ(megabytes_text(18'400'000, ui_kit::language::German), "18,4 MB");
    // French changes the unit as well as the decimal mark, so the two cannot be derived from each
    // other: German has the same comma but keeps MB.
    EXPECT_EQ(megabytes_text(18'400'000, ui_kit::language::French), "18,4 Mo");
    EXPECT_EQ(megabytes_text(18'400'000, ui_kit::language::Russian), "18,4 МБ");
    EXPECT_EQ(megabytes_text(18'400'000, ui_kit::language::Japanese), "18.4 MB");
    EXPECT_EQ(megabytes_text(18'400'000, ui_kit::language::None), "18.4 MB");
    EXPECT_EQ(download_progress_text(2'500'000, 10'000'000, ui_kit::language::Russian), "2,5 / 10,0 МБ");
    // The total is tested before dividing, so 5 of 0 gives 0 and not infinity; 12 of 10 would be
    // 1.2 and is cut to 1.
    EXPECT_EQ(download_fraction(5, 0), 0.0f) << "an unknown total shows an empty bar";
    EXPECT_EQ(download_fraction(12, 10), 1.0f) << "more than the total shows a full bar";
    EXPECT_FLOAT_EQ(download_fraction(1, 4), 0.25f);
}

}  // namespace
}  // namespace veltrane::update
