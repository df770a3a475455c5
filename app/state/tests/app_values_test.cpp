// The application's values through the toolkit's real memory file: each "run" is a fresh context on the
// same file, so what a test reads in a later run is what the file kept.

#include "app/state/app_values.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/shell/playback_control.h"
#include "app/state/context_persisted_memory.h"
#include "app/state/project_path.h"
#include "app/state/route_persistence.h"
#include "app/state/ui_wake.h"
#include "toolkit/memory/memory_file.h"
#include "toolkit/tests/temporary_data_home.h"

namespace veltrane {
namespace {

// A new fixture is built for each test, so home_ exists before the first run asks for the default
// file path and stays through all runs of that test.
class AppValues : public ::testing::Test {
protected:
    // Runs `body` against a fresh context on the memory file; the context saves when it ends.
    template <typename Body>
    void run(Body&& body) {
        toolkit::ContextOptions options;
        options.memory_file = toolkit::default_memory_file_path().value();
        const toolkit::ContextHandle context = toolkit::Context::create(options);
        // Holds a reference to the context, so it is declared after it and destroyed before it.
        ContextPersistedMemory memory(*context);
        body(memory);
    }

    toolkit::TemporaryDataHome home_;
};

TEST_F(AppValues, FirstStartWithNothingSaved) {
    run([](PersistedMemory& memory) {
        EXPECT_TRUE(startup_shows_welcome(memory, false));
        // With no route stored, the start falls back to no named devices and 512 frames.
        EXPECT_EQ(startup_route(memory), (Route{std::nullopt, std::nullopt, 512}));
        EXPECT_TRUE(startup_recent_projects(memory).empty());
        EXPECT_TRUE(startup_voice_stars(memory).empty());
        EXPECT_TRUE(startup_stars(memory).empty());
    });
}

TEST_F(AppValues, EveryValueComesBackInTheNextRun) {
    run([](PersistedMemory& memory) {
        store_welcome_flag(memory);
        store_route(memory, Route{"Mic", "Desk", 256});
        store_recent_projects(memory, {"/a.vtproject"});
        store_voice(memory, {"7", "0"});
        store_stars(memory, {4, 1});
    });
    run([](PersistedMemory& memory) {
        EXPECT_EQ(persisted_welcome_flag(memory), true);
        EXPECT_EQ(persisted_route(memory), (Route{"Mic", "Desk", 256}));
        EXPECT_EQ(persisted_recent_projects(memory), (std::vector<std::string>{"/a.vtproject"}));
        EXPECT_EQ(persisted_voice(memory), (std::vector<std::string>{"7", "0"}));
        // The plain reader gives back the stored order, 4 before 1; sorting belongs to
        // startup_stars.
        EXPECT_EQ(persisted_stars(memory), (std::vector<uint64_t>{4, 1}));
        EXPECT_FALSE(startup_shows_welcome(memory, false));
    });
}

TEST_F(AppValues, TheWelcomeFlag) {
    // A start with a file given shows no prompt and leaves the flag as it was.
    run([](PersistedMemory& memory) {
        EXPECT_FALSE(startup_shows_welcome(memory, true));
        // Neither call is a closing: the prompt was hidden both times, then showing both times.
        // The flag must therefore still be absent, not false.
        note_welcome_prompt(memory, false, false);
        note_welcome_prompt(memory, true, true);
        EXPECT_EQ(persisted_welcome_flag(memory), std::nullopt);
    });
    run([](PersistedMemory& memory) {
        EXPECT_TRUE(startup_shows_welcome(memory, false));
        note_welcome_prompt(memory, true, false);  // closed while the page was drawn
    });
    run([](PersistedMemory& memory) { EXPECT_FALSE(startup_shows_welcome(memory, false)); });
}

TEST_F(AppValues, SavedRoutesAreBroughtIntoRangeAtStart) {
    // A size that is not accepted becomes 512 rather than the nearest accepted one: 4096 does not
    // turn into 2048, nor 32 into 64.
    const struct {
        uint32_t saved, started;
    } cases[] = {{500, 512}, {2048, 2048}, {4096, 512}, {32, 512}, {64, 64}};
    // All cases share one memory file, so each store replaces the route of the case before.
    // Storing and reading happen in separate runs to send the route through the file.
    for (const auto& c : cases) {
        run([&](PersistedMemory& memory) { store_route(memory, Route{"In", "Out", c.saved}); });
        run([&](PersistedMemory& memory) {
            EXPECT_EQ(startup_route(memory), (Route{"In", "Out", c.started})) << c.saved;
        });
    }
}

TEST_F(AppValues, RecentProjectsAtStartAndAfterOpening) {
    std::vector<std::string> saved;
    for (int i = 0; i < 10; ++i) saved.push_back("/p/" + std::to_string(i) + ".vtproject");
    // The two inserts give 0, notes.txt, 1, an empty entry, 2 and so on: twelve entries, ten of
    // them projects.
    saved.insert(saved.begin() + 1, "/notes.txt");
    saved.insert(saved.begin() + 3, "");
    run([&](PersistedMemory& memory) { store_recent_projects(memory, saved); });

    run([](PersistedMemory& memory) {
        std::vector<std::string> recent = startup_recent_projects(memory);
        // Filtering has to come before the cut. Cutting the twelve entries to eight first would
        // leave only projects 0 to 5.
        ASSERT_EQ(recent.size(), 8u);
        EXPECT_EQ(recent.front(), "/p/0.vtproject");
        EXPECT_EQ(recent.back(), "/p/7.vtproject");

        // The order is now 2, 0, 1, 3, 4, 5, 6, 7.
        note_recent_project(memory, recent, "/p/2.vtproject");  // third: moves to the front
        EXPECT_EQ(recent[0], "/p/2.vtproject");
        EXPECT_EQ(recent[1], "/p/0.vtproject");
        EXPECT_EQ(recent.size(), 8u);
        // The new path goes in front and 7 falls off the end, which leaves 6 last.
        note_recent_project(memory, recent, "/q/new.vtproject");  // a ninth drops the oldest
        EXPECT_EQ(recent.size(), 8u);
        EXPECT_EQ(recent.back(), "/p/6.vtproject");
        // The byte 0xff never occurs in valid UTF-8. The extension is a project's, so only the
        // encoding keeps this path out.
        note_recent_project(memory, recent, "/bad\xff.vtproject");  // not text: not added, list still stored
        EXPECT_EQ(persisted_recent_projects(memory), recent);
        EXPECT_EQ(recent.front(), "/q/new.vtproject");
    });
    run([](PersistedMemory& memory) {
        std::vector<std::string> recent = startup_recent_projects(memory);
        EXPECT_EQ(recent.front(), "/q/new.vtproject");
        clear_recent_projects(memory, recent);
        // Clearing stores an empty list, so the reader returns a list with no entries rather than
        // none.
        EXPECT_EQ(persisted_recent_projects(memory), std::vector<std::string>{});
    });
}

TEST_F(AppValues, StarLists) {
    // The duplicate 5 and the index 80, which is outside the catalogue, are stored as they are;
    // the start-up reader drops them and sorts the rest.
    run([](PersistedMemory& memory) { store_stars(memory, {5, 3, 5, 80}); });
    run([](PersistedMemory& memory) {
        std::vector<uint64_t> stars = startup_stars(memory);
        EXPECT_EQ(stars, (std::vector<uint64_t>{3, 5}));
        toggle_star(memory, stars, 9);
        toggle_star(memory, stars, 9);  // starring twice leaves it unstarred
        // The first toggle appends 9 and the second removes it. Reading the stored list shows that
        // the toggles write to memory as well as to the local copy.
        EXPECT_EQ(persisted_stars(memory), (std::vector<uint64_t>{3, 5}));

        std::vector<std::string> voice = startup_voice_stars(memory);
        // The list starts empty and becomes 12, then 12 and 7, then 7 alone.
        toggle_voice_star(memory, voice, "12");
        toggle_voice_star(memory, voice, "7");
        toggle_voice_star(memory, voice, "12");
        EXPECT_EQ(persisted_voice(memory), (std::vector<std::string>{"7"}));
    });
}

// The type is part of an entry's key, so a text under the welcome id is a different entry from a
// flag under the same id.
TEST_F(AppValues, AValueUnderAnotherTypeIsNeverSeen) {
    run([](PersistedMemory& memory) {
        memory.insert(persisted_id("vlt.welcome"), std::string("true"));
        memory.insert(persisted_id("vlt.stars"), std::vector<std::string>{"1"});
        memory.insert(persisted_id("vlt.route"), std::vector<uint64_t>{256});
    });
    run([](PersistedMemory& memory) {
        EXPECT_EQ(persisted_welcome_flag(memory), std::nullopt);
        EXPECT_EQ(persisted_stars(memory), std::nullopt);
        EXPECT_EQ(persisted_route(memory), std::nullopt);
        // The text is still there for a reader that asks for the right type; the failed reads did
        // not remove it.
        EXPECT_EQ(memory.get<std::string>(persisted_id("vlt.welcome")), "true");
    });
}

TEST(ProjectPath, ExtensionRules) {
    // Only the last component counts, so a directory named "m.vtproject" does not make its content
    // a project. "/m/song." has an extension, but an empty one, and "/m/.vtproject" has none.
    const struct {
        const char* path;
        bool project;
    } cases[] = {
        {"/home/me/Mix.VTPROJECT", true}, {"a.vtProject", true},           {"/x.y/song.vtproject", true},
        {"/m/song.vtproject.bak", false}, {"/m/vtproject", false},         {"/m/.vtproject", false},
        {"vtproject", false},            {"..", false},                   {"/m.vtproject/song", false},
        {"", false},                     {"/m/song.vtprojec", false},     {"/m/song.", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_project_path(c.path), c.project) << c.path;
}

TEST(PresetStarText, IsTheDecimalOfTheBigEndianIdentifier) {
    std::array<uint8_t, 16> id{};
    EXPECT_EQ(preset_star_text(id), "0");
    // The last byte is the least significant, so it alone holds small numbers.
    id[15] = 10;
    EXPECT_EQ(preset_star_text(id), "10");
    id = {};
    // Eight bytes follow index 7, so its 1 is worth 256^8 = 2^64, one more than a 64-bit integer
    // can hold.
    id[7] = 1;  // 2^64
    EXPECT_EQ(preset_star_text(id), "18446744073709551616");
    // With all bits set the number is 2^128 - 1, the largest identifier and the longest text, at
    // 39 digits.
    id.fill(0xff);
    EXPECT_EQ(preset_star_text(id), "340282366920938463463374607431768211455");
}

TEST(UiWake, AWorkerWakesTheContext) {
    auto context = toolkit::Context::create();
    std::atomic<int> repaints{0};
    context->set_repaint_callback([&] { ++repaints; });
    WakeSlot slot;
    wake_ui(slot);  // nothing attached yet: does nothing
    EXPECT_EQ(repaints.load(), 0);

    ui_wake_handle(slot, context);
    // The worker gets its own copy of the slot, taken after the context was attached; a copy made
    // earlier would not be certain to see it.
    std::thread worker([copy = slot] { wake_ui(copy); });
    // Joining first makes sure the wake has finished before the count is read.
    worker.join();
    EXPECT_EQ(repaints.load(), 1);
    // A zero timeout does not wait for a later request, so the worker's request must already be
    // pending.
    EXPECT_TRUE(context->wait_for_repaint_request(std::chrono::nanoseconds(0)));
}

}  // namespace
}  // namespace veltrane
