// The error event sheet, the about sheet and its facts card, driven frame by frame: decisions from
// buttons, keys and clicks, what is copied and opened, and the card's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui_kit/dialogs/about_sheet.h"
#include "ui_kit/dialogs/error/error_event_sheet.h"
#include "ui_kit/dialogs/facts_card.h"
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

// Every widget of the role with the accessible name, top to bottom.
std::vector<toolkit::Rect> sheet_rects_of(const testing::SheetScreen& rig, std::string_view label,
                                    toolkit::AccessRole role = toolkit::AccessRole::Button) {
    // Callers tell widgets with the same label apart by position, so the order of this list
    // carries meaning: with two Close buttons, front() is the corner one and back() the footer's.
    std::vector<toolkit::Rect> rects;
    for (const auto& n : rig.frame.access.nodes) {
        // A node without a response in this frame is skipped, because the rectangle is read
        // through that response.
        if (n.label == label && n.role == role && rig.frame.response(n.id)) rects.push_back(rig.frame.response(n.id)->rect);
    }
    // Sorting by the top edge makes the result independent of the order in which the nodes were
    // recorded.
    std::sort(rects.begin(), rects.end(), [](const auto& a, const auto& b) { return a.min.y < b.min.y; });
    return rects;
}

// Binds the shared rig to the error sheet: the event it shows, the uint8_t decision it yields and
// the function that presents it. Tests set further fields on sheet before settle(), so that the
// first frames already show them.
struct ErrorRig : testing::PresentedSheetRig<ErrorEvent, uint8_t, present_error_event_sheet> {
    ErrorRig() {
        sheet.product = "Veltrane";
        sheet.version = "0.1.1";
        sheet.summary = "The file could not be read.";
        // The id is made from a fixed text, so the sheet has the same identity in each frame the
        // rig runs.
        sheet.id = toolkit::WidgetId::from_text("vlt.failure");
    }
};

// Fixes the decision codes 1 for closing, 2 for Retry and 3 for Reveal Logs; code 4 for copying
// has its own test below. A fresh rig for each case keeps a decision or a closed sheet from
// reaching the next one.
TEST(ErrorEventSheet, DecisionsFromButtonsKeysAndClicks) {
    enum class Act { Button, CornerClose, Escape, Backdrop };
    struct Case {
        const char* what;
        bool retry;
        bool logs;
        Act act;
        // Read only when act is Button; the other ways of acting need no label.
        const char* button;
        uint8_t expected;
    };
    // The Escape and backdrop rows with extra buttons offered matter most: dismissing still gives
    // 1 there and never picks Retry or Reveal Logs.
    const Case cases[] = {
        {"Close", false, false, Act::Button, "Close", 1},
        {"corner close", false, false, Act::CornerClose, "", 1},
        {"Escape", false, false, Act::Escape, "", 1},
        {"Escape with retry offered", true, false, Act::Escape, "", 1},
        {"backdrop", true, true, Act::Backdrop, "", 1},
        {"Retry", true, false, Act::Button, "Retry", 2},
        {"Close beside retry", true, false, Act::Button, "Close", 1},
        {"Reveal Logs", false, true, Act::Button, "Reveal Logs", 3},
    };
    for (const Case& c : cases) {
        ErrorRig rig;
        rig.sheet.offer_retry = c.retry;
        rig.sheet.offer_reveal_logs = c.logs;
        rig.settle();
        // The optional buttons must be absent, not merely disabled, when the event does not offer
        // them.
        EXPECT_EQ(rig.node("Retry") != nullptr, c.retry) << c.what;
        EXPECT_EQ(rig.node("Reveal Logs") != nullptr, c.logs) << c.what;
        const std::vector<toolkit::Rect> closes = sheet_rects_of(rig, "Close");
        // This is an ASSERT because closes[0] and closes[1] are indexed below.
        ASSERT_EQ(closes.size(), 2u) << c.what;  // the corner one above the footer's
        switch (c.act) {
            case Act::Button:
                // The label Close belongs to two buttons, so the footer's one is picked by
                // position and the others by name. The std::string makes this a comparison of
                // contents; two const char* would compare addresses.
                rig.click_at(c.button == std::string("Close") ? toolkit::rect_center(closes[1]) : rig.centre_of(c.button));
                break;
            case Act::CornerClose: rig.click_at(toolkit::rect_center(closes[0])); break;
            case Act::Escape: rig.show({press(Key::Escape)}); break;
            case Act::Backdrop: rig.click_at(kOnBackdrop); break;
        }
        EXPECT_EQ(rig.result, c.expected) << c.what;
    }
}

