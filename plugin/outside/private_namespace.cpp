#include "plugin/outside/private_namespace.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "base/check.h"
#include "plugin/outside/link_namespaces.h"

namespace veltrane::plugin {
namespace {

struct PrivateNamespace {
    std::mutex lock;
    Lmid_t id = LM_ID_NEWLM;  // until the first library found or made the namespace
    std::map<std::string, void*, std::less<>> libraries;
};

// The libraries are never closed: forwarders keep their addresses, and a C library loaded into a namespace
// cannot be unloaded cleanly. A module unloaded and loaded again finds the namespace it made before.
PrivateNamespace& private_namespace() {
    static PrivateNamespace instance;
    return instance;
}

void* open_library(PrivateNamespace& space, const char* library) {
    if (const auto found = space.libraries.find(library); found != space.libraries.end()) return found->second;
    if (space.id == LM_ID_NEWLM) space.id = namespace_made_for(library).value_or(LM_ID_NEWLM);
    void* handle = dlmopen(space.id, library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        check_failed((std::string("cannot open ") + library + ": " + (reason ? reason : "unknown error")).c_str(),
                     __FILE__, __LINE__);
    }
    if (space.id == LM_ID_NEWLM) VELTRANE_CHECK(dlinfo(handle, RTLD_DI_LMID, &space.id) == 0);
    space.libraries.emplace(library, handle);
    return handle;
}

}  // namespace

void* private_library_symbol(const char* library, const char* symbol) {
    PrivateNamespace& space = private_namespace();
    const std::lock_guard<std::mutex> hold(space.lock);
    void* handle = open_library(space, library);
    void* address = dlsym(handle, symbol);
    if (address == nullptr) {
        check_failed((std::string(library) + " has no " + symbol).c_str(), __FILE__, __LINE__);
    }
    return address;
}

}  // namespace veltrane::plugin
