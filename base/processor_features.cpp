#include "base/processor_features.h"

namespace veltrane {

const ProcessorFeatures& processor_features() {
    static const ProcessorFeatures features = [] {
        __builtin_cpu_init();  // may run before the runtime's own constructors have filled in the answers
        ProcessorFeatures f;
        f.sse41 = __builtin_cpu_supports("sse4.1") != 0;
        f.avx = __builtin_cpu_supports("avx") != 0;
        f.avx2 = __builtin_cpu_supports("avx2") != 0;
        f.avx512f = __builtin_cpu_supports("avx512f") != 0;
        return f;
    }();
    return features;
}

}  // namespace veltrane
