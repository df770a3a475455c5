// The program's own file chooser: what a folder lists, where it starts, how typed names and paths are read,
// the steps of open and save choosers (folders entered, files chosen, the question before replacing), and
// the modal driven by scripted clicks, keys and typed text through the headless harness.

#include "app/shell/picker/chooser_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/test_support/scoped_variable.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own: two folders, audio files in mixed case, hidden entries, a text file, a link
// to a file and one that points nowhere.
struct SampleFolder {
    // `root` is declared last but is initialised before this body runs, so the body can use it.
    SampleFolder() {
        // Leftovers under the same process id have to go first: create_symlink throws when the
        // name is taken.
        fs::remove_all(root);
        for (const char* folder : {"alpha", "Zed", ".git"}) fs::create_directories(root / folder);
        // "notes.txt" has an extension outside the filter and "take" has none, so neither may be
        // listed. The escaped name is UTF-8 whose first byte, 0xC3, sorts after every ASCII
        // letter.
        for (const char* file : {"b.WAV", "a.wav", ".hidden.wav", "notes.txt", "x.mp3", "\xC3\xA9t\xC3\xA9.wav", "take"}) {
            // One byte is enough, as the listing looks at names and file types and not at
            // contents.
            std::ofstream(root / file) << "x";
        }
        // The filter reads the link's own name, so "link.flac" is listed as a flac file although
        // its target is a wav.
        fs::create_symlink(root / "a.wav", root / "link.flac");
        // "dead.wav" passes the filter by name; only its missing target keeps it out of the
        // listing.
        fs::create_symlink(root / "missing.wav", root / "dead.wav");
    }
    ~SampleFolder() { fs::remove_all(root); }
    std::string path(std::string_view name) const { return (root / name).string(); }
    // The process id keeps test processes that run side by side out of each other's folders.
    fs::path root = fs::path(::testing::TempDir()) / ("veltrane-chooser-" + std::to_string(::getpid()));
};

// A request without `save_name` makes an open chooser, one with it a save chooser. The extensions
// are in lower case because matches_filter lowers only the file's own extension before comparing.
DialogRequest request(std::optional<std::string> save_name) {
    DialogRequest r;
    r.title = "Open audio";
    r.filters = {{"Open audio", {"flac", "mp3", "wav"}}};
    r.save_name = std::move(save_name);
    return r;
}

// Writes the rows as text for comparison: folders end in "/", and a row without an entry is the
// parent row, shown as "..".
std::vector<std::string> row_names(const ChooserState& chooser) {
    std::vector<std::string> names;
    for (size_t row = 0; row < chooser_row_count(chooser); ++row) {
        const FolderEntry* entry = chooser_row_entry(chooser, row);
        names.push_back(entry ? entry->name + (entry->folder ? "/" : "") : "..");
    }
    return names;
}

// Finds a row by its bare name, without the "/" that row_names adds. A missing name records a
// failure and yields row 0, so the calling test goes on.
size_t row_of(const ChooserState& chooser, std::string_view name) {
    for (size_t row = 0; row < chooser_row_count(chooser); ++row) {
        const FolderEntry* entry = chooser_row_entry(chooser, row);
        if (entry && entry->name == name) return row;
    }
    ADD_FAILURE() << "no row " << name;
    return 0;
}

