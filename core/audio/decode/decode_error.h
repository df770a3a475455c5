#pragma once
// Every way decoding an audio file can fail, and the limits that bound how much work and memory a file
// may cost.

#include <cstdint>
#include <string>

#include "platform/files/io_error.h"

namespace veltrane {

using u128 = unsigned __int128;

struct DecodeLimits {
    uint64_t max_encoded_bytes = 0;
    uint64_t max_channels = 0;
    uint64_t max_duration_seconds = 0;
    uint64_t max_frames = 0;
    uint64_t max_samples = 0;
    uint32_t min_sample_rate = 0;
    uint32_t max_sample_rate = 0;
};

enum class DecodeErrorKind : uint8_t {
    Io,                // opening, metadata, reading or seeking failed
    Malformed,         // broken or unsupported input
    Invalid,           // bad limits, not a regular file, out-of-range rate, no channels, arithmetic overflow
    LimitExceeded,     // a limit of DecodeLimits: `text` is the label, with the actual value and the limit
    AllocationFailed,  // the sample array could not grow: `text` is the label, `actual` the byte count
};

struct DecodeError {
    DecodeErrorKind kind = DecodeErrorKind::Invalid;
    std::string text;  // the message, or the label of a limit or allocation
    u128 actual = 0;
    u128 limit = 0;
    IoError io;  // Io only

    static DecodeError from_io(IoError error);
    static DecodeError malformed(std::string text);
    static DecodeError invalid(std::string text);
    static DecodeError limit_exceeded(std::string label, u128 actual, u128 limit);
    static DecodeError allocation_failed(std::string label, u128 bytes);
};

// One line for technical details, e.g. "decoded channel count: 6 exceeds the limit of 2".
std::string describe(const DecodeError& error);

// Decimal text of a 128-bit number.
std::string format_u128(u128 value);

}  // namespace veltrane