// Exactly one footer button should carry the accent. Without Retry it is Close; with Retry
// offered, Close gives the accent up and stands to the left of it.
TEST(ErrorEventSheet, RetryIsPrimaryAndCloseSecondaryOnlyWhenOffered) {
    for (const bool retry : {false, true}) {
        ErrorRig rig;
        rig.sheet.offer_retry = retry;
        rig.settle();
        const toolkit::Rect footer_close = sheet_rects_of(rig, "Close").back();
        // A primary button is filled with the accent; a secondary one is not.
        bool accent_fill_under_close = false;
        for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(rig.frame))) {
            // Both conditions are needed: the fill alone would also match other accent shapes such
            // as a primary Retry, and the rectangle alone says nothing about the style. The
            // comparison relies on the button's background having exactly the rectangle of its
            // response.
            if (r.rect == footer_close && r.fill == rig.theme.accent) accent_fill_under_close = true;
        }
        EXPECT_EQ(accent_fill_under_close, !retry);
        if (retry) {
            EXPECT_LT(rig.centre_of("Close").x, rig.centre_of("Retry").x);
        }
    }
}

// Copying is a momentary event: 4 is reported in the click's frame, 0 in the next, while the
// button reads Copied for a while and then gets its label back.
TEST(ErrorEventSheet, CopyingGivesFourInThatFrameOnlyWithTheDiagnostics) {
    ErrorRig rig;
    rig.sheet.details = "at decode()\nat open()";
    rig.settle();
    rig.show({move_to(rig.centre_of("Copy Diagnostics"))});
    // The centre is read again after the hover frame, so the click uses the layout that was drawn
    // last.
    const Vec2 at = rig.centre_of("Copy Diagnostics");
    rig.show(click(at));
    EXPECT_EQ(rig.result, 4);
    // The expected text comes from the same builder the sheet's texts rest on, so this checks
    // which fields are handed over, the language included. The exact wording is pinned in
    // info_texts_test.cpp.
    EXPECT_EQ(rig.frame.platform.copied_text,
              build_diagnostics_text("Veltrane", "0.1.1", "The file could not be read.", rig.sheet.details,
                                     dialog_texts_for(language::English)));
    // A frame without events shows that the decision is not repeated, although the sheet is still
    // open.
    rig.show();
    EXPECT_EQ(rig.result, 0);
    EXPECT_NE(rig.node("Copied"), nullptr);
    // The harness clock is moved, so nothing really waits. After these 1.9 seconds the Copied
    // label must have run out.
    rig.harness.advance(1.9);
    rig.show();
    EXPECT_EQ(rig.node("Copied"), nullptr);
    EXPECT_NE(rig.node("Copy Diagnostics"), nullptr);
}

TEST(ErrorEventSheet, TitleTileHintAndNumberedTrace) {
    ErrorRig rig;
    rig.sheet.hint = "Check that the drive is connected.";
    std::string trace;
    // Line feeds go between the lines and not after the last, so the trace has twelve lines and no
    // empty thirteenth.
    for (int i = 1; i <= 12; ++i) trace += "frame " + std::to_string(i) + (i < 12 ? "\n" : "");
    rig.sheet.details = trace;
    // Opens the details from the start, so the trace is drawn without a click on its heading.
    rig.sheet.details_open = true;
    rig.settle();
    EXPECT_EQ(rig.colour_of("Something went wrong"), rig.theme.text);
    EXPECT_EQ(rig.colour_of("The file could not be read."), rig.theme.text_muted);
    EXPECT_TRUE(rig.shows("Check that the drive is connected."));
    EXPECT_TRUE(rig.shows("Technical Details"));
    const auto texts = rig.texts();
    std::vector<std::string> numbers;
    for (const auto& t : texts) {
        const std::string& s = t.galley->job.text;
        // The line numbers are recognised by shape, as texts of exactly two digits; "frame 1" and
        // the like fall out. The casts are needed because isdigit is undefined for negative char
        // values.
        if (s.size() == 2 && std::isdigit(static_cast<unsigned char>(s[0])) && std::isdigit(static_cast<unsigned char>(s[1]))) {
            numbers.push_back(s);
        }
    }
    ASSERT_GE(numbers.size(), 9u);  // the box scrolls; its first lines are drawn
    EXPECT_EQ(numbers.front(), "01");
    // Index 8 is the ninth line, the last one whose number needs a leading zero.
    EXPECT_EQ(numbers[8], "09");
    // The 42-point tile in the danger tone heads the body.
    const IconTileColours danger = icon_tile_colours(rig.theme, kToneDanger);
    bool tile = false;
    for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(rig.frame))) {
        // Size and colour are tested together, so neither another danger-coloured shape nor
        // another square of this size counts as the tile.
        if (r.rect.width() == 42.0f && r.rect.height() == 42.0f && r.fill == danger.fill) tile = true;
    }
    EXPECT_TRUE(tile);
}

