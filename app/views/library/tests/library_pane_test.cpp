// The library pane, its rows, card, menu and Mix Assist card through the headless harness: what is drawn
// at each width, what clicks and keys queue, the thumbnail cache, the live suggestions' hold on the fake
// clock, and stars kept across a restart in a temporary data home.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/shell/preset_requests.h"
#include "app/shell/studio_view_build.h"
#include "app/state/app_values.h"
#include "app/state/context_persisted_memory.h"
#include "app/testing/studio_test_support.h"
#include "app/views/library/library_card.h"
#include "app/views/library/library_pane.h"
#include "app/views/library/preset_menu.h"
#include "app/views/library/preset_rows.h"
#include "base/tests/expect_check_failure.h"
#include "core/mixbus/factory_presets.h"
#include "core/mixbus/tone_stage.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/memory/memory_file.h"
#include "toolkit/tests/temporary_data_home.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane::library_pane_tests {

using studio_test::centre_of;
using studio_test::node_labelled;
using studio_test::run_region;
using studio_test::shows;
using toolkit::Color32;
using toolkit::testing::Harness;
constexpr ui_kit::LanguageCode English = ui_kit::language::English;
constexpr ui_kit::LanguageCode German = ui_kit::language::German;
namespace tt = toolkit::testing;

// The sound depends on the byte, so different bytes give different patches. Calling it again with
// the same arguments gives an equal key, which the tests use to name an entry of the fixture
// without reaching into it.
LibraryEntry pane_entry(std::string name, uint8_t id_byte) {
    Patch patch = default_patch();
    patch.values[1] = 0.1f * static_cast<float>(id_byte);
    LibraryEntry e{std::move(name), library_patch(patch), {}, {}};
    e.id.bytes[0] = id_byte;
    e.revision.bytes[0] = id_byte;
    return e;
}

// A pane over a view with a user library, drawn into a region of the given size.
struct PaneFixture {
    std::vector<LibraryEntry> library = {pane_entry("Bus Glue", 1), pane_entry("Vocal Air", 2)};
    LiveViewState live = create_live_view_state();
    StudioView view;
    PageState page;
    UiActions actions;
    toolkit::Vec2 size{218, 900};

    // The view holds the address of the fixture's own live state, so a fixture must stay where it
    // was built: a copy would still point into the first one.
    PaneFixture() {
        view.library = library;
        view.live_view = &live;
        view.device_rate = 48000;
    }
    // Draws one frame and replaces actions with what that frame queued. Look at actions directly
    // after the frame that carried the click, since the next run overwrites them. The screen is
    // 100 points larger than the region in both directions.
    tt::FrameResult run(Harness& harness, std::vector<toolkit::Event> events = {}) {
        harness.base_input().screen_rect = {{0, 0}, size + toolkit::Vec2{100, 100}};
        return run_region(harness, [&](toolkit::Ui& ui) { actions = draw_library_pane(ui, view, page); }, std::move(events), size);
    }
};

// Compares fills exactly, so a colour that was blended on its way to the shape is not found.
bool painted_colour(const tt::FrameResult& frame, Color32 colour) {
    for (const auto& rect : ui_kit::testing::only<toolkit::RectShape>(ui_kit::testing::frame_shapes(frame)))
        if (rect.fill == colour) return true;
    return false;
}

// The live state is silent here, so the suggestions are the default triple 0, 6 and 19. Silk Radio
// and Live Wire are the first two of them.
TEST(LibraryPane, ShowsHeaderCardSuggestionsAndSections) {
    Harness harness;
    PaneFixture pane;
    pane.run(harness);
    const tt::FrameResult frame = pane.run(harness);
    for (const char* text : {"Presets", "Mix Assist", "Suggested", "My presets", "Pop", "Silk Radio", "Live Wire", "Bus Glue"})
        EXPECT_TRUE(shows(frame, text)) << text;
    EXPECT_TRUE(pane.actions.empty());
}

