/*
 * Works out per-user folder paths from the environment and creates folders on request. The path
 * functions only build strings, so a returned folder may not exist until ensure_directory has been
 * called on it.
 */
#include "platform/files/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace veltrane {
namespace {

constexpr const char* kApplicationId = "com.ostrelsoftware.veltrane";

bool is_usable(const char* value) { return value != nullptr && value[0] == '/'; }

Result<std::string, IoError> xdg_folder(const char* variable, const char* under_home) {
    // An unusable value is not an error here; it falls through to HOME.
    if (const char* value = std::getenv(variable); is_usable(value)) return std::string(value);
    const char* home = std::getenv("HOME");
    if (!is_usable(home))
        return fail(IoError{IoErrorKind::NotFound, 0,
                            std::string("Neither ") + variable + " nor HOME names an absolute folder"});
    // With HOME as "/home/u" and ".cache" this gives "/home/u/.cache"; with HOME as "/" it gives
    // "/.cache", without a doubled slash.
    std::string folder = home;
    if (folder.back() != '/') folder += '/';
    return folder + under_home;
}

}  // namespace

Result<std::string, IoError> data_home() { return xdg_folder("XDG_DATA_HOME", ".local/share"); }
Result<std::string, IoError> cache_home() { return xdg_folder("XDG_CACHE_HOME", ".cache"); }
Result<std::string, IoError> config_home() { return xdg_folder("XDG_CONFIG_HOME", ".config"); }

std::string application_folder(const std::string& base) {
    std::string folder = base;
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + kApplicationId;
}

Result<void, IoError> ensure_directory(const std::string& path) {
    if (path.empty()) return fail(IoError{IoErrorKind::InvalidInput, EINVAL, "An empty folder path"});
    // Each prefix ending before a '/' (and the whole path) is created in turn.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        // For "/a/b" the prefixes are "/a" and then "/a/b"; the search starts at index 1, which
        // skips the root's own slash. The last round has end at npos, which takes the whole path.
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return fail(io_error_from_errno(errno, "create folder", prefix));
        if (end == std::string::npos) break;
    }
    // EEXIST was accepted above whatever holds the name, even a plain file, so the final path is
    // checked here. stat follows links, so a link to a folder passes.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(io_error_from_errno(errno, "inspect", path));
    if (!S_ISDIR(info.st_mode)) return fail(io_error_from_errno(ENOTDIR, "create folder", path));
    return {};
}

}  // namespace veltrane
