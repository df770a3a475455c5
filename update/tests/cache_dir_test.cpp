/*
 * Runs update_cache_dir under several settings of two environment variables and compares the
 * folder or the error text.
 */
#include "update/files/cache_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "update/tests/environment.h"

namespace veltrane::update {
namespace {

namespace env = testing_environment;

struct CacheCase {
    std::optional<std::string> xdg_cache_home, home;
    std::string expected;  // the folder, or the error text
    bool ok;
};

TEST(UpdateCacheDir, FollowsTheCacheFolderOfTheUser) {
    // The environment belongs to the whole process, so the values found are put back after the
    // loop.
    const std::optional<std::string> saved_cache = env::get("XDG_CACHE_HOME"), saved_home = env::get("HOME");
    // A relative XDG_CACHE_HOME falls back to HOME, and the slash ending "/home/me/" is not
    // doubled. With no absolute path in either variable, the error text is expected.
    const CacheCase cases[] = {
        {"/var/cache/me", "/home/me", "/var/cache/me/ostrel-software/veltrane/updates", true},
        {std::nullopt, "/home/me", "/home/me/.cache/ostrel-software/veltrane/updates", true},
        {"relative", "/home/me/", "/home/me/.cache/ostrel-software/veltrane/updates", true},
        {"", std::nullopt, "No user cache directory", false},
        {std::nullopt, "relative", "No user cache directory", false},
    };
    for (const CacheCase& c : cases) {
        env::set("XDG_CACHE_HOME", c.xdg_cache_home);
        env::set("HOME", c.home);
        const Result<std::string, std::string> folder = update_cache_dir("veltrane");
        ASSERT_EQ(folder.ok(), c.ok) << c.expected;
        EXPECT_EQ(c.ok ? folder.value() : folder.error(), c.expected);
    }
    env::set("XDG_CACHE_HOME", saved_cache);
    env::set("HOME", saved_home);
}

}  // namespace
}  // namespace veltrane::update