// Clicks one labelled widget per case and compares the complete queue, so a click that also
// triggers something else fails. A fresh harness and fixture for each case keeps popups and page
// changes from leaking into the next.
TEST(LibraryPane, QueuesItsActionsFromClicks) {
    struct Case {
        const char* label;  // accessibility label clicked
        uint64_t section;
        bool favourites;
        UiActions expected;
    };
    // The second case builds its entry anew; its key equals that of the fixture's first entry
    // because both come from the same name and byte.
    const Case cases[] = {
        {"Silk Radio", 0, false, {ui_action::Audition{audition::LoadFactoryPreset{0}}}},
        {"Bus Glue", 0, false, {ui_action::ApplyLibraryPreset{library_entry_key(pane_entry("Bus Glue", 1))}}},
        {"Mix Assist", 0, false, {ui_action::ToggleMixAssist{}}},
        {"Save preset", 0, false, {ui_action::OpenPresetSheet{}}},
    };
    for (const Case& c : cases) {
        Harness harness;
        PaneFixture pane;
        pane.page.section = c.section;
        pane.page.favourites_only = c.favourites;
        pane.run(harness);
        const tt::FrameResult frame = pane.run(harness);
        // The position is taken from the frame before, and the click is delivered in a new frame
        // whose actions are then checked.
        pane.run(harness, tt::click(centre_of(frame, c.label)));
        EXPECT_TRUE(pane.actions == c.expected) << c.label << " queued " << pane.actions.size();
    }
}

TEST(LibraryPane, ASearchThatFindsNothingInASectionNamesItAndOffersAllSounds) {
    // As after saving a preset: the pane shows "My presets", and the search field hides the section select.
    Harness harness;
    PaneFixture pane;
    pane.page.section = PageState::kMyPresetsSection;
    pane.page.search_open = true;
    pane.page.search_text = "silk";
    pane.run(harness);
    tt::FrameResult frame = pane.run(harness);
    EXPECT_TRUE(shows(frame, "No results"));
    EXPECT_TRUE(shows(frame, "My presets")) << "the section that was searched";
    ASSERT_NE(node_labelled(frame, "Search all sounds"), nullptr);
    // The button changes the section alone. The search text and the open search field must
    // survive, or the user would have to type the query again.
    pane.run(harness, tt::click(centre_of(frame, "Search all sounds")));
    EXPECT_EQ(pane.page.section, 0u);
    EXPECT_EQ(pane.page.search_text, "silk") << "the search is kept";
    EXPECT_TRUE(pane.page.search_open);
    // The list is read from a fresh frame, after the click has changed the section.
    frame = pane.run(harness);
    EXPECT_TRUE(shows(frame, "Silk Radio"));
    EXPECT_FALSE(shows(frame, "No results"));

    // Searching all sounds already, or with nothing typed, there is no other section to offer.
    pane.page.search_text = "zzz";
    // The section is already 0 from the click above, so widening the search is no longer possible
    // and the button must be gone.
    pane.run(harness);
    frame = pane.run(harness);
    EXPECT_TRUE(shows(frame, "No results"));
    EXPECT_EQ(node_labelled(frame, "Search all sounds"), nullptr);
}

