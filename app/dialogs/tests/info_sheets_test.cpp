// The notices, shortcuts and about sheets: which one shows for the page's flags, what each is handed, and
// how the about sheet's answers open the others and return to it. The presenters are recording stand-ins;
// the shortcuts sheet also runs through the kit's own presenter once.
#include "app/dialogs/info_sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/notices/program_notices.h"
#include "app/testing/studio_fakes.h"
#include "app/text/app_catalog.h"
#include "base/vendor_site.h"
#include "ui_kit/dialogs/tests/sheet_screen.h"
#include "ui_kit/i18n/kit_catalog.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane {
namespace {

using ui_kit::language::English;
using ui_kit::language::German;

// Calls show_info_sheets with presenters that record their sheet and give a preset answer, then
// checks what was handed over and how the answer changed the page. InfoRig::frame() runs one such
// frame: the page's flags pick a presenter, the presenter notes its name and a copy of the sheet,
// and its return value updates the flags that decide the next frame. Set the flags and answers
// before calling frame(). The last two tests pass no presenters and read the sheets as drawn on a
// SheetScreen.
struct ShownShortcuts {
    toolkit::WidgetId id;
    float width = 0.0f;
    std::vector<std::string> titles;
    std::vector<ui_kit::IconId> icons;
    std::vector<std::vector<std::pair<std::string, std::string>>> rows;  // (keys, name) per group
};

// The rows and the website are copied into strings of their own, so that comparing them after the
// frame does not depend on data the copied sheet may still refer to.
struct ShownAbout {
    ui_kit::AboutDecisionSheet sheet;
    std::vector<std::pair<std::string, std::string>> rows;
    std::optional<std::string> website;
};

// The three optionals keep their last recording, since frame() clears just the shown list. To
// learn what the latest frame presented, read shown; a filled optional may come from an earlier
// frame.
struct InfoRig {
    toolkit::testing::Harness harness;
    StudioView view = veltrane::testing::fake_studio_view(English);
    PageState page;
    std::vector<std::string> shown;
    std::optional<ui_kit::NoticesSheet> notices;
    std::optional<ShownShortcuts> shortcuts;
    std::optional<ShownAbout> about;
    // The answer of both the notices and the shortcuts presenter: false keeps the sheet open, true
    // closes it.
    bool close = false;
    // The answer of the about presenter: 0 stays, 1 closes, 2 opens the notices, 3 opens the
    // shortcuts.
    uint8_t about_answer = 0;

