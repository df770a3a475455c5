#include "base/processor_features.h"

#include <cpuid.h>

namespace veltrane {
namespace {

// CPUID leaf 7, EBX bit 29: asked directly, since not every compiler's feature query knows the SHA extensions.
bool has_sha_extensions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & (1u << 29)) != 0;
}

}  // namespace

const ProcessorFeatures& processor_features() {
    static const ProcessorFeatures features = [] {
        __builtin_cpu_init();  // may run before the runtime's own constructors have filled in the answers
        ProcessorFeatures f;
        f.sse41 = __builtin_cpu_supports("sse4.1") != 0;
        f.avx = __builtin_cpu_supports("avx") != 0;
        f.avx2 = __builtin_cpu_supports("avx2") != 0;
        f.avx512f = __builtin_cpu_supports("avx512f") != 0;
        f.sha = has_sha_extensions();
        return f;
    }();
    return features;
}

}  // namespace veltrane