// Two separate empty panes: one where the filters hide everything, one where the user has no
// presets yet.
TEST(LibraryPane, EmptyStatesSaveOrClearTheWholeFilter) {
    {
        Harness harness;
        PaneFixture pane;
        // Three filters are set together, so clearing just the search text would leave the list
        // empty; the button has to reset them all.
        pane.page.favourites_only = true;  // nothing starred
        pane.page.search_text = "zz";
        pane.page.section = 3;
        pane.run(harness);
        const tt::FrameResult frame = pane.run(harness);
        EXPECT_TRUE(shows(frame, "No results"));
        EXPECT_FALSE(shows(frame, "Suggested"));
        pane.run(harness, tt::click(centre_of(frame, "Clear search")));
        EXPECT_EQ(pane.page.search_text, "");
        EXPECT_EQ(pane.page.section, 0u);
        EXPECT_FALSE(pane.page.favourites_only);
        EXPECT_FALSE(pane.page.search_open);
    }
    {
        Harness harness;
        PaneFixture pane;
        pane.library.clear();
        pane.view.library = {};
        pane.page.section = PageState::kMyPresetsSection;
        pane.run(harness);
        const tt::FrameResult frame = pane.run(harness);
        // The caption is counted among the painted texts, whereas the search below goes through
        // accessibility labels, where the same words can occur more than once.
        EXPECT_EQ(std::ranges::count(studio_test::texts(frame), std::string("Save preset")), 1) << "the caption";
        const toolkit::AccessNode* node = nullptr;
        // The same label also belongs to a button outside this empty state, as the click test
        // above shows. The one meant here is the first whose rectangle starts below 70 points.
        for (const auto& n : frame.access.nodes)
            if (!node && n.label == "Save preset" && frame.response(n.id) && frame.response(n.id)->rect.min.y > 70) node = &n;
        ASSERT_NE(node, nullptr);
        const toolkit::Response* button = frame.response(node->id);
        pane.run(harness, tt::click((button->rect.min + button->rect.max) * 0.5f));
        EXPECT_TRUE(pane.actions == UiActions{ui_action::OpenPresetSheet{}});
    }
}

// Works on the page's list and on the persisted copy, since a star has to reach both. The
// temporary data home keeps the test away from the user's own files.
TEST(LibraryPane, StarringAFactoryRowMarksBothOfItsRows) {
    toolkit::TemporaryDataHome home;
    Harness harness;
    PaneFixture pane;
    pane.run(harness);
    tt::FrameResult frame = pane.run(harness);
    // Preset 6 ("Live Wire") is both a suggestion and a Rock row: the first star button labelled Favorites
    // belongs to the first suggestion, preset 0.
    const toolkit::WidgetId star = toolkit::WidgetId::from_text("row").child_number(6).child_number(1).child("action");
    ASSERT_NE(frame.response(star), nullptr);
    const toolkit::Response button = *frame.response(star);
    pane.run(harness, tt::click((button.rect.min + button.rect.max) * 0.5f));
    EXPECT_EQ(pane.page.starred_presets, std::vector<uint64_t>{6});
    EXPECT_TRUE(pane.actions.empty()) << "the star does not load the preset";
    // Reads the stars back through the context's persisted memory, because a list changed in the
    // page alone would be lost at the next start.
    ContextPersistedMemory memory(harness.context());
    EXPECT_EQ(persisted_stars(memory), std::vector<uint64_t>{6});

    pane.page.starred_presets = {6, 6};  // stored twice: one unstar removes both
    // The same preset's row in its genre, marked by a last child number of 0. Its star acts on the
    // same list as the suggestion's.
    const toolkit::WidgetId genre_star = toolkit::WidgetId::from_text("row").child_number(6).child_number(0).child("action");
    frame = pane.run(harness);
    ASSERT_NE(frame.response(genre_star), nullptr);
    const toolkit::Response genre_button = *frame.response(genre_star);
    pane.run(harness, tt::click((genre_button.rect.min + genre_button.rect.max) * 0.5f));
    // One click must empty the list although it held the index twice, which removing just the
    // first equal entry would not do.
    EXPECT_TRUE(pane.page.starred_presets.empty());
}

