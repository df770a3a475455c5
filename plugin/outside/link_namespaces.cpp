#include "plugin/outside/link_namespaces.h"

#include <link.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::plugin {
namespace {

// Where each loaded copy of a file named like `library` ("libzip.so.4.0.0" for "libzip.so.4") begins, in
// whichever namespace. The loader answers only for its caller's namespace (dl_iterate_phdr), and asking
// dlmopen about a namespace it has not made leaves its lock taken for good, so the process's mappings say.
std::vector<std::uintptr_t> loaded_copy_starts(std::string_view library) {
    std::vector<std::uintptr_t> starts;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // "start-end permissions offset device inode path"
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        if (offset.find_first_not_of('0') != std::string::npos) continue;  // not a file's first page
        if (!std::filesystem::path(path).filename().string().starts_with(library)) continue;
        starts.push_back(std::stoull(range, nullptr, 16));  // reads up to the '-'
    }
    return starts;
}

}  // namespace

std::optional<Lmid_t> namespace_made_for(const char* library) {
    for (const std::uintptr_t start : loaded_copy_starts(library)) {
        Dl_info symbol{};
        link_map* map = nullptr;
        if (dladdr1(reinterpret_cast<void*>(start), &symbol, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
            map == nullptr) {
            continue;
        }
        // The first object on its namespace's list, opened by the soname (its path ends in that name).
        if (map->l_prev != nullptr || std::filesystem::path(map->l_name).filename() != library) continue;
        // glibc's handle of a loaded object is its link map.
        Lmid_t id = LM_ID_BASE;
        if (dlinfo(map, RTLD_DI_LMID, &id) != 0) {
            dlerror();
            continue;
        }
        if (id != LM_ID_BASE) return id;
    }
    return std::nullopt;
}

}  // namespace veltrane::plugin
