// The language table against the catalogue folders the build compiles: each holds a file for every language
// of the table and for no other; and the table's rows themselves (tags, names).
#include "ui_kit/i18n/language_code.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/test_support/scratch_folder.h"

namespace veltrane::ui_kit {
namespace {

namespace fs = std::filesystem;

// What is wrong with a catalogue folder: "lacks TAG.txt" for a language without its file, "holds NAME" for a
// text file no language has.
std::vector<std::string> catalogue_folder_faults(const fs::path& folder) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") files.insert(entry.path().filename().string());
    }
    std::vector<std::string> faults;
    for (const Language& language : LANGUAGES) {
        const std::string file = std::string(language.tag) + ".txt";
        if (!files.erase(file)) faults.push_back("lacks " + file);
    }
    for (const std::string& unlisted : files) faults.push_back("holds " + unlisted);
    return faults;
}

// The catalogue folders the build compiles, as it lists them.
std::vector<fs::path> registered_catalogue_folders() {
    std::ifstream list(fs::path(VELTRANE_BINARY_DIR) / "catalog_folders.txt");
    std::vector<fs::path> folders;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty()) folders.emplace_back(line);
    }
    return folders;
}

TEST(LanguageTable, EveryCatalogueFolderHoldsAFileForEachLanguageAndNoOther) {
    const std::vector<fs::path> folders = registered_catalogue_folders();
    // The kit's, the dialogs', the application's and the update window's.
    ASSERT_EQ(folders.size(), 4u) << "catalog_folders.txt in the build folder";
    for (const fs::path& folder : folders) {
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_EQ(catalogue_folder_faults(folder), std::vector<std::string>{}) << folder;
    }
}

TEST(LanguageTable, AFolderLackingALanguageOrHoldingAnotherIsFound) {
    const test::ScratchFolder scratch("veltrane-language-folders");
    for (const Language& language : LANGUAGES) {
        std::ofstream(scratch / (std::string(language.tag) + ".txt")) << "key = text\n";
    }
    std::ofstream(scratch / "notes.md") << "not a catalogue file\n";
    EXPECT_EQ(catalogue_folder_faults(scratch.path()), std::vector<std::string>{});

    fs::remove(scratch / "ko.txt");
    std::ofstream(scratch / "it.txt") << "key = testo\n";
    EXPECT_EQ(catalogue_folder_faults(scratch.path()), (std::vector<std::string>{"lacks ko.txt", "holds it.txt"}));
}

TEST(LanguageTable, TagsAndOwnNamesAreDistinctAndTheTagsWellFormed) {
    std::set<std::string_view> tags, names;
    for (const Language& language : LANGUAGES) {
        EXPECT_TRUE(tags.insert(language.tag).second) << language.tag;
        EXPECT_TRUE(names.insert(language.own_name).second) << language.own_name;
        EXPECT_FALSE(language.own_name.empty()) << language.tag;
        // What the build reads from the table: letters, digits and hyphens.
        EXPECT_EQ(language.tag.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-"),
                  std::string_view::npos)
            << language.tag;
    }
    EXPECT_EQ(LANGUAGES[language::English].tag, "en") << "English, the catalogues' base, comes first";
}

}  // namespace
}  // namespace veltrane::ui_kit