// Simulates two runs of the app with two harnesses over one memory file.
TEST(LibraryPane, StarsSurviveARestart) {
    toolkit::TemporaryDataHome home;
    toolkit::ContextOptions options;
    // Both harnesses get the same options, so the second one opens the file that the first one
    // left.
    options.memory_file = toolkit::default_memory_file_path().value();
    const LibraryEntry vocal = pane_entry("Vocal Air", 2);
    {
        // The block ends the first harness before the second is made. Without it both would be
        // alive together and the second could start before the stars were stored.
        Harness harness(options);
        PaneFixture pane;
        pane.run(harness);
        // Calls the toggles directly inside a frame, so this test depends on storing and loading
        // but not on where the buttons are drawn.
        harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {218, 900}}));
            toggle_factory_star(ctx, pane.page, 40);
            toggle_library_star(ctx, pane.page, library_entry_key(vocal));
        });
    }
    Harness harness(options);
    PaneFixture pane;
    ContextPersistedMemory memory(harness.context());
    // The page starts empty, so the stars seen below can come only from the memory that was
    // loaded.
    pane.page.starred_presets = startup_stars(memory);
    pane.page.starred_library_entries = startup_voice_stars(memory);
    // Showing favourites alone makes a missing star visible: Vocal Air and preset 40 appear just
    // because they are starred, and the unstarred Bus Glue must not.
    pane.page.favourites_only = true;
    pane.run(harness);
    const tt::FrameResult frame = pane.run(harness);
    EXPECT_TRUE(shows(frame, "Vocal Air"));
    EXPECT_TRUE(shows(frame, factory_preset_name(40).data()));
    EXPECT_FALSE(shows(frame, "Bus Glue"));
}

