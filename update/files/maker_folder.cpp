/*
 * Joins a base folder, the maker's folder and a product name, once the name has passed a check.
 */
#include "update/files/maker_folder.h"

#include <algorithm>

#include "base/check.h"

namespace veltrane::update {
namespace {

bool is_plain_name(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", which would otherwise lead out of the maker's
    // folder.
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

}  // namespace

std::filesystem::path product_folder(const std::string& base, std::string_view product) {
    VELTRANE_CHECK(is_plain_name(product));
    return std::filesystem::path(base) / "ostrel-software" / product;
}

}  // namespace veltrane::update
