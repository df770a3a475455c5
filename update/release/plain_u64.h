#pragma once
// The unsigned 64-bit integers of the update checker's files and replies, read exactly as written.

#include <cstdint>

#include "engine/json/json_cursor.h"

namespace veltrane::update {

// A JSON integer from 0 to 2^64 - 1 without sign (not even on a zero), fraction or exponent.
bool read_plain_u64(JsonCursor& in, std::uint64_t& out);

}  // namespace veltrane::update