// The presets worker's reply, taken as the window's frames take it, at most 10 s.
LibraryReply worker_reply(StudioState& app) {
    // 2000 polls with 5 ms between them make up the limit. Polling does not block, so the pause
    // keeps the loop from spinning.
    for (int i = 0; i < 2000; ++i) {
        if (std::optional<LibraryReply> reply = poll_preset_worker(app.presets.get())) return std::move(*reply);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "no reply";
    // Returns a failure instead of aborting, so the caller's own assertion ends its test with the
    // right name.
    return fail(FailureReport{EngineError::Busy, {}, {}});
}

// Goes from the worker's saved files to the painted rows, with the entries passing through the
// same view builder the app uses.
TEST(LibraryPane, MyPresetsListsWhatTheWorkerSaved) {
    toolkit::TemporaryDataHome home;
    StudioState app(false);
    for (const char* name : {"Warm Bus", "Air Vocal"}) {
        // Waits for the answer to each save before sending the next request, so that a reply can
        // be matched to its name.
        ASSERT_TRUE(ensure_preset_worker(app, library_request::Save{name}).ok());
        ASSERT_TRUE(static_cast<bool>(worker_reply(app))) << name;
    }
    ASSERT_TRUE(ensure_preset_worker(app, library_request::List{}).ok());
    LibraryReply listed = worker_reply(app);
    ASSERT_TRUE(static_cast<bool>(listed));
    // Has to happen before the view is built, because the entries reach the pane through the
    // state.
    app.library_entries = std::move(listed.value().entries);

    Harness harness;
    PaneFixture pane;
    pane.view = build_studio_view(app, English, std::nullopt);
    // Assigning the built view replaced the pointer that the fixture had set, so it is set again.
    pane.view.live_view = &pane.live;
    pane.page.section = PageState::kMyPresetsSection;
    pane.run(harness);
    const tt::FrameResult frame = pane.run(harness);
    EXPECT_TRUE(shows(frame, "Warm Bus"));
    EXPECT_TRUE(shows(frame, "Air Vocal"));
    EXPECT_FALSE(shows(frame, "Silk Radio")) << "only the user's presets";
}

// Goes back to section 0 and chooses the user's section twice. A reload made just the first time
// would give 1 instead of 2.
TEST(LibraryPane, ChoosingMyPresetsReloadsTheLibraryEachTime) {
    Harness harness;
    PaneFixture pane;
    int reloads = 0;
    for (int round = 0; round < 2; ++round) {
        pane.page.section = 0;
        pane.run(harness);
        tt::FrameResult frame = pane.run(harness);
        // First opens the select, which is labelled with the section it shows, then picks the
        // entry from the list in a later frame.
        pane.run(harness, tt::click(centre_of(frame, "All sounds")));
        frame = pane.run(harness);
        pane.run(harness, tt::click(centre_of(frame, "My presets")));
        // Counted straight after the choosing click, because the next run replaces the queue.
        reloads += static_cast<int>(std::ranges::count(pane.actions, UiAction{ui_action::ReloadLibrary{}}));
        EXPECT_EQ(pane.page.section, PageState::kMyPresetsSection);
    }
    EXPECT_EQ(reloads, 2);
}

TEST(LibraryPane, TheListReturnsToTheTopWhenTheFilterChanges) {
    Harness harness;
    PaneFixture pane;
    // A height of 500 instead of 900 makes the list longer than its space, so there is something
    // to scroll.
    pane.size = {218, 500};
    pane.run(harness);
    tt::FrameResult frame = pane.run(harness);
    for (int i = 0; i < 6; ++i) frame = pane.run(harness, {toolkit::Event{toolkit::WheelEvent{toolkit::WheelEvent::Unit::Point, {0, -400}, {}}}});
    // Puts the pointer inside the 218 by 500 region before the second series of wheel events.
    pane.run(harness, {tt::move_to({100, 450})});
    for (int i = 0; i < 6; ++i) frame = pane.run(harness, {toolkit::Event{toolkit::WheelEvent{toolkit::WheelEvent::Unit::Point, {0, -400}, {}}}});
    EXPECT_FALSE(shows(frame, "Pop")) << "scrolled down";
    pane.page.favourites_only = true;
    // Preset 0 is in Pop and 70 in Repair. No library entry is starred, so Pop is the first
    // section of the filtered list and is visible if the list went back to the top.
    pane.page.starred_presets = {0, 70};
    pane.run(harness);
    frame = pane.run(harness);
    EXPECT_TRUE(shows(frame, "Pop")) << "back at the top";
}

// Follows one stored triple over time. The steps depend on each other: every call may store a new
// triple and restart the hold, so their order must be kept.
TEST(LiveSuggestions, HeldSixSecondsAndWhileThePointerIsOverThePane) {
    Harness harness;
    PaneFixture pane;
    pane.view.live = true;
    const toolkit::WidgetId pane_id = toolkit::WidgetId::from_text("pane");
    // Draws a frame that does nothing but ask for the suggestions, with the pointer state given as
    // an argument rather than by moving a pointer.
    const auto suggest = [&](bool pointer_over) {
        SuggestionTriple triple{};
        harness.run([&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {218, 900}}));
            triple = pane_suggestions(ui, pane.view, pane_id, pointer_over);
        });
        return triple;
    };
    // The default triple shown for silence is not stored. That is why the next call may take its
    // new triple at once, without waiting six seconds.
    EXPECT_EQ(suggest(false), (SuggestionTriple{0, 6, 19})) << "silent input, nothing stored";
    pane.live.displayed_dry.tone_levels = {-5, -20, -30, -60};  // bass far over body
    pane.live.displayed_dry.correlation = 0.5f;
    EXPECT_EQ(suggest(false), (SuggestionTriple{67, 13, 30}));
    pane.live.displayed_dry.tone_levels = {-20, -20, -24, -25};
    // The levels have already changed, but 5.9 s is still within the hold. The further second
    // takes the total past 6 s.
    harness.advance(5.9);
    EXPECT_EQ(suggest(false), (SuggestionTriple{67, 13, 30})) << "held for 6 s";
    harness.advance(1.0);
    // The hold has run out here, and the pointer alone keeps the old triple. The next call,
    // without the pointer, lets the new one in.
    EXPECT_EQ(suggest(true), (SuggestionTriple{67, 13, 30})) << "held under the pointer";
    EXPECT_EQ(suggest(false), (SuggestionTriple{43, 6, 48}));
    // Silence after sound differs from silence at the start: the hold is long over after 10 s, yet
    // the stored triple stays instead of giving way to the default.
    pane.live.displayed_dry.tone_levels = {-75, -75, -75, -75};
    harness.advance(10.0);
    EXPECT_EQ(suggest(false), (SuggestionTriple{43, 6, 48})) << "a silent input keeps the last triple";
}

