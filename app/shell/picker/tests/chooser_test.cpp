// The program's own file chooser: what a folder lists, the typed-name rules, the steps of open and save
// choosers (folders entered, files chosen, the question before replacing), and the modal driven by
// scripted clicks and keys through the headless harness.

#include "app/shell/picker/chooser_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own: two folders, audio files in mixed case, hidden entries, a text file, a link
// to a file and one that points nowhere.
struct SampleFolder {
    SampleFolder() {
        fs::remove_all(root);
        for (const char* folder : {"alpha", "Zed", ".git"}) fs::create_directories(root / folder);
        for (const char* file : {"b.WAV", "a.wav", ".hidden.wav", "notes.txt", "x.mp3", "\xC3\xA9t\xC3\xA9.wav", "take"}) {
            std::ofstream(root / file) << "x";
        }
        fs::create_symlink(root / "a.wav", root / "link.flac");
        fs::create_symlink(root / "missing.wav", root / "dead.wav");
    }
    ~SampleFolder() { fs::remove_all(root); }
    std::string path(std::string_view name) const { return (root / name).string(); }
    fs::path root = fs::path(::testing::TempDir()) / ("veltrane-chooser-" + std::to_string(::getpid()));
};

DialogRequest request(std::optional<std::string> save_name) {
    DialogRequest r;
    r.title = "Open audio";
    r.filters = {{"Open audio", {"flac", "mp3", "wav"}}};
    r.save_name = std::move(save_name);
    return r;
}

std::vector<std::string> row_names(const ChooserState& chooser) {
    std::vector<std::string> names;
    for (size_t row = 0; row < chooser_row_count(chooser); ++row) {
        const FolderEntry* entry = chooser_row_entry(chooser, row);
        names.push_back(entry ? entry->name + (entry->folder ? "/" : "") : "..");
    }
    return names;
}

size_t row_of(const ChooserState& chooser, std::string_view name) {
    for (size_t row = 0; row < chooser_row_count(chooser); ++row) {
        const FolderEntry* entry = chooser_row_entry(chooser, row);
        if (entry && entry->name == name) return row;
    }
    ADD_FAILURE() << "no row " << name;
    return 0;
}

TEST(Chooser, ListsFoldersThenMatchingFilesInByteOrderWithoutHiddenOnes) {
    const SampleFolder sample;
    const ChooserState chooser = open_chooser(request(std::nullopt), sample.root.string());
    EXPECT_TRUE(chooser.listing.readable);
    EXPECT_EQ(row_names(chooser), (std::vector<std::string>{"..", "Zed/", "alpha/", "a.wav", "b.WAV", "link.flac",
                                                            "x.mp3", "\xC3\xA9t\xC3\xA9.wav"}));

    const FolderListing root = list_folder("/", {"wav"});
    EXPECT_TRUE(root.readable);
    const ChooserState at_root = open_chooser(request(std::nullopt), "/");
    EXPECT_FALSE(has_parent_row(at_root));

    const FolderListing gone = list_folder(sample.path("no-such-folder"), {"wav"});
    EXPECT_FALSE(gone.readable);
    EXPECT_TRUE(gone.entries.empty());
}

TEST(Chooser, StartFolderAndTypedNames) {
    const SampleFolder sample;
    EXPECT_EQ(chooser_start_folder(sample.path("alpha") + "/"), sample.path("alpha"));
    EXPECT_EQ(chooser_start_folder(sample.path("a.wav")), chooser_start_folder("")) << "a file is no folder";
    EXPECT_EQ(parent_folder(sample.path("alpha")), sample.root.string());
    EXPECT_EQ(parent_folder("/"), "/");

    const struct {
        std::string_view name;
        FileNameProblem problem;
    } rows[] = {{"mix.wav", FileNameProblem::Fine}, {" spaced .wav", FileNameProblem::Fine},
                {"", FileNameProblem::Empty},       {".", FileNameProblem::Empty},
                {"..", FileNameProblem::Empty},     {"a/b.wav", FileNameProblem::Slash},
                {"/", FileNameProblem::Slash}};
    for (const auto& row : rows) EXPECT_EQ(file_name_problem(row.name), row.problem) << row.name;
}

TEST(Chooser, OpenEntersFoldersAndChoosesFiles) {
    const SampleFolder sample;
    ChooserState chooser = open_chooser(request(std::nullopt), sample.root.string());
    EXPECT_FALSE(choose(chooser)) << "nothing selected";

    EXPECT_FALSE(activate_row(chooser, row_of(chooser, "alpha")));
    EXPECT_EQ(chooser.listing.folder, sample.path("alpha"));
    EXPECT_EQ(row_names(chooser), (std::vector<std::string>{".."}));
    EXPECT_FALSE(activate_row(chooser, 0));
    EXPECT_EQ(chooser.listing.folder, sample.root.string());

    select_row(chooser, row_of(chooser, "b.WAV"));
    EXPECT_EQ(choose(chooser), DialogOutcome::chosen(sample.path("b.WAV")));
    EXPECT_EQ(activate_row(chooser, row_of(chooser, "x.mp3")), DialogOutcome::chosen(sample.path("x.mp3")));

    select_row(chooser, row_of(chooser, "Zed"));
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.listing.folder, sample.path("Zed")) << "the main button enters a selected folder";
}

