// The start screen driven frame by frame on a 1000 × 700 screen: its outcomes and their order, the card
// grid, the recent list, the footer and the first frame's measuring pass; the cards and rows on their
// painted shapes; the recent paths as rows show them.
#include "ui_kit/dialogs/startup/start_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ui_kit/dialogs/tests/sheet_screen.h"
#include "ui_kit/dialogs/text_fitting.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::ui_kit {
namespace {

namespace tt = toolkit::testing;
using toolkit::Color32;
using toolkit::Key;
using toolkit::Vec2;
using toolkit::WidgetId;

// The cards' and rows' ids are derived from this one, so the rig can find them by index without
// searching for their labels.
const WidgetId kStartScreen = WidgetId::from_text("vlt.welcome.popup");

}  // namespace

// Kept outside the unnamed namespace, which is closed and reopened around it: googletest finds
// PrintTo by argument-dependent lookup in the namespace of the outcome's type, and that lookup
// does not look into an unnamed namespace nested there.
void PrintTo(const StartOutcome& outcome, std::ostream* out) { *out << int(outcome.code) << " \"" << outcome.payload << "\""; }

namespace {

// Holds all that a caller would hand to the start screen, and what the last frame gave back. Tests
// change the fields between frames and then call show().
struct StartRig : testing::SheetScreen {
    // An action has an optional second line, the id that its outcome reports, the label, the icon
    // and whether the card is emphasised.
    std::vector<StartAction> actions{{std::nullopt, "audio", "Open audio", IconId::FileAudio, true},
                                     {std::nullopt, "project", "Open project", IconId::FolderOpen, false}};
    // Three kinds of path: a file under a home folder, a Windows folder with a trailing backslash,
    // and a bare file name without a folder.
    std::vector<std::string> recent{"/home/anna/Projects/Night Drive.vtproject", "C:\\Music\\Mix\\", "demo.vtproject"};
    // Without a value there is no secondary button; an empty string asks for the kit's own label.
    std::optional<std::string_view> secondary = "Try the demo";
    // Without a value the button stays and takes the kit's own label.
    std::optional<std::string_view> dismiss = "Close";
    float width = 588.0f;
    bool clearable = true;
    bool force_discard = false;  // the next frame's first pass is discarded
    // The screen gets a pointer to the value, so a click on the checkbox changes it here.
    std::optional<bool> show_on_launch;  // given to the screen when set
    std::vector<StartOutcome> passes;  // what each pass of the last frame returned
    StartOutcome outcome;

    // Built anew in each pass from the rig's fields, so a change made between two frames is seen
    // by the next.
    StartScreenSpec spec() const {
        StartScreenSpec s;
        s.id = kStartScreen;
        s.product = "Veltrane";
        s.title = "Start a mix";
        s.actions = actions;
        s.recent = recent;
        s.hint = "Drop a stereo mix here";
        s.secondary = secondary;
        s.dismiss = dismiss;
        s.width = width;
        s.clearable = clearable;
        return s;
    }
    void show(std::vector<toolkit::Event> events = {}) {
        passes.clear();
        // Taking the flag and resetting it in one step limits the discard to this frame.
        bool discard = std::exchange(force_discard, false);
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            // The local flag is cleared once used; otherwise the second pass would ask for a
            // discard as well.
            if (discard) ctx.request_discard("test"), discard = false;
            // A null pointer stands for a screen without the checkbox.
            passes.push_back(present_start_screen(ctx, spec(), show_on_launch ? &*show_on_launch : nullptr));
        });
        // The last pass is the one the toolkit keeps, so its return value is what a caller would
        // act on.
        outcome = passes.back();
    }
    // Shown twice: the first frame of an immediate sheet only measures it.
    void open() {
        show();
        show();
    }
    // Null when the last frame has no widget with that id, which is how tests check that a card or
    // a row is gone.
    const toolkit::Response* response(WidgetId id) const { return frame.response(id); }
    const toolkit::Response* card(size_t i) const { return response(kStartScreen.child_indexed("action", i)); }
    const toolkit::Response* row(size_t i) const { return response(kStartScreen.child_indexed("recent", i)); }
    std::vector<std::string> shown_texts() const {
        std::vector<std::string> found;
        for (const auto& t : texts()) found.push_back(t.galley->job.text);
        return found;
    }
};