TEST(PresetResponseCurve, ComputedOncePerRate) {
    Harness harness;
    const Patch& rock = factory_preset_patches()[7];
    const toolkit::WidgetId id = toolkit::WidgetId::from_text("preset").child_number(7);
    // Computed here at the same frequencies but without the cache, so the first result is checked
    // against the curve itself and not just against a second call.
    std::array<float, 23> reference{};
    for (size_t i = 0; i < reference.size(); ++i) reference[i] = 48.0f * std::pow(320.0f, static_cast<float>(i) / 22.0f);
    tone_response_curve(rock, 44100, reference);
    ResponseThumbnail first{};
    ResponseThumbnail again{};
    ResponseThumbnail changed{};
    harness.run([&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {100, 100}}));
        // The three results are copied into arrays. The function returns a reference into the
        // context's memory, and the call at the new rate writes to the same id, so kept references
        // could all show the last curve.
        first = preset_response_curve(ui, 44100, id, rock);
        // A different patch is passed on purpose. Equal results prove that the cache answered,
        // since a fresh computation would have used this patch.
        again = preset_response_curve(ui, 44100, id, default_patch());  // same rate: the cache answers
        changed = preset_response_curve(ui, 48000, id, default_patch());
    });
    for (size_t i = 0; i < reference.size(); ++i) EXPECT_FLOAT_EQ(first[i], reference[i] * 0.25f) << i;
    EXPECT_EQ(again, first);
    EXPECT_NE(changed, first) << "a new rate computes again";
}

// Geometry of a card by row width: the strip, thumbnail box and the name's start.
TEST(LibraryCard, StripThumbnailAndSizesByWidth) {
    const std::array<float, 23> curve{};
    struct Case {
        float width;
        bool strip;
        float strip_width;
        bool thumbnail;
    };
    // Pairs of neighbouring widths mark the two steps: the strip and thumbnail appear at 160, and
    // the strip grows from 33 to 50 at 211.
    const Case cases[] = {{159, false, 0, false}, {160, true, 33, true}, {210, true, 33, true}, {211, true, 50, true}};
    for (const Case& c : cases) {
        Harness harness;
        LibraryCard card;
        card.id = toolkit::WidgetId::from_text("card");
        card.name = "Silk Radio";
        card.curve = curve;
        card.accent = Color32::from_rgb(255, 116, 69);
        const tt::FrameResult frame = run_region(harness, [&](toolkit::Ui& ui) { paint_library_card(card, ui); }, {}, {c.width, 40});
        const auto rects = ui_kit::testing::only<toolkit::RectShape>(ui_kit::testing::frame_shapes(frame));
        // The strip has no id of its own, so it is found by its fill colour.
        const auto strip = std::ranges::find_if(rects, [](const auto& r) { return r.fill == Color32::from_rgb(0x0D, 0x14, 0x19); });
        EXPECT_EQ(strip != rects.end(), c.strip) << c.width;
        if (strip != rects.end()) {
            EXPECT_FLOAT_EQ(strip->rect.width(), c.strip_width) << c.width;
        }
        const auto paths = ui_kit::testing::only<toolkit::PathShape>(ui_kit::testing::frame_shapes(frame));
        EXPECT_EQ(!paths.empty(), c.thumbnail) << c.width;
        if (!paths.empty()) {
            // The distance between the first and last point of the curve, 19 points in the narrow
            // layout and 31 in the wide one. Reading it needs at least one path, hence the
            // condition around it.
            EXPECT_FLOAT_EQ(paths.front().points.back().x - paths.front().points.front().x, c.width < 211 ? 19.0f : 31.0f);
        }
    }
}

