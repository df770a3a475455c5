// Replays the bundle fuzz target's seed corpus, so every seed runs through it in the normal test run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bundle/fuzz/bundle_from_bytes.h"
#include "engine/bundle/tests/bundle_test_support.h"

namespace veltrane {
namespace {

TEST(BundleFuzzCorpus, EverySeedReadsSafelyFromMemory) {
    int seeds = 0;
    for (const char* folder : {"valid", "hostile"}) {
        for (const auto& entry : std::filesystem::directory_iterator(bundle_testing::fixture(folder))) {
            // Binary mode and a copy through rdbuf keep the seed's bytes as they are, NULs
            // included.
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            EXPECT_TRUE(fuzzing::bundle_reads_safely(bytes.str())) << entry.path();
            ++seeds;
        }
    }
    // An empty folder would let the loop pass without testing anything, so a minimum count is
    // required. Adding seeds needs no change here.
    EXPECT_GE(seeds, 45);
}

TEST(BundleFuzzCorpus, AMemoryFileOpensLikeTheFileItCopies) {
    std::ifstream file(bundle_testing::fixture("valid/python_two_assets.vtproject"), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // An anonymous file in memory; it has no directory entry, so the reader reaches it through
    // /proc/self/fd.
    const int fd = memfd_create("bundle", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string text = bytes.str();
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const auto opened =
        read_project_bundle(project_bundle_spec(), "/proc/self/fd/" + std::to_string(fd), bundle_testing::kReadJson);
    // The descriptor must stay open until the read has finished, because the /proc path exists
    // just as long as it does. What is checked afterwards is already in memory.
    close(fd);
    ASSERT_TRUE(opened.ok()) << opened.error().text();
    EXPECT_EQ(opened->manifest.assets.size(), 2u);
}

}  // namespace
}  // namespace veltrane
