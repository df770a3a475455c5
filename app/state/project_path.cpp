/*
 * Judges a path by its text alone, without touching the file system.
 */
#include "app/state/project_path.h"

#include "base/unicode_text.h"

namespace veltrane {

std::optional<std::string_view> path_extension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // A leading full stop does not start an extension. The name ".." needs its own test because
    // its last full stop is at index 1, not 0.
    if (dot == std::string_view::npos || dot == 0 || name == "..") return std::nullopt;
    return name.substr(dot + 1);
}

bool path_has_extension(std::string_view path, std::string_view lower_extension) {
    const std::optional<std::string_view> extension = path_extension(path);
    // Only the path's side is lowered, so an argument with capitals would never match.
    return extension && to_ascii_lower_case(*extension) == lower_extension;
}

bool is_project_path(std::string_view path) { return path_has_extension(path, "vtproject"); }

void retain_project_paths(std::vector<std::string>& paths) {
    std::erase_if(paths, [](const std::string& path) { return path.empty() || !is_project_path(path); });
}

}  // namespace veltrane