// Uses the light theme with a current, starred row and a name too long for it, then lets the
// pointer rest on it until the hover text appears.
TEST(LibraryCard, CurrentRowOnTheCreamLabelAndALongNameCut) {
    const std::array<float, 23> curve{};
    Harness harness;
    LibraryCard card;
    card.id = toolkit::WidgetId::from_text("card");
    card.name = "A very long preset name that cannot fit";
    card.curve = curve;
    card.current = true;
    card.action_state = kCardActionOn;
    card.action_icon = ui_kit::IconId::Star;
    card.action_label = "Favorites";
    const auto draw = [&](toolkit::Ui& ui) { paint_library_card(card, ui); };
    run_region(harness, draw, {}, {220, 40}, ui_kit::light_theme());
    tt::FrameResult frame = run_region(harness, draw, {tt::move_to({120, 15})}, {220, 40}, ui_kit::light_theme());
    // Accepts the plain cream or the same cream moved 28 percent towards white, because the
    // pointer has been moved onto the row in this frame.
    EXPECT_TRUE(painted_colour(frame, Color32::from_rgb(0xF0, 0xE2, 0xC4)) || painted_colour(frame, ui_kit::lerp_colour(Color32::from_rgb(0xF0, 0xE2, 0xC4), Color32::from_rgb(255, 255, 255), 0.28f)));
    const auto texts = studio_test::text_shapes(frame);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().galley->job.sections.front().format.color, Color32::from_rgb(0x1C, 0x1F, 0x22));
    EXPECT_LT(texts.front().galley->size().x, 150.0f) << "cut to the room left of the button";
    // Time passes without moving the pointer, so it still rests on the row when the next frame is
    // drawn.
    harness.advance(2.0);
    frame = run_region(harness, draw, {}, {220, 40}, ui_kit::light_theme());
    EXPECT_TRUE(shows(frame, card.name)) << "the full name as hover text";
}

TEST(FactoryPresetRow, AnIndexPastTheTableFailsAnAlwaysOnCheck) {
    Harness harness;
    PaneFixture pane;
    run_region(harness, [&](toolkit::Ui& ui) {
        // 72 is the first index past the table, so a check that let the count itself through would
        // fail here.
        EXPECT_CHECK_FAILURE(show_factory_preset_row(ui, pane.view, pane.page, pane.actions, 72, false), "index");
    });
}

// Draws the menu rows straight into a region, without a popup, so no opening click is needed. The
// labels are German because the view's language is, which also shows that the rows are translated.
TEST(PresetMenu, RowsWhileTheWorkerIsBusyAndWhatEachQueues) {
    toolkit::TemporaryDataHome home;
    const LibraryEntry vocal = pane_entry("Vocal Air", 2);
    const LibraryKey key = library_entry_key(vocal);
    struct Case {
        const char* row;
        bool working;
        UiActions expected;
        bool starred_after;
    };
    // The star acts on the page, so its queue stays empty and it works while the worker is busy.
    // The second row clicks a disabled entry and expects nothing to happen. The others open the
    // sheet with mode 1, 2 or 3 for rename, overwrite and delete, together with the key.
    const Case cases[] = {
        {"Favoriten", true, {}, true},
        {"Umbenennen", true, {}, false},
        {"Umbenennen", false, {ui_action::OpenPresetSheet{1, key, 0}}, false},
        {"Überschreiben", false, {ui_action::OpenPresetSheet{2, key, 0}}, false},
        {"Löschen", false, {ui_action::OpenPresetSheet{3, key, 0}}, false},
    };
    for (const Case& c : cases) {
        Harness harness;
        StudioView view;
        view.language = German;
        view.presets_working = c.working;
        PageState page;
        UiActions actions;
        const auto draw = [&](toolkit::Ui& ui) { preset_context_menu(ui, view, page, actions, key); };
        // A frame without input, used to find the row and its enabled state. It queues nothing, so
        // the list needs no clearing before the click.
        const tt::FrameResult frame = run_region(harness, draw);
        const toolkit::AccessNode* node = node_labelled(frame, c.row);
        ASSERT_NE(node, nullptr) << c.row;
        EXPECT_EQ(node->enabled, !c.working || std::string(c.row) == "Favoriten") << c.row;
        run_region(harness, draw, tt::click(centre_of(frame, c.row)));
        EXPECT_TRUE(actions == c.expected) << c.row << c.working;
        // Checked for each row, so a rename, overwrite or delete that also changed the star would
        // be caught.
        EXPECT_EQ(page.starred_library_entries == std::vector<std::string>{library_star_key(key)}, c.starred_after) << c.row;
    }
}

}  // namespace veltrane::library_pane_tests