TEST(StartScreen, FirstFrameMeasuresInADiscardedPassThenShowsAtOnce) {
    StartRig rig;
    rig.show();
    // One pass measures and is thrown away, the other paints with the measured size, so the title
    // is visible within the very first frame.
    EXPECT_EQ(rig.frame.passes, 2u);
    EXPECT_EQ(rig.frame.discard_reasons().size(), 1u);
    EXPECT_TRUE(rig.shows("Start a mix"));
    EXPECT_EQ(rig.outcome, StartOutcome{});
    rig.show();
    // The size is known by now, so a single pass is enough.
    EXPECT_EQ(rig.frame.passes, 1u);
    rig.show();  // the footer's measured height has been remembered
    EXPECT_EQ(rig.frame.repaint_delay, toolkit::kNoRepaint) << "no entrance: nothing moves";
}

TEST(StartScreen, EveryWayOutGivesItsOutcome) {
    struct Case {
        const char* what;
        // A function, because the points to click are known only after the rig has been opened and
        // laid out.
        std::function<std::vector<toolkit::Event>(const StartRig&)> input;
        StartOutcome expected;
    };
    // Turns a function that finds a point into one that gives the click events for it.
    const auto click_on = [](auto where) {
        return [where](const StartRig& rig) { return tt::click(where(rig)); };
    };
    // Only cards and recent rows carry a payload: the action's id, and the path exactly as the
    // caller gave it, trailing backslash included. The footer's button, the backdrop and Escape
    // cannot be told apart by their outcome.
    const Case cases[] = {
        {"card", click_on([](const StartRig& r) { return toolkit::rect_center(r.card(1)->rect); }), {kStartAction, "project"}},
        {"recent row", click_on([](const StartRig& r) { return toolkit::rect_center(r.row(1)->rect); }), {kStartRecent, "C:\\Music\\Mix\\"}},
        {"Clear", click_on([](const StartRig& r) { return r.centre_of("Clear"); }), {kStartClear, ""}},
        {"secondary", click_on([](const StartRig& r) { return r.centre_of("Try the demo"); }), {kStartSecondary, ""}},
        {"dismiss", click_on([](const StartRig& r) { return r.centre_of("Close"); }), {kStartDismissed, ""}},
        {"backdrop", click_on([](const StartRig&) { return testing::kOnBackdrop; }), {kStartDismissed, ""}},
        {"Escape", [](const StartRig&) { return std::vector<toolkit::Event>{tt::press(Key::Escape)}; }, {kStartDismissed, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRig rig;
        rig.open();
        rig.show(c.input(rig));
        EXPECT_EQ(rig.outcome, c.expected);
        // A frame without input follows, to prove that the outcome is not repeated.
        rig.show();
        EXPECT_EQ(rig.outcome, StartOutcome{}) << "reported once";
    }
}

TEST(StartScreen, CornerCloseButtonDismisses) {
    StartRig rig;
    rig.open();
    // The corner button carries the kit's "Close", as the footer's button does here: take the one in the
    // card's top-right corner.
    const toolkit::AccessNode* corner = nullptr;
    for (const auto& n : rig.frame.access.nodes) {
        const toolkit::Response* r = rig.frame.response(n.id);
        // Both buttons have the same label, so the width decides: the corner button is narrower
        // than 40 points.
        if (n.label == "Close" && r && r->rect.width() < 40.0f) corner = &n;
    }
    ASSERT_NE(corner, nullptr);
    rig.show(tt::click(toolkit::rect_center(rig.frame.response(corner->id)->rect)));
    EXPECT_EQ(rig.outcome.code, kStartDismissed);
}

TEST(StartScreen, KeyboardReachesCardsAndRows) {
    // The sheet gives its first card the focus quietly; Tab walks on in order; Enter on a card or a row
    // reports it.
    StartRig rig;
    rig.open();
    std::vector<StartOutcome> seen;
    // Each count of Tab presses gets its own rig, since Enter may end the screen. With no Tab the
    // first card answers, with one the second.
    for (int tabs = 0; tabs <= 8; ++tabs) {
        StartRig walk;
        walk.open();
        for (int i = 0; i < tabs; ++i) walk.show({tt::press(Key::Tab)});
        walk.show({tt::press(Key::Enter)});
        // Other stops on the way, such as "Clear" and the footer's buttons, are passed over. The
        // five entries still have to come once each and in order; a focus that came round to the
        // first card again within eight steps would add a sixth.
        if (walk.outcome.code == kStartAction || walk.outcome.code == kStartRecent) seen.push_back(walk.outcome);
    }
    const std::vector<StartOutcome> expected{{kStartAction, "audio"},
                                             {kStartAction, "project"},
                                             {kStartRecent, "/home/anna/Projects/Night Drive.vtproject"},
                                             {kStartRecent, "C:\\Music\\Mix\\"},
                                             {kStartRecent, "demo.vtproject"}};
    EXPECT_EQ(seen, expected);
}

TEST(StartScreen, OutcomeOrderAndDeferral) {
    const RecentOutcome open{RecentOutcome::Kind::Open, "/a.vtproject"};
    const RecentOutcome clear{RecentOutcome::Kind::Clear, ""};
    // All four inputs are set and the card wins. The lines below take away the strongest one each
    // time: then comes the recent list, opening or clearing, then the footer's button, and last
    // the sheet's own close.
    EXPECT_EQ(resolve_start_outcome("audio", open, kStartSecondary, true), (StartOutcome{kStartAction, "audio"}));
    EXPECT_EQ(resolve_start_outcome(std::nullopt, open, kStartDismissed, true), (StartOutcome{kStartRecent, "/a.vtproject"}));
    EXPECT_EQ(resolve_start_outcome(std::nullopt, clear, kStartSecondary, true), (StartOutcome{kStartClear, ""}));
    EXPECT_EQ(resolve_start_outcome(std::nullopt, {}, kStartSecondary, true), (StartOutcome{kStartSecondary, ""}));
    // A close with no button behind it, as from the backdrop or Escape, becomes a dismissal.
    EXPECT_EQ(resolve_start_outcome(std::nullopt, {}, kStartNothing, true), (StartOutcome{kStartDismissed, ""}));
    EXPECT_EQ(resolve_start_outcome(std::nullopt, {}, kStartNothing, false), StartOutcome{});

    // A click in a pass the toolkit discards comes out of the frame's kept pass, once.
    StartRig rig;
    rig.open();
    // The click arrives in the pass that is thrown away. That pass has to return nothing and leave
    // the outcome for the second; a caller acting on both would otherwise open the file twice.
    rig.force_discard = true;
    rig.show(tt::click(toolkit::rect_center(rig.card(0)->rect)));
    ASSERT_EQ(rig.passes.size(), 2u);
    EXPECT_EQ(rig.passes[0], StartOutcome{});
    EXPECT_EQ(rig.passes[1], (StartOutcome{kStartAction, "audio"}));
    rig.show();
    EXPECT_EQ(rig.outcome, StartOutcome{});
}

TEST(StartScreen, CardGridForZeroToThreeActions) {
    StartRig rig;
    rig.actions = {{std::nullopt, "a", "Open audio", IconId::FileAudio, true}};
    rig.open();
    ASSERT_NE(rig.card(0), nullptr);
    // A single card takes the whole row, so its width is the reference for the two-column layout
    // below.
    const toolkit::Rect full = rig.card(0)->rect;
    EXPECT_FLOAT_EQ(full.height(), 56.0f);
    // Two columns with a gap of 10, rounded down to whole points and never narrower than 120. A
    // full width of 549 would give floor(539 / 2) = 269.
    const float column = std::max(std::floor((full.width() - 10.0f) / 2.0f), 120.0f);

    rig.actions.push_back({"Second line", "b", "Open project", IconId::FolderOpen, false});
    // Opened again, so that the changed grid gets two frames to settle before it is measured.
    rig.open();
    EXPECT_FLOAT_EQ(rig.card(0)->rect.width(), column);
    EXPECT_FLOAT_EQ(rig.card(1)->rect.width(), column);
    EXPECT_FLOAT_EQ(rig.card(1)->rect.min.x, rig.card(0)->rect.max.x + 10.0f);
    EXPECT_FLOAT_EQ(rig.card(1)->rect.min.y, rig.card(0)->rect.min.y);
    EXPECT_TRUE(rig.shows("Second line"));

    rig.actions.push_back({std::nullopt, "c", "Try", IconId::Play, false});
    rig.open();
    // An odd last card stands alone in its row and spans both columns.
    EXPECT_FLOAT_EQ(rig.card(2)->rect.width(), full.width());
    EXPECT_FLOAT_EQ(rig.card(2)->rect.min.x, full.min.x);
    EXPECT_FLOAT_EQ(rig.card(2)->rect.min.y, rig.card(0)->rect.max.y + 10.0f);

    // Without actions there is no grid, but the hint about dropping a file stays.
    rig.actions.clear();
    rig.open();
    EXPECT_EQ(rig.card(0), nullptr);
    EXPECT_TRUE(rig.shows("Drop a stereo mix here"));
}

TEST(StartScreen, RecentSectionAndClear) {
    StartRig rig;
    rig.open();
    EXPECT_TRUE(rig.shows("RECENT"));
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(rig.row(i), nullptr);
        EXPECT_FLOAT_EQ(rig.row(i)->rect.height(), 34.0f);
    }
    const toolkit::Response* clear = rig.frame.response(rig.node("Clear")->id);
    EXPECT_FLOAT_EQ(clear->rect.height(), 24.0f) << "a small button";
    rig.show(tt::click(rig.centre_of("Clear")));
    // The screen only reports the request; the list itself belongs to the caller, who empties it
    // in the next step.
    EXPECT_EQ(rig.outcome.code, kStartClear);
    rig.recent.clear();  // the caller empties its list; the screen stays open
    rig.show();
    EXPECT_FALSE(rig.shows("RECENT"));
    EXPECT_EQ(rig.row(0), nullptr);
    EXPECT_TRUE(rig.shows("Start a mix"));

    rig.recent = {"/x.vtproject"};
    // The list can be shown without the button: entries alone do not bring it up.
    rig.clearable = false;
    rig.show();
    EXPECT_TRUE(rig.shows("RECENT"));
    EXPECT_EQ(rig.node("Clear"), nullptr);
}

// A fresh rig leaves show_on_launch unset, so the screen is given a null pointer.
bool rig_without_flag_has_checkbox() {
    StartRig rig;
    rig.open();
    return rig.node("Show on launch", toolkit::AccessRole::Checkbox) != nullptr;
}

TEST(StartScreen, FooterLabelsAndDefaults) {
    struct Case {
        std::optional<std::string_view> secondary;
        std::optional<std::string_view> dismiss;
        const char* secondary_shown;  // null: no secondary button
        const char* dismiss_shown;
    };
    // The empty string and the missing value differ for the secondary button: the first gives "Try
    // Sample", the second no button at all. For the dismiss button a missing value gives "Start
    // Blank".
    const Case cases[] = {
        {"Try the demo", "Close", "Try the demo", "Close"},
        {"", std::nullopt, "Try Sample", "Start Blank"},
        {std::nullopt, std::nullopt, nullptr, "Start Blank"},
    };
    for (const Case& c : cases) {
        StartRig rig;
        rig.secondary = c.secondary;
        rig.dismiss = c.dismiss;
        rig.open();
        EXPECT_NE(rig.node(c.dismiss_shown), nullptr) << c.dismiss_shown;
        // Both possible labels are looked for, so the row without a secondary button proves that
        // neither is there.
        EXPECT_EQ(rig.node("Try Sample") != nullptr || rig.node("Try the demo") != nullptr, c.secondary_shown != nullptr);
        if (c.secondary_shown) {
            EXPECT_NE(rig.node(c.secondary_shown), nullptr);
            EXPECT_LT(rig.centre_of(c.secondary_shown).x, rig.centre_of(c.dismiss_shown).x) << "dismiss is rightmost";
        }
    }
    StartRig launch;
    launch.show_on_launch = true;
    launch.open();
    const toolkit::AccessNode* box = launch.node("Show on launch", toolkit::AccessRole::Checkbox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->selected, std::optional<bool>(true));
    launch.show(tt::click(toolkit::rect_center(launch.frame.response(box->id)->rect)));
    // The click has written false through the pointer into the rig's own field.
    EXPECT_EQ(launch.show_on_launch, std::optional<bool>(false));
    EXPECT_EQ(launch.outcome, StartOutcome{}) << "the checkbox decides nothing";
    EXPECT_EQ(rig_without_flag_has_checkbox(), false);

    StartRig german;
    german.language = language::German;
    // The caller's texts are left out on purpose, so that the kit's German labels appear.
    german.secondary = "";
    german.dismiss = std::nullopt;
    german.open();
    EXPECT_TRUE(german.shows("ZULETZT VERWENDET"));
    EXPECT_NE(german.node("Liste leeren"), nullptr);
    EXPECT_NE(german.node("Beispiel ausprobieren"), nullptr);
    EXPECT_NE(german.node("Leer beginnen"), nullptr);
}

TEST(StartScreen, CardColoursHighlightTileAndChevronInBothThemes) {
    for (const bool dark : {true, false}) {
        // Emphasis and theme are independent, which makes four looks in all. Each is checked
        // twice: first the colours as computed, then what a real frame paints with them.
        for (const bool emphasis : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (dark ? "dark" : "light") << (emphasis ? " emphasis" : " plain"));
            const KitTheme theme = dark ? dark_theme() : light_theme();
            // The third argument runs from 0 at rest to 1 under the pointer; the last one marks a
            // pressed card.
            const ActionCardColours rest = action_card_colours(theme, emphasis, 0.0f, false);
            const ActionCardColours lit = action_card_colours(theme, emphasis, 1.0f, false);
            EXPECT_EQ(rest.fill, dark ? theme.surface : theme.background);
            EXPECT_EQ(lit.fill, dark ? mix_colours(theme.surface, theme.hover_fill, 0.85f)
                                     : mix_colours(theme.background, theme.hover_fill, 0.75f));
            // Pressing works on whatever fill the card has at that moment; here that is the fill
            // at rest.
            EXPECT_EQ(action_card_colours(theme, emphasis, 0.0f, true).fill, mix_colours(rest.fill, theme.border, 0.22f));
            // An emphasised card draws on the accent colour for its outline and tile; a plain one
            // uses the muted text colour and the theme's neutral fills.
            if (emphasis) {
                EXPECT_EQ(rest.outline, mix_colours(theme.border, theme.accent, 0.24f));
                EXPECT_EQ(lit.outline, mix_colours(theme.border, theme.accent, 0.66f));
                EXPECT_EQ(rest.tile_fill, theme.accent);
                EXPECT_TRUE(rest.tile_outline.is_transparent());
                EXPECT_EQ(rest.glyph, theme.on_accent);
                EXPECT_EQ(lit.chevron, theme.text);
            } else {
                EXPECT_EQ(rest.outline, mix_colours(theme.border, theme.text_muted, 0.14f));
                EXPECT_EQ(lit.outline, mix_colours(theme.border, theme.text_muted, 0.42f));
                EXPECT_EQ(rest.tile_fill, dark ? mix_colours(theme.raised, theme.hover_fill, 0.45f) : theme.surface);
                EXPECT_EQ(rest.tile_outline, theme.border);
                EXPECT_EQ(rest.chevron, theme.text_muted);
                EXPECT_EQ(lit.glyph, theme.text);
            }

            StartRig rig;
            rig.theme = theme;
            rig.actions = {{std::nullopt, "a", emphasis ? "Open audio" : "Open project", IconId::FileAudio, emphasis}};
            rig.open();
            const toolkit::Rect card = rig.card(0)->rect;
            const auto shapes = testing::frame_shapes(rig.frame);
            // The checks in the loops run only for shapes that match. Without these flags a card
            // that painted nothing would pass.
            bool card_seen = false, tile_seen = false, highlight_seen = false;
            for (const auto& r : testing::only<toolkit::RectShape>(shapes)) {
                if (r.rect == card) {
                    card_seen = true;
                    EXPECT_EQ(r.radius, toolkit::CornerRadius::same(9));
                    EXPECT_EQ(r.fill, rest.fill);
                    EXPECT_EQ(r.stroke, (toolkit::Stroke{1.0f, rest.outline}));
                }
                // The tile is known by its place and width: 12 points in from the card's left edge
                // and 32 wide. It is centred vertically, so in a card 56 high its middle lies 28
                // below the top.
                if (r.rect.min.x == card.min.x + 12.0f && r.rect.width() == 32.0f) {
                    tile_seen = true;
                    EXPECT_FLOAT_EQ((r.rect.min.y + r.rect.max.y) / 2, (card.min.y + card.max.y) / 2);
                    EXPECT_EQ(r.radius, toolkit::CornerRadius::same(7));
                    EXPECT_EQ(r.fill, rest.tile_fill);
                }
            }
            // Premultiplied channels equal to the alpha mean white, so the highlight is faint
            // white on dark and much stronger on light.
            const Color32 highlight = dark ? Color32::from_premultiplied(14, 14, 14, 14) : Color32::from_premultiplied(170, 170, 170, 170);
            for (const auto& s : testing::only<toolkit::SegmentShape>(shapes)) {
                // The line lies one point below the top edge and stops 9 points short of either
                // side. That is the card's corner radius, so it covers just the straight part of
                // the edge.
                if (s.a == Vec2{card.min.x + 9.0f, card.min.y + 1.0f} && s.b == Vec2{card.max.x - 9.0f, card.min.y + 1.0f}) {
                    highlight_seen = true;
                    EXPECT_EQ(s.stroke.color, highlight);
                }
            }
            EXPECT_TRUE(card_seen);
            EXPECT_TRUE(tile_seen);
            EXPECT_TRUE(highlight_seen);
            EXPECT_EQ(rig.node(emphasis ? "Open audio" : "Open project")->role, toolkit::AccessRole::Button);
        }
    }
}