TEST(Chooser, ListsFoldersThenMatchingFilesInByteOrderHiddenOnesOnRequest) {
    const SampleFolder sample;
    ChooserState chooser = open_chooser(request(std::nullopt), sample.root.string());
    EXPECT_TRUE(chooser.listing.readable);
    // In byte order "Z" (0x5A) comes before "a" (0x61), so "Zed/" precedes "alpha/"; folders still
    // come before files whatever their names.
    EXPECT_EQ(row_names(chooser), (std::vector<std::string>{"..", "Zed/", "alpha/", "a.wav", "b.WAV", "link.flac",
                                                            "x.mp3", "\xC3\xA9t\xC3\xA9.wav"}));
    // Row 2 is "alpha/" now but "Zed/" once ".git/" is listed, so a selection kept by number would
    // point at another folder.
    select_row(chooser, 2);
    show_hidden_entries(chooser, true);
    EXPECT_EQ(row_names(chooser), (std::vector<std::string>{"..", ".git/", "Zed/", "alpha/", ".hidden.wav", "a.wav",
                                                            "b.WAV", "link.flac", "x.mp3", "\xC3\xA9t\xC3\xA9.wav"}));
    EXPECT_FALSE(chooser.selected) << "the rows moved";
    // Leaves and comes back, so the rows counted next come from a fresh listing: the parent row,
    // three folders and six files make ten.
    enter_folder(chooser, sample.path("alpha"));
    enter_folder(chooser, sample.root.string());
    EXPECT_EQ(row_names(chooser).size(), 10u) << "hidden entries stay shown from folder to folder";

    // What "/" holds depends on the machine, so only its being readable is checked.
    const FolderListing root = list_folder("/", {"wav"}, false);
    EXPECT_TRUE(root.readable);
    // parent_folder("/") is "/" itself, so a parent row there would lead nowhere.
    const ChooserState at_root = open_chooser(request(std::nullopt), "/");
    EXPECT_FALSE(has_parent_row(at_root));

    const FolderListing gone = list_folder(sample.path("no-such-folder"), {"wav"}, false);
    EXPECT_FALSE(gone.readable);
    EXPECT_TRUE(gone.entries.empty());
}

TEST(Chooser, StartsInTheFirstFolderThatExistsElseHome) {
    const SampleFolder sample;
    // $HOME is "Zed" so that falling back to it can be told from starting in "alpha".
    const test::ScopedVariable home("HOME", sample.path("Zed"));
    const struct {
        std::vector<std::string> preferred;
        std::string start;
    } rows[] = {
        {{sample.path("alpha") + "/"}, sample.path("alpha")},
        {{sample.path("alpha/../Zed")}, sample.path("Zed")},
        {{sample.path("gone"), sample.path("alpha")}, sample.path("alpha")},  // the current file's folder went
        {{"", sample.path("alpha")}, sample.path("alpha")},
        {{sample.path("a.wav")}, sample.path("Zed")},  // a file is no folder
        {{"alpha"}, sample.path("Zed")},               // nor is a relative path
        {{}, sample.path("Zed")},
    };
    // The answers are canonical while the expected paths are not resolved, so the temporary folder
    // must itself be reached without symbolic links.
    for (const auto& row : rows) EXPECT_EQ(chooser_start_folder(row.preferred), row.start) << row.preferred.size();
    EXPECT_EQ(parent_folder(sample.path("alpha")), sample.root.string());
    EXPECT_EQ(parent_folder("/"), "/");
}

TEST(Chooser, TypedPathsResolveFromTheFolderShownOrHome) {
    const test::ScopedVariable home("HOME", "/home/mia");
    const struct {
        std::string_view typed;
        std::string path;
    } rows[] = {
        {"mix.wav", "/music/takes/mix.wav"},   {" spaced .wav", "/music/takes/ spaced .wav"},
        {"../mix.wav", "/music/mix.wav"},      {"a/./b/../c.wav", "/music/takes/a/c.wav"},
        {"/tmp/mix.wav", "/tmp/mix.wav"},      {"/tmp//x/", "/tmp/x"},
        {"~", "/home/mia"},                    {"~/Music/", "/home/mia/Music"},
        {"~mia/x.wav", "/music/takes/~mia/x.wav"},  // no other user's home
        {"/..", "/"},                          {"", ""},
    };
    // No folder here has to exist, as resolving only works on text. "../mix.wav" is joined to
    // "/music/takes/../mix.wav" and reduces to "/music/mix.wav"; "/.." cannot go above the root
    // and stays "/".
    for (const auto& row : rows) EXPECT_EQ(resolve_typed_path("/music/takes", row.typed), row.path) << row.typed;
}

