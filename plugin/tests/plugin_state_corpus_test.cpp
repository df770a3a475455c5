// Replays the state fuzz target's seed corpus, so the property it checks holds in every test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugin/fuzz/plugin_state_round_trip.h"

namespace veltrane::plugin {
namespace {

TEST(PluginStateFuzzCorpus, EverySeedRoundTrips) {
    const std::filesystem::path corpus = std::filesystem::path(VELTRANE_SOURCE_DIR) / "plugin/fuzz/corpus/plugin_state";
    int seeds = 0;
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        EXPECT_TRUE(fuzzing::plugin_state_round_trips(bytes.str())) << entry.path();
        if (parse_plugin_state(bytes.str())) ++programs;
        ++seeds;
    }
    EXPECT_GE(seeds, 4);
    EXPECT_GE(programs, 2) << "the golden state and the good record read";
}

}  // namespace
}  // namespace veltrane::plugin