// Draws the trace lines without the sheet, in a region 600 points high, so all twelve numbers and
// rules can be counted; inside the sheet the box scrolls and shows fewer.
TEST(ErrorEventSheet, TraceLinesAreZeroPaddedWithTheRuleBesideTheGutter) {
    // Twelve lines cover both kinds of number: 1 to 9 need a leading zero, 10 to 12 do not.
    const std::vector<std::string_view> lines = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    // The colours differ from one another so that the loops below can pick out the gutter's
    // numbers and the rules by colour alone.
    ErrorTraceLines values{lines, 2, 23.0f, toolkit::Color32::from_rgb(1, 2, 3), toolkit::Color32::from_rgb(4, 5, 6),
                           toolkit::Color32::from_rgb(7, 8, 9)};
    const auto frame = testing::run_in_region(testing::box(400, 600), [&](toolkit::Ui& region) { show_trace_lines(region, values); });
    const auto shapes = testing::frame_shapes(frame);
    std::vector<std::string> numbers;
    float number_right = 0.0f;
    for (const auto& t : only<toolkit::TextShape>(shapes)) {
        if (t.galley->job.sections.at(0).format.color == values.gutter) {
            numbers.push_back(t.galley->job.text);
            // A text's right edge is its position plus the right edge of its galley. The largest
            // over all numbers is kept, since a single one past the gutter would be wrong.
            number_right = std::max(number_right, t.pos.x + t.galley->rect.max.x);
        }
    }
    ASSERT_EQ(numbers.size(), 12u);
    EXPECT_EQ(numbers.front(), "01");
    EXPECT_EQ(numbers.back(), "12");
    std::vector<toolkit::SegmentShape> rules;
    for (const auto& s : only<toolkit::SegmentShape>(shapes)) {
        if (s.stroke.color == values.rule) rules.push_back(s);
    }
    ASSERT_EQ(rules.size(), 12u);
    EXPECT_FLOAT_EQ(rules[0].a.x, 23.0f + 5.5f);  // the gutter's right edge + 5.5
    // The numbers end at the gutter's edge, x = 23, or before it; half a point is allowed for
    // glyph measurement. That leaves the gap before the rule at 28.5 free.
    EXPECT_LE(number_right, 23.0f + 0.5f);
    EXPECT_EQ(rules[0].a.y, 1.0f);
}

// Fills the optional parts of the about sheet, so that all of its buttons, rows and links are
// there at once; a test takes away what it does not want. The rows lie in static arrays and so
// outlive the sheet that refers to them.
struct AboutRig : testing::PresentedSheetRig<AboutSheet, uint8_t, present_about_sheet> {
    static constexpr AboutRow kRows[] = {{"Output", "48 kHz"}, {"Chain", "Tone → Limit"}};
    static constexpr Fact kFacts[] = {{"Version", "0.1.1", true}, {"Platform", "Linux", false}};
    AboutRig() {
        sheet.product = "Veltrane";
        sheet.version = "0.1.1";
        sheet.variant = "Standalone";
        sheet.extra_rows = kRows;
        sheet.facts = kFacts;
        sheet.location = FactLocation{"Presets", "/home/anna/Library"};
        sheet.website = "https://ostrelsoftware.com/veltrane";
        sheet.show_shortcuts = true;
        sheet.shortcuts_label = "Shortcuts";
        sheet.show_caller_button = true;
        sheet.caller_button.label = "Notices";
    }
};