TEST(Chooser, OpenEntersFoldersAndChoosesFiles) {
    const SampleFolder sample;
    ChooserState chooser = open_chooser(request(std::nullopt), sample.root.string());
    // An empty result means the chooser stays open; a value ends it with that outcome.
    EXPECT_FALSE(choose(chooser)) << "nothing selected";

    // Entering a folder is no outcome either, so success shows in the listing's folder instead.
    EXPECT_FALSE(activate_row(chooser, row_of(chooser, "alpha")));
    EXPECT_EQ(chooser.listing.folder, sample.path("alpha"));
    // "alpha" is empty, which leaves the parent row alone at index 0; activating that row goes
    // back up.
    EXPECT_EQ(row_names(chooser), (std::vector<std::string>{".."}));
    EXPECT_FALSE(activate_row(chooser, 0));
    EXPECT_EQ(chooser.listing.folder, sample.root.string());

    select_row(chooser, row_of(chooser, "b.WAV"));
    EXPECT_EQ(choose(chooser), DialogOutcome::chosen(sample.path("b.WAV")));
    // Activating acts on the row it is given: "b.WAV" is still selected from the step before, yet
    // "x.mp3" is chosen.
    EXPECT_EQ(activate_row(chooser, row_of(chooser, "x.mp3")), DialogOutcome::chosen(sample.path("x.mp3")));

    // Rows are looked up by name each time, because their numbers change with the folder listed.
    select_row(chooser, row_of(chooser, "Zed"));
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.listing.folder, sample.path("Zed")) << "the main button enters a selected folder";
}

TEST(Chooser, SaveRefusesWhatNamesNoFileAndAsksBeforeReplacing) {
    const SampleFolder sample;
    // The proposed name fills the field at once and is also kept aside, as its return after a
    // folder change shows further down.
    ChooserState chooser = open_chooser(request("take - Veltrane.wav"), sample.root.string());
    EXPECT_EQ(chooser.name, "take - Veltrane.wav");

    chooser.name = "";
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.name_problem, FileNameProblem::Empty);
    // The missing part is the folder: a save may name a new file, but only in a folder that
    // exists.
    chooser.name = "no-such-folder/elsewhere.wav";
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.name_problem, FileNameProblem::NotFound);
    EXPECT_EQ(chooser.listing.folder, sample.root.string()) << "refused in place";

    // Selecting a file must also clear the NotFound left by the refused name, or the old message
    // would stay beside a good name.
    select_row(chooser, row_of(chooser, "a.wav"));
    EXPECT_EQ(chooser.name, "a.wav") << "a file row fills the name";
    EXPECT_EQ(chooser.name_problem, FileNameProblem::Fine);
    // The file exists, so choosing it yields no outcome yet and only records the path in
    // replace_path.
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.replace_path, sample.path("a.wav")) << "asks first";
    // Declining clears the question and keeps the chooser open, so the next choose() has to ask
    // again before a yes can give the outcome.
    EXPECT_FALSE(answer_replace(chooser, false));
    EXPECT_FALSE(chooser.replace_path);
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(answer_replace(chooser, true), DialogOutcome::chosen(sample.path("a.wav")));

    chooser.name = "alpha";
    // Without a selected row the typed name alone decides what happens.
    chooser.selected.reset();
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.listing.folder, sample.path("alpha")) << "a folder's name enters it";
    EXPECT_EQ(chooser.name, "take - Veltrane.wav") << "and the default name comes back";
    chooser.name = "new mix.wav";
    // "alpha" holds no such file, so the outcome comes at once with no question about replacing.
    EXPECT_EQ(choose(chooser), DialogOutcome::chosen(sample.path("alpha/new mix.wav")));
}

