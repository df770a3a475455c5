/*
 * Checks how the data, cache and config folders are chosen from environment variables, how the
 * application's folder is named, and how folders are created on disk. The environment cases set
 * variables through ScopedEnv, whose nested scopes put the old values back in reverse order, so
 * one case does not leak into the next. Only the ensure_directory test touches the file system.
 */
#include "platform/files/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Sets (or, with none, unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string before the variable changes, since the pointer from getenv may not
        // survive setenv. A variable that was unset leaves previous_ empty and is unset again at
        // the end.
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous_) ::setenv(name_, previous_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Not copied, so the name must outlive the object; the callers pass string literals.
    const char* name_;
    std::optional<std::string> previous_;
};

// One row pairs a variable with the function that reads it and the answer expected when HOME is
// /home/u.
struct FolderCase {
    const char* variable;
    Result<std::string, IoError> (*folder)();
    const char* under_home;
};

const FolderCase kFolders[] = {
    {"XDG_DATA_HOME", data_home, "/home/u/.local/share"},
    {"XDG_CACHE_HOME", cache_home, "/home/u/.cache"},
    {"XDG_CONFIG_HOME", config_home, "/home/u/.config"},
};

TEST(Folders, VariableWinsWhenAbsoluteElseHomeFolder) {
    ScopedEnv home("HOME", "/home/u");
    for (const FolderCase& c : kFolders) {
        SCOPED_TRACE(c.variable);
        {
            ScopedEnv set(c.variable, "/xdg/place");
            EXPECT_EQ(c.folder().value(), "/xdg/place");
        }
        // Unset, empty and relative values are ignored.
        for (std::optional<std::string> ignored : {std::optional<std::string>{}, std::optional<std::string>{""},
                                                   std::optional<std::string>{"relative/dir"}}) {
            ScopedEnv set(c.variable, ignored);
            EXPECT_EQ(c.folder().value(), c.under_home);
        }
    }
}

TEST(Folders, NoUsableHomeIsAnError) {
    // XDG_DATA_HOME is unset in both rounds, so data_home has only HOME to fall back on: first
    // absent, then relative.
    for (std::optional<std::string> home : {std::optional<std::string>{}, std::optional<std::string>{"rel"}}) {
        ScopedEnv h("HOME", home);
        ScopedEnv d("XDG_DATA_HOME", std::nullopt);
        const auto folder = data_home();
        ASSERT_FALSE(folder.ok());
        EXPECT_EQ(folder.error().kind, IoErrorKind::NotFound);
    }
}

TEST(Folders, ApplicationFolderIsNamedByTheApplicationId) {
    EXPECT_EQ(application_folder("/d"), "/d/com.ostrelsoftware.veltrane");
    // A closing slash on the parent must not be doubled.
    EXPECT_EQ(application_folder("/d/"), "/d/com.ostrelsoftware.veltrane");
}

TEST(Folders, EnsureDirectoryCreatesParentsAndRefusesFiles) {
    char pattern[] = "/tmp/veltrane-folders-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const std::string nested = (root / "a" / "b" / "c").string();
    ASSERT_TRUE(ensure_directory(nested).ok());
    EXPECT_TRUE(fs::is_directory(nested));
    struct stat info {};
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    // 0077 masks the rights of group and others; a folder of mode 0755 would leave 0055 here and
    // fail.
    EXPECT_EQ(info.st_mode & 0077, 0u) << "new folders are private to the user";
    EXPECT_TRUE(ensure_directory(nested).ok()) << "an existing folder is fine";

    const std::string file = (root / "file").string();
    std::ofstream(file) << "x";
    EXPECT_FALSE(ensure_directory(file).ok());
    // Here the file stands in the middle of the path, where a parent folder would be needed.
    EXPECT_FALSE(ensure_directory((root / "file" / "below").string()).ok());
    EXPECT_FALSE(ensure_directory("").ok());
    fs::remove_all(root);
}

}  // namespace
}  // namespace veltrane
