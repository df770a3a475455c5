#pragma once
// UUIDs as the engine's documents and file names carry them: new random ones, the one form they are
// written in, and the four text forms they are read from.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace veltrane {

struct Uuid {
    std::array<uint8_t, 16> bytes{};
    friend bool operator==(const Uuid&, const Uuid&) = default;
};

// A new random (version 4) UUID.
Uuid new_random_uuid();

// 36 characters, lower-case hexadecimal digits grouped 8-4-4-4-12.
std::string uuid_text(const Uuid& uuid);

// The hyphenated form, 32 plain hexadecimal digits, the hyphenated form in braces, or the hyphenated
// form after "urn:uuid:"; digits in either case. The error names what is wrong with the text.
Result<Uuid, std::string> parse_uuid(std::string_view text);

}  // namespace veltrane