// The chooser's modal in the harness; rows are found by their accessible names. Frames are `frame_step`
// apart on the harness's clock.
struct ChooserRig {
    explicit ChooserRig(ChooserState state, double frame_step = toolkit::testing::Harness::kFrameStep)
        : chooser(std::move(state)), step(frame_step) {
        // A fixed screen size keeps the layout, and with it the number of rows in view, the same
        // wherever the test runs.
        harness.base_input().screen_rect = toolkit::Rect{{0, 0}, {1000, 800}};
    }
    // Runs one frame with `events` and returns the chooser's answer. `last` keeps that frame's
    // output, which node(), centre_of() and ringed() read; after a change of folder another frame
    // is needed before they can find the new rows.
    std::optional<DialogOutcome> frame(std::vector<toolkit::Event> events = {}) {
        std::optional<DialogOutcome> outcome;
        last = harness.run(std::move(events), [&](toolkit::Context& ctx) { outcome = show_chooser(ctx, chooser); });
        // Adds what `step` has beyond the harness's own frame step: nothing by default, the
        // remainder of 0.07 for slow frames.
        harness.advance(step - toolkit::testing::Harness::kFrameStep);
        return outcome;
    }
    // Runs twenty frames without input, so that positions read afterwards are those of a layout at
    // rest. A failed ASSERT leaves only this function, and the calling test continues.
    void settle() {
        for (int i = 0; i < 20; ++i) ASSERT_FALSE(frame()) << "settling";
    }
    // The role separates widgets that share a label, such as a text field and the text naming it.
    // Null when nothing matches in the last frame.
    const toolkit::AccessNode* node(std::string_view label, std::optional<toolkit::AccessRole> role = {}) const {
        for (const toolkit::AccessNode& node : last.access.nodes) {
            if (node.label == label && (!role || node.role == *role)) return &node;
        }
        return nullptr;
    }
    // A node can be in the accessibility tree without a response, so both are checked before the
    // rectangle is read. On failure the point is the origin and the test goes on.
    toolkit::Vec2 centre_of(std::string_view label) const {
        const toolkit::AccessNode* found = node(label);
        if (found == nullptr || last.response(found->id) == nullptr) {
            ADD_FAILURE() << "nothing labelled " << label;
            return {};
        }
        const toolkit::Rect rect = last.response(found->id)->rect;
        return (rect.min + rect.max) * 0.5f;
    }
    // Read from the state of the last finished frame, so a Tab shows here once its frame has run.
    std::optional<toolkit::WidgetId> focused() { return toolkit::last_ui_state(harness.context())->focus.focused; }
    // Whether the row of `id` shows a ring: an unfilled, stroked rect along its edge.
    bool ringed(toolkit::WidgetId id) const {
        const toolkit::Response* row = last.response(id);
        if (row == nullptr) return false;
        // Allows one point of difference on each edge, for a ring drawn slightly inside or outside
        // the row.
        const auto along = [&](const toolkit::Rect& r) {
            return std::abs(r.min.x - row->rect.min.x) <= 1 && std::abs(r.min.y - row->rect.min.y) <= 1 &&
                   std::abs(r.max.x - row->rect.max.x) <= 1 && std::abs(r.max.y - row->rect.max.y) <= 1;
        };
        for (const toolkit::LayerShapes& layer : last.shapes) {
            for (const toolkit::ClippedShape& shape : layer.shapes) {
                const auto* rect = std::get_if<toolkit::RectShape>(&shape.shape);
                // The transparent fill rules out a row's filled background, which could cover the
                // same rectangle.
                if (rect && rect->fill.a == 0 && rect->stroke.width > 0 && along(rect->rect)) return true;
            }
        }
        return false;
    }
    // Asks for the text input role, so another node labelled "File name" is not taken for the
    // field.
    std::optional<toolkit::WidgetId> name_field() const {
        const toolkit::AccessNode* field = node("File name", toolkit::AccessRole::TextInput);
        return field ? std::optional(field->id) : std::nullopt;
    }
    ChooserState chooser;
    double step;
    toolkit::testing::Harness harness;
    toolkit::testing::FrameResult last;
};

// Frames of a software-rendered window under a busy display server.
constexpr double kSlowChooserFrame = 0.07;