// Each button is pressed alone on a fresh rig, which ties it to its own code, from 5 for Copy Info
// down to 1 for Close. Escape is tried last and must give the same 1 as Close.
TEST(AboutSheet, DecisionsInTheirPriority) {
    struct Case {
        const char* button;
        uint8_t expected;
    };
    const Case cases[] = {{"Copy Info", 5}, {"Open Folder", 4}, {"Shortcuts", 3}, {"Notices", 2}, {"Close", 1}};
    for (const Case& c : cases) {
        AboutRig rig;
        rig.settle();
        rig.click_at(rig.centre_of(c.button));
        EXPECT_EQ(rig.result, c.expected) << c.button;
        if (c.expected == 5) {
            EXPECT_EQ(rig.frame.platform.copied_text, build_about_info_text(rig.sheet, dialog_texts_for(language::English)));
        }
    }
    AboutRig rig;
    rig.settle();
    rig.show({press(Key::Escape)});
    EXPECT_EQ(rig.result, 1);
}

// Follows one link through rest, hover, leaving, click and keyboard. Opening a link shows up in
// the platform output and leaves the sheet's decision at 0.
TEST(AboutSheet, LinksOpenInANewTabAndLightUpOnHover) {
    AboutRig rig;
    // Without an address the Website link must vanish, while the privacy link does not depend on
    // it and stays.
    rig.sheet.website.reset();
    rig.settle();
    EXPECT_EQ(rig.node("Website", toolkit::AccessRole::Link), nullptr);
    const toolkit::AccessNode* privacy = rig.node("Privacy Policy", toolkit::AccessRole::Link);
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(rig.colour_of("Privacy Policy"), rig.theme.text_muted);
    // The centre is taken before another frame is shown, while the node still belongs to the
    // current one.
    const Vec2 at = toolkit::rect_center(rig.frame.response(privacy->id)->rect);
    rig.show({move_to(at)});
    // The cursor must change in the first hover frame, whereas the colour is checked only after
    // its transition.
    EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::PointingHand);
    // Ten steps of 0.1 seconds give the transition one second in small frames. The pointer
    // position is sent again each time to keep the link hovered.
    for (int i = 0; i < 10; ++i) {
        rig.harness.advance(0.1);
        rig.show({move_to(at)});
    }
    EXPECT_EQ(rig.colour_of("Privacy Policy"), rig.theme.accent_strong);
    // Finds the underline by its colour, the strong accent at alpha 175. It reads rig.frame when
    // called, so the same lambda serves the hovered and the left state.
    const auto has_underline = [&] {
        for (const auto& s : only<toolkit::SegmentShape>(testing::frame_shapes(rig.frame))) {
            if (s.stroke.color == with_unmultiplied_alpha(rig.theme.accent_strong, 175.0f)) return true;
        }
        return false;
    };
    EXPECT_TRUE(has_underline());
    // The same second away from the link must bring the resting colour back and remove the
    // underline altogether.
    for (int i = 0; i < 10; ++i) {
        rig.harness.advance(0.1);
        rig.show({move_to(kOnBackdrop)});
    }
    EXPECT_FALSE(has_underline());
    EXPECT_EQ(rig.colour_of("Privacy Policy"), rig.theme.text_muted);
    rig.show({move_to(at)});
    rig.show(click(at));
    ASSERT_EQ(rig.frame.platform.open_urls.size(), 1u);
    EXPECT_EQ(rig.frame.platform.open_urls[0].url, kPrivacyPolicyAddress);
    EXPECT_TRUE(rig.frame.platform.open_urls[0].new_tab);
    EXPECT_EQ(rig.result, 0);  // a link is no decision
    rig.show({press(Key::Enter)});  // the clicked link holds the focus: Enter opens it again
    // One entry and not two: the list holds what this frame asked to open, so the earlier click no
    // longer counts.
    ASSERT_EQ(rig.frame.platform.open_urls.size(), 1u);
    EXPECT_EQ(rig.frame.platform.open_urls[0].url, kPrivacyPolicyAddress);
}