TEST(StartScreen, CardLabelFitsHoverSlidesTheChevronAndFocusShowsARing) {
    StartRig rig;
    rig.actions = {{std::nullopt, "a", "Open a very long audio file name that cannot possibly fit into one card of this sheet", IconId::FileAudio, true},
                   {std::nullopt, "b", "Open project", IconId::FolderOpen, false}};
    rig.open();
    const toolkit::Rect card = rig.card(0)->rect;
    bool fitted = false;
    for (const auto& t : rig.texts()) {
        if (t.galley->job.text.starts_with("Open a very")) {
            fitted = t.galley->job.text.ends_with("…");
            // Left margin 12, tile 32 and gap 11: the label starts 55 points into the card.
            EXPECT_FLOAT_EQ(t.pos.x, card.min.x + 12.0f + 32.0f + 11.0f);
            // The last 32 points of the card are kept free for the chevron, so the shortened label
            // has to end before them. Half a point allows for rounding.
            EXPECT_LE(t.galley->size().x, card.max.x - 32.0f - t.pos.x + 0.5f);
        }
    }
    EXPECT_TRUE(fitted);

    rig.show({tt::move_to(toolkit::rect_center(card))});
    rig.harness.advance(1.0);
    // Shown again after a second, by which time the card has been under the pointer for more than
    // one frame.
    rig.show({tt::move_to(toolkit::rect_center(card))});
    EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::PointingHand);

    StartRig keys;
    keys.open();
    keys.show({tt::press(Key::Tab)});  // from the first card, taken quietly on opening, to the second
    const toolkit::Rect focused = keys.card(1)->rect;
    bool ring = false;
    for (const auto& r : testing::only<toolkit::RectShape>(testing::frame_shapes(keys.frame))) {
        // The stroke is centred on its rectangle, so a ring 1.5 wide is drawn 0.75 further in, and
        // its outer side then meets the card's edge.
        if (r.stroke.width == 1.5f && r.stroke.color == keys.theme.accent &&
            std::abs(r.rect.min.x - (focused.min.x + 0.75f)) < 0.01f) {
            ring = true;
        }
    }
    EXPECT_TRUE(ring);
}

