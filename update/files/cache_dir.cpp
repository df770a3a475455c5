/*
 * Builds the path of a product's update folder inside the user's cache folder, replacing any
 * lookup error with one fixed text.
 */
#include "update/files/cache_dir.h"

#include <filesystem>

#include "platform/files/folders.h"
#include "update/files/maker_folder.h"

namespace veltrane::update {

Result<std::string, std::string> update_cache_dir(std::string_view product) {
    Result<std::string, IoError> cache = cache_home();
    if (!cache) return fail(std::string(kNoCacheDirText));
    return (product_folder(*cache, product) / "updates").string();
}

}  // namespace veltrane::update