TEST(AboutSheet, HeaderTileNameAndCentredVersion) {
    AboutRig rig;
    rig.settle();
    const auto texts = rig.texts();
    // The match is on the whole text, so longer texts that merely contain the product name are
    // passed over.
    const auto name = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.galley->job.text == "Veltrane"; });
    ASSERT_NE(name, texts.end());
    EXPECT_EQ(name->galley->job.sections.at(0).format.font_id.size, 22.0f);
    const auto pill = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.galley->job.text == "v0.1.1"; });
    // The detail joins the release channel and the sheet's variant with a middle dot.
    const auto detail = std::find_if(texts.begin(), texts.end(),
                                     [](const auto& t) { return t.galley->job.text == "Official Direct Release · Standalone"; });
    ASSERT_NE(pill, texts.end());
    ASSERT_NE(detail, texts.end());
    // The pill and the detail are centred together under the centred name.
    const float left = pill->pos.x - 8.0f;
    // The pair runs from 8 points left of the version text, where the pill begins, to the right
    // end of the detail. Centring either part by itself would fail the check below.
    const float right = detail->pos.x + detail->galley->rect.max.x;
    const float name_centre = name->pos.x + toolkit::rect_center(name->galley->rect).x;
    EXPECT_NEAR((left + right) * 0.5f, name_centre, 1.5f);
    const IconTileColours accent = icon_tile_colours(rig.theme, kToneAccent);
    bool tile = false;
    for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(rig.frame))) {
        if (r.rect.width() == 66.0f && r.fill == accent.fill) tile = true;
    }
    EXPECT_TRUE(tile);
    // The location in the rig lies in a home folder, and the sheet shows that part of the path as
    // a tilde.
    EXPECT_TRUE(rig.shows("~/Library"));
}

// Expected texts are read from the catalogue, so rewording a translation does not break this test.
// What it checks is that the sheets look up the right entries in the chosen language.
TEST(InfoSheets, GermanTextsComeFromTheDialogCatalogue) {
    const DialogTexts& german = dialog_texts_for(language::German);
    ErrorRig error;
    error.language = language::German;
    error.sheet.offer_retry = true;
    error.sheet.offer_reveal_logs = true;
    error.sheet.details = "at decode()";
    error.settle();
    EXPECT_TRUE(error.shows(german[DialogText::SomethingWentWrong]));
    EXPECT_TRUE(error.shows(german[DialogText::TechnicalDetails]));
    for (const DialogText button : {DialogText::CopyDiagnostics, DialogText::RevealLogs, DialogText::Retry, DialogText::Close}) {
        EXPECT_NE(error.node(german[button]), nullptr) << german[button];
    }
    AboutRig about;
    about.language = language::German;
    about.settle();
    // These two are searched for as parts of a text, because a sheet may join them with others, as
    // it does with the release channel and the variant.
    for (const DialogText text : {DialogText::LegalNotice, DialogText::ReleaseChannel}) {
        bool found = false;
        for (const auto& t : about.texts()) found = found || t.galley->job.text.find(german[text]) != std::string::npos;
        EXPECT_TRUE(found) << german[text];
    }
    EXPECT_NE(about.node(german[DialogText::CopyInfo]), nullptr);
    EXPECT_NE(about.node(german[DialogText::OpenFolder]), nullptr);
    EXPECT_NE(about.node(german[DialogText::PrivacyPolicy], toolkit::AccessRole::Link), nullptr);
}

// The facts card alone: which rows and rules it draws, and how it fits values.
struct CardRun {
    toolkit::testing::FrameResult frame;
    // Counts the line segments in the divider colour, see run_card.
    size_t dividers = 0;
    // What show_facts_card returned, which is true when the folder button was clicked in this
    // frame.
    bool clicked = false;
};