TEST(ChooserView, DoubleClicksPairByTimeOverSlowFramesEscapeCancelsAndTheErrorLineShows) {
    const SampleFolder sample;
    {
        // The two clicks fall into separate frames 0.07 apart, so they must pair by time and not
        // by arriving in neighbouring fast frames.
        ChooserRig rig(open_chooser(request(std::nullopt), sample.root.string()), kSlowChooserFrame);
        rig.settle();
        const toolkit::Vec2 folder = rig.centre_of("alpha");
        EXPECT_FALSE(rig.frame(toolkit::testing::click(folder)));
        EXPECT_FALSE(rig.frame(toolkit::testing::click(folder)));
        EXPECT_EQ(rig.chooser.listing.folder, sample.path("alpha")) << "a double click on a folder opens it";
        // Lets the rows of the folder just entered be laid out, as centre_of() reads the last
        // frame.
        rig.frame();
        const toolkit::Vec2 parent = rig.centre_of("Parent folder");
        std::vector<toolkit::Event> both = toolkit::testing::click(parent);
        // Puts press, release, press, release into a single frame's input, as when a slow frame
        // collects both clicks.
        for (const toolkit::Event& event : toolkit::testing::click(parent)) both.push_back(event);
        EXPECT_FALSE(rig.frame(both));
        EXPECT_EQ(rig.chooser.listing.folder, sample.root.string()) << "both clicks read by one slow frame";
        rig.frame();
        const toolkit::Vec2 file = rig.centre_of("x.mp3");
        EXPECT_FALSE(rig.frame(toolkit::testing::click(file)));
        // Only the second click gives an outcome; the first must leave the chooser open.
        EXPECT_EQ(rig.frame(toolkit::testing::click(file)), DialogOutcome::chosen(sample.path("x.mp3")))
            << "a double click on a file picks it";
    }
    {
        ChooserRig rig(open_chooser(request(std::nullopt), sample.root.string()));
        rig.settle();
        // A single click selects the folder without entering it, which leaves the entering to
        // Enter.
        EXPECT_FALSE(rig.frame(toolkit::testing::click(rig.centre_of("alpha"))));
        EXPECT_EQ(rig.chooser.selected, row_of(rig.chooser, "alpha"));
        EXPECT_FALSE(rig.frame({toolkit::testing::press(toolkit::Key::Enter)}));
        EXPECT_EQ(rig.chooser.listing.folder, sample.path("alpha")) << "Enter enters the selected folder";
        EXPECT_EQ(rig.frame({toolkit::testing::press(toolkit::Key::Escape)}), DialogOutcome::cancelled());
    }
    {
        ChooserRig rig(open_chooser(request(std::nullopt), sample.root.string()));
        // Changes the state directly, before any frame has run, so the first frame already draws
        // the failed listing.
        enter_folder(rig.chooser, sample.path("no-such-folder"));
        for (int i = 0; i < 3; ++i) ASSERT_FALSE(rig.frame()) << "an unreadable folder stays open";
        EXPECT_NE(rig.node("This folder cannot be read"), nullptr);
    }
}

