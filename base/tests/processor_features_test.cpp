#include "base/processor_features.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace veltrane {
namespace {

// The kernel's own list of the first processor's flags, which it clears when the registers are not saved.
std::set<std::string> kernel_cpu_flags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0) continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        std::set<std::string> flags;
        for (std::string word; words >> word;) flags.insert(word);
        return flags;
    }
    return {};
}

TEST(ProcessorFeatures, AgreeWithTheKernelsFlags) {
    const std::set<std::string> flags = kernel_cpu_flags();
    if (flags.empty()) GTEST_SKIP() << "no /proc/cpuinfo flags here";
    const ProcessorFeatures& f = processor_features();
    const struct {
        const char* flag;
        bool detected;
    } cases[] = {{"sse4_1", f.sse41}, {"avx", f.avx}, {"avx2", f.avx2}, {"avx512f", f.avx512f}, {"sha_ni", f.sha}};
    for (const auto& c : cases) EXPECT_EQ(flags.contains(c.flag), c.detected) << c.flag;
    EXPECT_EQ(&processor_features(), &f);  // asked once
}

}  // namespace
}  // namespace veltrane