TEST(Chooser, SaveRefusesBadNamesAndAsksBeforeReplacing) {
    const SampleFolder sample;
    ChooserState chooser = open_chooser(request("take - Veltrane.wav"), sample.root.string());
    EXPECT_EQ(chooser.name, "take - Veltrane.wav");

    chooser.name = "";
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.name_problem, FileNameProblem::Empty);
    chooser.name = "../elsewhere.wav";
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.name_problem, FileNameProblem::Slash);
    EXPECT_EQ(chooser.listing.folder, sample.root.string()) << "refused in place";

    select_row(chooser, row_of(chooser, "a.wav"));
    EXPECT_EQ(chooser.name, "a.wav") << "a file row fills the name";
    EXPECT_EQ(chooser.name_problem, FileNameProblem::Fine);
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.replace_path, sample.path("a.wav")) << "asks first";
    EXPECT_FALSE(answer_replace(chooser, false));
    EXPECT_FALSE(chooser.replace_path);
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(answer_replace(chooser, true), DialogOutcome::chosen(sample.path("a.wav")));

    chooser.name = "alpha";
    chooser.selected.reset();
    EXPECT_FALSE(choose(chooser));
    EXPECT_EQ(chooser.listing.folder, sample.path("alpha")) << "a folder's name enters it";
    chooser.name = "new mix.wav";
    EXPECT_EQ(choose(chooser), DialogOutcome::chosen(sample.path("alpha/new mix.wav")));
}

// The chooser's modal in the harness; rows are found by their accessible names.
struct ChooserRig {
    explicit ChooserRig(ChooserState state) : chooser(std::move(state)) {
        harness.base_input().screen_rect = toolkit::Rect{{0, 0}, {1000, 800}};
    }
    std::optional<DialogOutcome> frame(std::vector<toolkit::Event> events = {}) {
        std::optional<DialogOutcome> outcome;
        last = harness.run(std::move(events), [&](toolkit::Context& ctx) { outcome = show_chooser(ctx, chooser); });
        return outcome;
    }
    toolkit::Vec2 centre_of(std::string_view label) const {
        for (const toolkit::AccessNode& node : last.access.nodes) {
            if (node.label != label) continue;
            if (const toolkit::Response* response = last.response(node.id)) {
                return (response->rect.min + response->rect.max) * 0.5f;
            }
        }
        ADD_FAILURE() << "nothing labelled " << label;
        return {};
    }
    ChooserState chooser;
    toolkit::testing::Harness harness;
    toolkit::testing::FrameResult last;
};

TEST(ChooserView, DoubleClickChoosesEscapeCancelsAndTheErrorLineShows) {
    const SampleFolder sample;
    {
        ChooserRig rig(open_chooser(request(std::nullopt), sample.root.string()));
        for (int i = 0; i < 20; ++i) ASSERT_FALSE(rig.frame()) << "settling";
        const toolkit::Vec2 row = rig.centre_of("x.mp3");
        EXPECT_FALSE(rig.frame(toolkit::testing::click(row)));
        EXPECT_EQ(rig.frame(toolkit::testing::click(row)), DialogOutcome::chosen(sample.path("x.mp3")));
    }
    {
        ChooserRig rig(open_chooser(request(std::nullopt), sample.root.string()));
        for (int i = 0; i < 20; ++i) ASSERT_FALSE(rig.frame());
        EXPECT_FALSE(rig.frame(toolkit::testing::click(rig.centre_of("alpha"))));
        EXPECT_EQ(rig.chooser.selected, row_of(rig.chooser, "alpha"));
        EXPECT_FALSE(rig.frame({toolkit::testing::press(toolkit::Key::Enter)}));
        EXPECT_EQ(rig.chooser.listing.folder, sample.path("alpha")) << "Enter enters the selected folder";
        EXPECT_EQ(rig.frame({toolkit::testing::press(toolkit::Key::Escape)}), DialogOutcome::cancelled());
    }
    {
        ChooserRig rig(open_chooser(request(std::nullopt), sample.root.string()));
        enter_folder(rig.chooser, sample.path("no-such-folder"));
        for (int i = 0; i < 3; ++i) ASSERT_FALSE(rig.frame()) << "an unreadable folder stays open";
        bool error_line = false;
        for (const toolkit::AccessNode& node : rig.last.access.nodes) error_line |= node.label == "This folder cannot be read";
        EXPECT_TRUE(error_line);
    }
}

}  // namespace
}  // namespace veltrane
