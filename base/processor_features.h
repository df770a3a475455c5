#pragma once
// What the processor offers beyond the x86-64 baseline (SSE2), asked once. A wide-register answer includes
// the operating system's saving of those registers, so true means the instructions can run here.

namespace veltrane {

struct ProcessorFeatures {
    bool sse41 = false;
    bool avx = false;
    bool avx2 = false;
    bool avx512f = false;
    bool sha = false;  // the SHA-1 and SHA-256 instructions (their registers are SSE's, saved everywhere)
};

// Safe from any thread and from other libraries' load-time initialisers; call it once before real-time
// work so that no first-use guard is met there.
const ProcessorFeatures& processor_features();

}  // namespace veltrane
