/*
 * Turns a byte offset into a line and column by scanning the text before it, and formats the
 * result.
 */
#include "engine/json/json_error.h"

#include <algorithm>

namespace veltrane {

std::string JsonError::text() const {
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

JsonError json_error_at(std::string_view input, size_t offset, std::string message) {
    const std::string_view before = input.substr(0, std::min(offset, input.size()));
    const size_t last_break = before.rfind('\n');
    const uint64_t line = 1 + static_cast<uint64_t>(std::count(before.begin(), before.end(), '\n'));
    const uint64_t column = last_break == std::string_view::npos ? offset + 1 : offset - last_break;
    return JsonError{std::move(message), line, column};
}

}  // namespace veltrane
