#pragma once
// The update checker's files live per product in the maker's folder inside a per-user base folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace veltrane::update {

// `base`/ostrel-software/`product`. The product id must be a plain folder name: letters, digits, "-", "_" and
// inner dots (an internal check).
std::filesystem::path product_folder(const std::string& base, std::string_view product);

}  // namespace veltrane::update