    // The callbacks capture this and read close and about_answer when they are called, so a test
    // can change an answer between frames. They must not outlive the rig; frame() builds a new set
    // for each run.
    InfoSheetPresenters presenters() {
        InfoSheetPresenters p;
        p.notices = [this](toolkit::Context&, const ui_kit::NoticesSheet& sheet) {
            shown.push_back("notices");
            notices = sheet;
            return close;
        };
        p.shortcuts = [this](toolkit::Context&, const ui_kit::ShortcutsSheet& sheet) {
            shown.push_back("shortcuts");
            ShownShortcuts s{sheet.id, sheet.width, {}, {}, {}};
            // Titles, icons and rows grow together, one entry per category, so rows[0] belongs to
            // titles[0] and icons[0].
            for (const ui_kit::ShortcutCategory& category : sheet.categories) {
                s.titles.emplace_back(category.title);
                s.icons.push_back(category.icon);
                auto& rows = s.rows.emplace_back();
                for (const ui_kit::ShortcutRow& row : category.rows) rows.emplace_back(row.keys, row.label);
            }
            shortcuts = s;
            return close;
        };
        p.about = [this](toolkit::Context&, const ui_kit::AboutDecisionSheet& sheet) {
            shown.push_back("about");
            ShownAbout a{sheet, {}, {}};
            for (const ui_kit::AboutRow& row : sheet.rows) a.rows.emplace_back(row.label, row.value);
            // Stays empty when the sheet carries no website, so a missing address and an empty one
            // remain distinct.
            if (sheet.website) a.website = std::string(*sheet.website);
            about = a;
            return about_answer;
        };
        return p;
    }
    // The page is left as the last answer made it, so repeated calls play out a sequence of
    // frames.
    void frame() {
        shown.clear();
        const InfoSheetPresenters p = presenters();
        harness.run([&](toolkit::Context& ctx) { show_info_sheets(ctx, view, page, p); });
    }
};

TEST(InfoSheets, OneSheetAFrameInTheOrderNoticesShortcutsAbout) {
    struct Case {
        bool notices, shortcuts, about;
        std::vector<std::string> shown;
    };
    // With the three flags set, just the notices are presented; without that flag the shortcuts
    // win over about. An empty list means that no presenter was called.
    const Case cases[] = {
        {false, false, false, {}},
        {true, true, true, {"notices"}},
        {false, true, true, {"shortcuts"}},
        {false, false, true, {"about"}},
    };
    for (const Case& c : cases) {
        InfoRig rig;
        rig.page.show_notices = c.notices;
        rig.page.show_keyboard_shortcuts = c.shortcuts;
        rig.page.show_about = c.about;
        rig.frame();
        EXPECT_EQ(rig.shown, c.shown);
    }
}

TEST(InfoSheets, TheNoticesSheetShowsTheProgramsNoticesAndClosesOnItsAnswer) {
    InfoRig rig;
    rig.page.show_notices = true;
    rig.frame();
    ASSERT_TRUE(rig.notices);
    EXPECT_EQ(rig.notices->id, toolkit::WidgetId::from_text("vlt.notices"));
    EXPECT_EQ(rig.notices->width, 640.0f);
    // Compares the addresses of the characters, so a copy with equal text would fail too.
    EXPECT_EQ(rig.notices->text.data(), program_notices_text().data()) << "the one notices text, not a copy";
    // The presenter answered false, so the flag has to survive the frame. The next frame answers
    // true and has to clear it.
    EXPECT_TRUE(rig.page.show_notices);
    rig.close = true;
    rig.frame();
    EXPECT_FALSE(rig.page.show_notices);
}

// Runs the same table twice. The standalone program lists 8 listening and 12 editing shortcuts;
// hosted as a plug-in it keeps 4 and 7, without play or pause and the file commands.
TEST(InfoSheets, ShortcutGroupsFollowTheTableAndLeaveOutWhatTheEditorLacks) {
    for (const bool hosted : {false, true}) {
        InfoRig rig;
        rig.view.hosted = hosted;
        rig.view.language = German;
        rig.page.show_keyboard_shortcuts = true;
        rig.frame();
        ASSERT_TRUE(rig.shortcuts);
        const ShownShortcuts& s = *rig.shortcuts;
        EXPECT_EQ(s.id, toolkit::WidgetId::from_text("vlt.keys"));
        EXPECT_EQ(s.width, 620.0f);
        EXPECT_EQ(s.titles, (std::vector<std::string>{std::string(translate_app_text(German, "Listen")), "Bearbeiten"}));
        EXPECT_EQ(s.icons, (std::vector{ui_kit::IconId::Headphones, ui_kit::IconId::Pencil}));
        std::vector<std::string> listen_names, edit_names;
        for (const auto& [keys, name] : s.rows[0]) listen_names.push_back(name);
        for (const auto& [keys, name] : s.rows[1]) edit_names.push_back(name);
        // Expected names go through the same catalog as the sheet, so these comparisons check
        // which entries appear and in what order, not how the German is worded.
        const auto de = [](std::string_view key) { return std::string(translate_app_text(German, key)); };
        if (hosted) {
            EXPECT_EQ(listen_names, (std::vector<std::string>{de("Bypass"), de("Match level"), de("Compare A"), de("Compare B")}));
            EXPECT_EQ(edit_names, (std::vector<std::string>{de("Open reference"), de("Load preset"), de("Save preset"),
                                                            de("Settings"), de("Redo"), de("Undo"), de("Mix Assist")}));
        } else {
            EXPECT_EQ(listen_names.size(), 8u);
            EXPECT_EQ(listen_names.front(), de("Play or pause"));
            // The name of the space key comes from the kit's catalog, while the command names come
            // from the program's own.
            EXPECT_EQ(s.rows[0].front().first, ui_kit::translate_kit_key(German, "keyboard.space"));
            EXPECT_EQ(edit_names.size(), 12u);
            EXPECT_EQ(edit_names.front(), de("Open audio"));
            // The key text is translated as well: Strg and Umschalt are the German names of Ctrl
            // and Shift.
            EXPECT_EQ(s.rows[1].front().first, "Strg+Umschalt+O");
        }
    }
}

TEST(InfoSheets, AboutIsHandedTheProductRateHostAndDescription) {
    struct Case {
        bool hosted;
        uint32_t rate;
        ui_kit::LanguageCode language;
        std::string rate_text;
        std::string host;
    };
    // The rate is shown in kHz with one decimal and the language's decimal sign: 44'100 becomes
    // 44.1 kHz, and 0 in German becomes 0,0 kHz, with no special text for a missing rate. The
    // hosted flag alone decides between Plug-in and Standalone.
    const Case cases[] = {
        {false, 48'000, English, "48.0 kHz", "Standalone"},
        {true, 44'100, English, "44.1 kHz", "Plug-in"},
        {false, 0, German, "0,0 kHz", "Eigenständig"},
    };
    for (const Case& c : cases) {
        InfoRig rig;
        rig.view.hosted = c.hosted;
        rig.view.device_rate = c.rate;
        rig.view.language = c.language;
        rig.page.show_about = true;
        rig.frame();
        ASSERT_TRUE(rig.about);
        const ui_kit::AboutDecisionSheet& sheet = rig.about->sheet;
        EXPECT_EQ(sheet.id, toolkit::WidgetId::from_text("lumbra-kit-dialogs-about"));
        EXPECT_EQ(sheet.product, "Veltrane");
        EXPECT_EQ(sheet.version, "0.1.1");
        EXPECT_EQ(sheet.caption, translate_app_text(c.language, "Mix bus"));
        // Exactly one row is expected, the output rate under its translated label.
        EXPECT_EQ(rig.about->rows,
                  (std::vector<std::pair<std::string, std::string>>{{std::string(translate_app_text(c.language, "Output")), c.rate_text}}));
        EXPECT_EQ(sheet.host_kind, c.host);
        EXPECT_EQ(sheet.description,
                  translate_app_text(c.language, "Switch between two sounds or blend them. Check the loud and quiet parts at "
                                                 "the same perceived level."));
        // The product's page is the site address with veltrane/ appended directly, with no
        // separator added between the two.
        EXPECT_EQ(rig.about->website, std::string(kVendorSiteUrl) + "veltrane/");
        EXPECT_EQ(sheet.width, 424.0f);
        EXPECT_TRUE(sheet.offer_notices && sheet.offer_shortcuts);
    }
}

TEST(InfoSheets, AboutAnswersOpenTheOthersAndClosingThemReturnsToAbout) {
    struct Case {
        uint8_t answer;
        bool about, notices, shortcuts;
    };
    // Answers 2 and 3 set the other sheet's flag and leave show_about true, which is what makes
    // the return possible. An answer outside the known ones, here 9, changes nothing, just like 0.
    const Case cases[] = {{0, true, false, false}, {1, false, false, false}, {2, true, true, false},
                          {3, true, false, true}, {9, true, false, false}};
    for (const Case& c : cases) {
        InfoRig rig;
        rig.page.show_about = true;
        rig.about_answer = c.answer;
        rig.frame();
        EXPECT_EQ(rig.page.show_about, c.about) << int(c.answer);
        EXPECT_EQ(rig.page.show_notices, c.notices) << int(c.answer);
        EXPECT_EQ(rig.page.show_keyboard_shortcuts, c.shortcuts) << int(c.answer);
    }

    // Plays the round trip over four frames. Answer 3 sets the shortcuts flag beside the about
    // flag, so the next frame presents the shortcuts, which come first in the order. Closing them
    // clears their flag alone, and the fourth frame falls through to about.
    InfoRig rig;
    rig.page.show_about = true;
    rig.about_answer = 3;
    rig.frame();
    // Back to 0 so that the about sheet, once it is presented again, stays open and does not ask
    // for the shortcuts a second time.
    rig.about_answer = 0;
    rig.frame();
    EXPECT_EQ(rig.shown, std::vector<std::string>{"shortcuts"});
    rig.close = true;
    rig.frame();
    rig.close = false;
    rig.frame();
    EXPECT_EQ(rig.shown, std::vector<std::string>{"about"}) << "back to the about sheet";
}

// The kit's own shortcuts sheet over the program's table, hosted: no play or pause, no file commands.
TEST(InfoSheets, TheHostedShortcutsSheetOnScreen) {
    ui_kit::testing::SheetScreen screen;
    StudioView view = veltrane::testing::fake_studio_view(English);
    view.hosted = true;
    PageState page;
    page.show_keyboard_shortcuts = true;
    const auto show = [&](std::vector<toolkit::Event> events) {
        screen.frame = screen.harness.run(std::move(events), [&](toolkit::Context& ctx) {
            ui_kit::install_theme(screen.theme, ctx, false);
            // Without a presenters argument the call draws the real sheets, so this test reads
            // texts from the screen and not from a recording.
            show_info_sheets(ctx, view, page);
        });
    };
    // Two frames with half a second between them, so that the texts are read from a sheet that has
    // been open for a while.
    show({});
    screen.harness.advance(0.5);
    show({});
    EXPECT_TRUE(screen.shows("Compare A"));
    EXPECT_TRUE(screen.shows("Open reference"));
    // Commands from both groups that the hosted editor lacks; the two texts checked above show
    // that the sheet itself was drawn, so their absence means something.
    for (const char* absent : {"Play or pause", "Open audio", "Open project", "Save project", "Export", "Full song"}) {
        EXPECT_FALSE(screen.shows(absent)) << absent;
    }
    show({toolkit::testing::press(toolkit::Key::Escape)});
    show({});
    EXPECT_FALSE(page.show_keyboard_shortcuts);
}

// The kit's about sheet over the program's texts: the caption beside the host kind, the rate row, and its
// Shortcuts button opening the shortcuts over it.
TEST(InfoSheets, TheAboutSheetOnScreen) {
    ui_kit::testing::SheetScreen screen;
    StudioView view = veltrane::testing::fake_studio_view(English);
    view.device_rate = 44'100;
    PageState page;
    page.show_about = true;
    const auto show = [&](std::vector<toolkit::Event> events) {
        screen.frame = screen.harness.run(std::move(events), [&](toolkit::Context& ctx) {
            ui_kit::install_theme(screen.theme, ctx, false);
            show_info_sheets(ctx, view, page);
        });
    };
    show({});
    screen.harness.advance(0.5);
    show({});
    // The caption and the host kind are drawn as one text joined by a middle dot, so Mix bus and
    // Standalone have to be looked up together.
    for (const char* text : {"Veltrane", "Mix bus \u00b7 Standalone", "Output", "44.1 kHz"}) {
        EXPECT_TRUE(screen.shows(text)) << text;
    }
    const toolkit::Vec2 shortcuts = screen.centre_of("Shortcuts");
    // A negative x means the label was not found. Stopping here keeps the test from clicking at a
    // meaningless position.
    ASSERT_GE(shortcuts.x, 0.0f);
    // The pointer reaches the button in one frame and clicks in the next. The empty frame after
    // that runs with both flags set, so it also shows that drawing the shortcuts does not clear
    // show_about.
    show({toolkit::testing::move_to(shortcuts)});
    show(toolkit::testing::click(shortcuts));
    show({});
    EXPECT_TRUE(page.show_keyboard_shortcuts);
    EXPECT_TRUE(page.show_about) << "the about sheet waits under the shortcuts";
}

}  // namespace
}  // namespace veltrane
