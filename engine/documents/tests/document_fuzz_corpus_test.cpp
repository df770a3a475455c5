// Replays the document fuzz target's seed corpus, so the property it checks holds in every test run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/documents/fuzz/document_round_trips.h"

namespace veltrane {
namespace {

TEST(DocumentFuzzCorpus, EverySeedReadsAndRoundTrips) {
    const std::filesystem::path root = std::filesystem::path(VELTRANE_SOURCE_DIR) / "engine/documents";
    int seeds = 0;
    for (const char* folder : {"tests/golden", "fuzz/corpus"}) {
        for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            EXPECT_TRUE(fuzzing::documents_round_trip(text.str())) << entry.path();
            ++seeds;
        }
    }
    EXPECT_GE(seeds, 16);
}

}  // namespace
}  // namespace veltrane