// A name or path typed into the field, then Return, in open and save choosers starting in the sample folder
// with $HOME in its "Zed".
TEST(ChooserView, ATypedPathOpensSavesOrNavigates) {
    const SampleFolder sample;
    // Gives the cases in $HOME a real file: one opens it, another must ask before replacing it.
    std::ofstream(sample.path("Zed/home.wav")) << "x";
    const test::ScopedVariable home("HOME", sample.path("Zed"));
    // One typed text and what Return makes of it. An empty `folder` means the folder is not
    // checked, which suits the cases that end with an outcome; `problem` and `replace` default to
    // no refusal and no question.
    struct Case {
        const char* label;
        bool save;
        std::string typed;
        std::optional<DialogOutcome> outcome;
        std::string folder;  // shown afterwards
        FileNameProblem problem = FileNameProblem::Fine;
        std::optional<std::string> replace = {};
    };
    // The paths are checked after resolving: "alpha/../Zed/new.wav" leaves "alpha" again and saves
    // in "Zed". A text that names a folder navigates in both kinds of chooser and gives no
    // outcome.
    const Case cases[] = {
        {"absolute file", false, sample.path("alpha/../x.mp3"), DialogOutcome::chosen(sample.path("x.mp3")), ""},
        {"relative file", false, "Zed/home.wav", DialogOutcome::chosen(sample.path("Zed/home.wav")), ""},
        {"file in home", false, "~/home.wav", DialogOutcome::chosen(sample.path("Zed/home.wav")), ""},
        {"missing file", false, "missing.wav", std::nullopt, sample.root.string(), FileNameProblem::NotFound},
        {"folder path", false, sample.path("alpha") + "/", std::nullopt, sample.path("alpha")},
        {"home", false, "~", std::nullopt, sample.path("Zed")},
        {"absolute save", true, sample.path("alpha/new.wav"), DialogOutcome::chosen(sample.path("alpha/new.wav")), ""},
        {"relative save", true, "alpha/../Zed/new.wav", DialogOutcome::chosen(sample.path("Zed/new.wav")), ""},
        {"save in home", true, "~/new.wav", DialogOutcome::chosen(sample.path("Zed/new.wav")), ""},
        {"save into a missing folder", true, "gone/new.wav", std::nullopt, sample.root.string(), FileNameProblem::NotFound},
        {"save over a file", true, "~/home.wav", std::nullopt, sample.root.string(), FileNameProblem::Fine,
         sample.path("Zed/home.wav")},
        {"save folder path", true, "~/", std::nullopt, sample.path("Zed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a chooser of its own, so no folder, refusal or question carries over from
        // the one before.
        ChooserRig rig(open_chooser(request(c.save ? std::optional<std::string>("take.wav") : std::nullopt),
                                    sample.root.string()));
        rig.settle();
        ASSERT_TRUE(rig.name_field());
        EXPECT_EQ(rig.focused(), rig.name_field()) << "the keyboard starts in the name field";
        // The proposed "take.wav" would otherwise remain in the field next to the typed text.
        rig.chooser.name.clear();
        // Text and Return go into separate frames, so the field's content can be checked before it
        // is acted on.
        EXPECT_FALSE(rig.frame({toolkit::TextEvent{c.typed}}));
        EXPECT_EQ(rig.chooser.name, c.typed);
        const std::optional<DialogOutcome> outcome = rig.frame({toolkit::testing::press(toolkit::Key::Enter)});
        EXPECT_EQ(outcome, c.outcome);
        if (!c.folder.empty()) {
            EXPECT_EQ(rig.chooser.listing.folder, c.folder);
        }
        EXPECT_EQ(rig.chooser.name_problem, c.problem);
        EXPECT_EQ(rig.chooser.replace_path, c.replace);
        if (c.problem == FileNameProblem::NotFound) {
            // The refusal is set while Return is handled; the frame after it is the one sure to
            // draw the message.
            rig.frame();
            EXPECT_NE(rig.node("No such file or folder"), nullptr) << "the refusal shows under the field";
        }
    }
}

// The keyboard in the list: the row Tab reaches shows the kit's focus ring; Return on a folder enters it and
// the keyboard stays in the list, on the first entry; going back up it lands on the folder it came from, and
// the list scrolls to that row when it lies below the rows in view.
TEST(ChooserView, AFocusedRowShowsTheRingAndTheKeyboardStaysInTheListFromFolderToFolder) {
    using toolkit::testing::press;
    const SampleFolder sample;
    // Gives "alpha" an entry, since the focus is expected to land on the first one after entering.
    std::ofstream(sample.path("alpha/inner.wav")) << "x";
    ChooserRig rig(open_chooser(request(std::nullopt), sample.root.string()));
    rig.settle();
    // The limit of ten presses makes a row that Tab never reaches fail the assertion below instead
    // of looping forever.
    for (int i = 0; i < 10 && rig.focused() != chooser_entry_id("alpha"); ++i) rig.frame({press(toolkit::Key::Tab)});
    ASSERT_EQ(rig.focused(), chooser_entry_id("alpha"));
    // The ring is looked for in a frame drawn after the focus has arrived on the row.
    rig.frame();
    EXPECT_TRUE(rig.ringed(chooser_entry_id("alpha")));
    EXPECT_FALSE(rig.ringed(chooser_entry_id("Zed"))) << "the focused row only";

    rig.frame({press(toolkit::Key::Enter)});
    EXPECT_EQ(rig.chooser.listing.folder, sample.path("alpha"));
    // The focused row vanished with the old listing; these frames let the focus move to its new
    // place before it is read.
    rig.settle();
    EXPECT_EQ(rig.focused(), chooser_entry_id("inner.wav")) << "the first entry of the folder entered";
    EXPECT_TRUE(rig.ringed(chooser_entry_id("inner.wav")));

    // From the first entry one step backwards reaches the parent row, which is not an entry and
    // has an id of its own.
    rig.frame({press(toolkit::Key::Tab, toolkit::Modifiers::with_shift())});
    ASSERT_EQ(rig.focused(), chooser_parent_row_id());
    rig.frame({press(toolkit::Key::Enter)});
    EXPECT_EQ(rig.chooser.listing.folder, sample.root.string());
    rig.settle();
    EXPECT_EQ(rig.focused(), chooser_entry_id("alpha")) << "back on the folder it came from";

    // Thirty folders: the last one lies far below the rows in view when the list goes up from it.
    for (int i = 0; i < 30; ++i) fs::create_directory(sample.root / ("f" + std::to_string(10 + i)));
    // The folders run from "f10" to "f39". In the sample folder "f39" follows the parent row,
    // "Zed", "alpha" and 29 others, which makes it row 32 counted from 0.
    ChooserRig deep(open_chooser(request(std::nullopt), sample.path("f39")));
    deep.settle();
    for (int i = 0; i < 10 && deep.focused() != chooser_parent_row_id(); ++i) deep.frame({press(toolkit::Key::Tab)});
    deep.frame({press(toolkit::Key::Enter)});
    deep.settle();
    EXPECT_EQ(deep.focused(), chooser_entry_id("f39"));
    // A ring is found only if the row has a response and its outline is among the shapes drawn in
    // the last frame.
    EXPECT_TRUE(deep.ringed(chooser_entry_id("f39"))) << "scrolled into view";
}

TEST(ChooserView, TheHiddenSwitchAndTabFromTheFieldToTheListAndTheButtons) {
    const SampleFolder sample;
    ChooserRig rig(open_chooser(request(std::nullopt), sample.root.string()));
    rig.settle();
    EXPECT_EQ(rig.node(".git"), nullptr);
    rig.frame(toolkit::testing::click(rig.centre_of("Show hidden files")));
    // The click's frame turns the switch; the next one surely draws the longer list.
    rig.frame();
    EXPECT_TRUE(rig.chooser.show_hidden);
    EXPECT_NE(rig.node(".git"), nullptr);
    EXPECT_NE(rig.node(".hidden.wav"), nullptr);

    // Tab goes round from the name field to the list's rows, the switch and the buttons.
    std::vector<std::string> walked;
    // Ten rows, the field, the switch and two buttons make at least fourteen stops, so forty
    // presses leave room for a full round after the field is first reached.
    for (int i = 0; i < 40; ++i) {
        rig.frame({toolkit::testing::press(toolkit::Key::Tab)});
        // Notes the label of the focused widget; plain label nodes are passed over so that they do
        // not add a stop.
        for (const toolkit::AccessNode& node : rig.last.access.nodes)
            if (rig.focused() == node.id && node.role != toolkit::AccessRole::Label) walked.push_back(node.label);
    }
    const auto field = std::find(walked.begin(), walked.end(), "File name");
    ASSERT_NE(field, walked.end());
    walked.erase(walked.begin(), field);  // the round from the field on
    // Guards the index below: walked[0] is now the field itself and walked[1] the stop right after
    // it.
    ASSERT_GE(walked.size(), 5u);
    EXPECT_EQ(walked[1], "Parent folder");
    // Gives the first position of a label, so later rounds of Tab do not matter; a label never
    // reached gives the size of `walked`.
    const auto at = [&](std::string_view label) { return std::find(walked.begin(), walked.end(), label) - walked.begin(); };
    EXPECT_LT(at("x.mp3"), at("Show hidden files"));
    EXPECT_LT(at("Show hidden files"), at("Cancel"));
    EXPECT_LT(at("Show hidden files"), at("Open"));
}

}  // namespace
}  // namespace veltrane
