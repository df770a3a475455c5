// Which links the editor opens, and how an accepted one reaches the browser.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/vendor_site.h"
#include "plugin/editor/link_opener.h"

namespace veltrane::plugin {
namespace {

// Adds no separator, so the text follows the constant directly.
std::string site(std::string_view rest) { return std::string(kVendorSiteUrl) + std::string(rest); }

// Takes the place of the browser start and always reports success, so an error in these tests
// comes from the link check. The returned launcher holds a pointer to this object, which must
// outlive it.
struct RecordingLauncher {
    std::vector<std::string> started;
    LinkLauncher launcher() {
        return [this](const std::string& link) -> Result<void, LinkError> {
            started.push_back(link);
            return {};
        };
    }
};

TEST(LinkOpener, AcceptsPlainLinksIntoTheSite) {
    struct Case {
        std::string text;
        std::string opened;
    };
    // Outer blanks are trimmed, the no-break space included, but the rest is passed on unchanged:
    // %2e in the query is not decoded. Dots are fine inside a longer segment such as "c..d" or
    // ".e".
    const std::vector<Case> cases = {
        {site(""), site("")},
        {site("manual/limiter?section=%2e&x=1#top"), site("manual/limiter?section=%2e&x=1#top")},
        {" \t" + site("support") + "\u00a0\n", site("support")},
        {site("a.b/c..d/.e"), site("a.b/c..d/.e")},
    };
    for (const Case& c : cases) {
        RecordingLauncher recording;
        EXPECT_TRUE(open_web_link(c.text, recording.launcher())) << c.text;
        EXPECT_EQ(recording.started, std::vector{c.opened}) << c.text;
    }
}

TEST(LinkOpener, RefusesEverythingElseAndStartsNothing) {
    const std::string host(kVendorSiteHost);
    // Blanks that are trimmed at the ends are refused in the middle. Escaped dots, slashes,
    // backslashes and zeros are refused in either letter case where listed, and the host must
    // match exactly and be followed by a slash. Literals such as "a\x7f" "b" are split because a
    // hex escape would otherwise take the b as another digit.
    const std::vector<std::string> refused = {
        "",
        "   ",
        site("a/%2E%2E/b"),
        site("a/%2e/b"),
        site("a%2Fb"),
        site("a%2fb"),
        site("a%5Cb"),
        site("a%00b"),
        site("docs/../secret"),
        site("./docs"),
        site("docs/."),
        site("/x"),
        "https://example.com/",
        "https://" + host + ".evil.example/",
        "https://" + host + "evil.example/",
        "https://" + host,
        "http://" + host + "/",
        "HTTPS://" + host + "/",
        "https://" + std::string("OSTRELSOFTWARE.COM") + "/",
        "https://user@" + host + "/",
        site("a@b"),
        site("a\\b"),
        site("a b"),
        site("a\tb"),
        site("a\u00a0b"),
        site("a\u2028b"),
        site("a\u0085b"),
        site("a\u009bb"),
        site("a\x7f" "b"),
        site("a\xff" "b"),
        site("caf\xc3"),
        "javascript:alert(1)",
    };
    for (const std::string& text : refused) {
        RecordingLauncher recording;
        const Result<void, LinkError> result = open_web_link(text, recording.launcher());
        ASSERT_FALSE(result) << text;
        // The kind tells a link that was turned down from one whose program could not be started.
        EXPECT_EQ(result.error().kind, LinkError::Kind::refused) << text;
        EXPECT_TRUE(recording.started.empty()) << text;
    }
}

// The path ends at the first ? or #. In "a/b?q=../%2e#%2F" only "a/b" is judged, while "a/..?q=1"
// leaves "a/..", whose last segment is a parent step.
TEST(LinkOpener, UnsafePathLooksOnlyAtThePath) {
    EXPECT_FALSE(has_unsafe_path(""));
    EXPECT_FALSE(has_unsafe_path("a/b?q=../%2e#%2F"));
    EXPECT_TRUE(has_unsafe_path("a/..?q=1"));
    EXPECT_TRUE(has_unsafe_path("a/%2E#x"));
    EXPECT_TRUE(has_unsafe_path(".."));
}

// A stand-in xdg-open, found through an absolute PATH entry, writes out the arguments it was started with.
class BrowserLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs running side by side out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("veltrane-link-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        const char* path = std::getenv("PATH");
        saved_path_ = path ? path : "";
    }
    void TearDown() override {
        ::setenv("PATH", saved_path_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }
    void install_recorder() {
        const std::filesystem::path script = folder_ / "xdg-open";
        // The script writes the argument count and then each argument on its own line. It writes
        // to args.tmp and renames that to args, so a reader waiting for args never sees half a
        // record. mv is named by its full path because the test's PATH does not lead to it.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (folder_ / "args.tmp").string()
                              << "\"\n/bin/mv \"" << (folder_ / "args.tmp").string() << "\" \"" << (folder_ / "args").string()
                              << "\"\n";
        ::chmod(script.c_str(), 0755);
    }
    std::string recorded_arguments() {
        const std::filesystem::path args = folder_ / "args";
        // The script runs in another process and may finish after the call that started it, so
        // this waits up to 500 times 10 ms, five seconds. If the file never appears the result is
        // an empty string, and the caller's comparison fails.
        for (int i = 0; i < 500 && !std::filesystem::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ostringstream text;
        text << std::ifstream(args).rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
    std::string saved_path_;
};

TEST_F(BrowserLaunchTest, StartsXdgOpenWithTheLinkAsItsOnlyArgument) {
    install_recorder();
    ::setenv("PATH", ("relative:" + folder_.string()).c_str(), 1);
    // A shell would expand the $( ) and split at the semicolon. Getting the same characters back,
    // with a count of 1, shows that the link went through as a single plain argument.
    const std::string link = site("manual?q=$(touch%20x);echo") + "'\"";
    ASSERT_TRUE(open_web_link("  " + link + " "));
    EXPECT_EQ(recorded_arguments(), "1\n" + link + "\n");
}

TEST_F(BrowserLaunchTest, OnlyAbsolutePathEntriesAreSearched) {
    install_recorder();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ::setenv("PATH", ":.", 1);  // both name the current folder, which holds an xdg-open
    const Result<void, LinkError> result = open_web_link(site(""));
    // Goes back before the first assertion, since a failed ASSERT leaves the test at once and the
    // process would stay in a folder that TearDown deletes.
    std::filesystem::current_path(previous);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, LinkError::Kind::start_failed);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "args"));
}

}  // namespace
}  // namespace veltrane::plugin
