/*
 * Turns a runtime sample format into its short name or its size in bytes, the size by dispatching
 * to a value of the matching C++ type and measuring that.
 */
#include "platform/audio/sample_format.h"

namespace veltrane {

std::string_view sample_format_name(SampleFormat format) {
    switch (format) {
        case SampleFormat::I8: return "i8";
        case SampleFormat::I16: return "i16";
        case SampleFormat::I32: return "i32";
        case SampleFormat::I64: return "i64";
        case SampleFormat::U8: return "u8";
        case SampleFormat::U16: return "u16";
        case SampleFormat::U32: return "u32";
        case SampleFormat::U64: return "u64";
        case SampleFormat::F32: return "f32";
        // F64 shares the return after the switch, which also gives a value outside the enumeration
        // a result.
        case SampleFormat::F64: break;
    }
    return "f64";
}

size_t sample_bytes(SampleFormat format) {
    return visit_sample_format(format, [](auto sample) { return sizeof sample; });
}

}  // namespace veltrane