TEST(RecentPaths, NameAndFolderAsRowsShowThem) {
    struct Case {
        const char* path;
        const char* name;
        std::optional<std::string_view> folder;
    };
    // Separators at the end are dropped before the split, so "a/b//" gives "b" in "a". A file at
    // the root keeps "/" as its folder, a bare name has none, and a path made only of separators
    // is shown whole as the name.
    const Case cases[] = {
        {"C:\\Music\\Mix\\", "Mix", "C:\\Music"},
        {"/mix.vtproject", "mix.vtproject", "/"},
        {"mix.vtproject", "mix.vtproject", std::nullopt},
        {"/home/anna/Projects/a.vtproject", "a.vtproject", "/home/anna/Projects"},
        {"", "", std::nullopt},
        {"///", "///", std::nullopt},
        {"a/b//", "b", "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(split_recent_path(c.path), (RecentPathParts{c.name, c.folder})) << c.path;
}

TEST(RecentPaths, RowsShortenHomeFoldersAndDropTheFolderWhenNarrow) {
    StartRig rig;
    // A home folder becomes "~", alone or in front of what follows it, in both the Linux and the
    // macOS form. The Windows folder and the root are shown as they are.
    rig.recent = {"/home/anna/Projects/a.vtproject", "/Users/anna/b.vtproject", "C:\\Music\\Mix\\", "/mix.vtproject"};
    rig.open();
    const auto shown = rig.shown_texts();
    for (const char* text : {"a.vtproject", "~/Projects", "b.vtproject", "~", "Mix", "C:\\Music", "mix.vtproject", "/"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    }
    // The folder is right-aligned 10 points in from the row's right edge.
    const toolkit::Rect row = rig.row(0)->rect;
    for (const auto& t : rig.texts()) {
        if (t.galley->job.text == "~/Projects") {
            EXPECT_NEAR(t.pos.x + t.galley->size().x, row.max.x - 10.0f, 0.01f);
        }
        if (t.galley->job.text == "a.vtproject") {
            // The name starts 34 points into the row.
            EXPECT_FLOAT_EQ(t.pos.x, row.min.x + 34.0f);
        }
    }

    StartRig narrow;
    // At this width the long name leaves no room for its folder. The row then drops the folder
    // altogether, so not even a shortened piece of it may appear.
    narrow.width = 240.0f;
    narrow.recent = {"/srv/audio/masters/a long project name.vtproject"};
    narrow.open();
    for (const auto& text : narrow.shown_texts()) EXPECT_EQ(text.find("/srv"), std::string::npos) << text;
}

TEST(RecentPaths, HoverFillAlphaByThemeAndPointingHand) {
    for (const bool dark : {true, false}) {
        StartRig rig;
        rig.theme = dark ? dark_theme() : light_theme();
        rig.open();
        const Vec2 over = toolkit::rect_center(rig.row(2)->rect);
        // Twelve frames with 0.1 s between them give the hover fill time to reach its full
        // strength before its alpha is compared.
        for (int i = 0; i < 12; ++i) {
            rig.show({tt::move_to(over)});
            rig.harness.advance(0.1);
        }
        EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::PointingHand);
        const toolkit::Rect row = rig.row(2)->rect;
        bool fill_seen = false;
        for (const auto& r : testing::only<toolkit::RectShape>(testing::frame_shapes(rig.frame))) {
            // The fill keeps the row's left edge but leaves one point free above and below, so a
            // row 34 high gets a fill of 32.
            if (r.rect.min.y == row.min.y + 1.0f && r.rect.max.y == row.max.y - 1.0f && r.rect.min.x == row.min.x) {
                fill_seen = true;
                EXPECT_EQ(r.fill.a, dark ? 220 : 190);
                EXPECT_EQ(r.radius, toolkit::CornerRadius::same(5));
            }
        }
        EXPECT_TRUE(fill_seen);
        // Assistive tools meet the row as a button named after the file.
        EXPECT_EQ(rig.node("demo.vtproject")->role, toolkit::AccessRole::Button);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
