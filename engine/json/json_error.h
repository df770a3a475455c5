#pragma once
// A failed JSON read: what went wrong and where. Lines and columns count from 1; the column counts bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane {

struct JsonError {
    std::string message;
    uint64_t line = 1;
    uint64_t column = 1;

    // "{message} at line {line} column {column}", the form the user and the logs see.
    std::string text() const;

    friend bool operator==(const JsonError&, const JsonError&) = default;
};

// The error for the byte at `offset` of `input` (offset == input.size() names the end of the input).
JsonError json_error_at(std::string_view input, size_t offset, std::string message);

}  // namespace veltrane
