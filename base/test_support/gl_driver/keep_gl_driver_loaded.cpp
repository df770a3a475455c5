// Linked into every program of the address sanitizer build only (cmake/VeltraneTargets.cmake).
//
// Mesa's OpenGL driver (swrast_dri.so: llvmpipe under Xvfb) is unloaded whenever the last display connection
// that used it closes, as between the display tests of one program or when a program closes its display, and it
// leaves memory of its own behind each time. Once the driver is unloaded the leak checker can no longer name the
// library the memory came from, so no suppression can cover it. The programs keep the driver loaded instead: its
// memory stays reachable from its own data, and everything else is unloaded as usual.
#include <dlfcn.h>
#include <link.h>

#include <string_view>

extern "C" int dlclose(void* handle) {
    using Close = int (*)(void*);
    static const auto next_close = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr &&
        std::string_view(map->l_name).ends_with("_dri.so")) {
        return 0;
    }
    return next_close(handle);
}