// Draws the card for a single frame. Without a shared harness each call starts afresh; a click
// needs one harness across several calls, since the pointer and the layout must carry over from
// frame to frame.
CardRun run_card(std::span<const Fact> facts, std::optional<FactLocation> location, float width = 320.0f,
                 std::vector<toolkit::Event> events = {}, toolkit::testing::Harness* shared = nullptr) {
    toolkit::testing::Harness own;
    toolkit::testing::Harness& harness = shared ? *shared : own;
    const KitTheme theme = dark_theme();
    CardRun run;
    run.frame = testing::run_in_region(harness, testing::box(width, 400), [&](toolkit::Ui& region) {
        // The id is the same in every call, so with a shared harness the card of the next frame
        // counts as the same widget.
        run.clicked = show_facts_card(region, theme, FactsCard{toolkit::WidgetId::from_text("card"), facts, location},
                                      dialog_texts_for(language::English));
    }, toolkit::Layout::top_down(), theme, std::move(events));
    // This repeats the card's own divider colour. If the mix changes there and not here, the count
    // falls to 0 and the divider checks fail.
    const toolkit::Color32 rule = mix_colours(theme.border, theme.surface, 0.42f);
    for (const auto& s : only<toolkit::SegmentShape>(testing::frame_shapes(run.frame))) {
        if (s.stroke.color == rule) ++run.dividers;
    }
    return run;
}

// Dividers stand between rows, so there is one fewer than rows, and the location counts as a row:
// three facts and a location are four rows with three dividers.
TEST(FactsCard, RowsDividersAndNothingWhenEmpty) {
    const Fact three[] = {{"Version", "0.1.1", true}, {"Build", "Official", false}, {"Platform", "Linux", false}};
    const FactLocation here{"Presets", "/home/anna/Library"};
    struct Case {
        const char* what;
        std::span<const Fact> facts;
        std::optional<FactLocation> location;
        size_t dividers;
    };
    const Case cases[] = {
        {"one fact", std::span(three, 1), std::nullopt, 0},
        {"only a location", {}, here, 0},
        {"three facts", three, std::nullopt, 2},
        {"three facts and a location", three, here, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(run_card(c.facts, c.location).dividers, c.dividers) << c.what;
    const CardRun empty = run_card({}, std::nullopt);
    // With neither facts nor a location the card draws nothing at all, not even its background.
    EXPECT_TRUE(testing::frame_shapes(empty.frame).empty());
    EXPECT_FALSE(empty.clicked);
}

// One value fits and one cannot, so the same run shows both the alignment and the shortening.
TEST(FactsCard, ValuesRightAlignedOrShortenedAndTheHomeFolderShortened) {
    const Fact facts[] = {{"Build", "Official", false},
                          {"Path", "A very long value that cannot possibly fit in this narrow card at all", false}};
    const CardRun run = run_card(facts, FactLocation{"Presets", "/home/anna/Library"});
    std::optional<toolkit::TextShape> official, shortened, home;
    for (const auto& t : only<toolkit::TextShape>(testing::frame_shapes(run.frame))) {
        const std::string& s = t.galley->job.text;
        if (s == "Official") official = t;
        // Only the beginning and the ellipsis are checked, because the place of the cut depends on
        // the font's measurements.
        if (s.ends_with("\u2026") && s.starts_with("A very")) shortened = t;
        if (s == "~/Library") home = t;
    }
    ASSERT_TRUE(official && shortened && home);
    // The inner margin is 12 points, so in a card 320 wide a value ends at x = 308. The shortened
    // value below may end earlier but not later.
    EXPECT_NEAR(official->pos.x + official->galley->rect.max.x, 320.0f - 12.0f, 0.5f);
    EXPECT_LE(shortened->pos.x + shortened->galley->rect.max.x, 320.0f - 12.0f + 0.5f);
}

// Takes three frames on one harness: the first gives the button's place, the second moves the
// pointer there and the third clicks.
TEST(FactsCard, OpenFolderReportsAClick) {
    toolkit::testing::Harness harness;
    const FactLocation here{"Presets", "/home/anna/Library"};
    CardRun run = run_card({}, here, 320.0f, {}, &harness);
    const toolkit::AccessNode* button = nullptr;
    for (const auto& n : run.frame.access.nodes) {
        if (n.label == "Open Folder") button = &n;
    }
    ASSERT_NE(button, nullptr);
    // The position must be worked out here, because button points into run.frame and run is
    // assigned anew below.
    const Vec2 at = toolkit::rect_center(run.frame.response(button->id)->rect);
    run_card({}, here, 320.0f, {move_to(at)}, &harness);
    run = run_card({}, here, 320.0f, click(at), &harness);
    EXPECT_TRUE(run.clicked);
}

}  // namespace
}  // namespace veltrane::ui_kit
