/*
 * Turns a bundle folder into a library path, opens it and resolves its three exports before
 * calling any of them. A PluginModule comes into being only once ModuleEntry has accepted, so its
 * destructor owes exactly one ModuleExit. Failures before that close the handle and come back as
 * text.
 */
#include "plugin/tests/host/plugin_test_host.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <utility>

namespace veltrane::plugin::test_host {
namespace {

std::string last_dl_error() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown dynamic loader error";
}

}  // namespace

std::string bundle_architecture_folder() {
    utsname names{};
    if (uname(&names) != 0) return "unknown-linux";
    return std::string(names.machine) + "-linux";
}

std::filesystem::path bundle_library_path(const std::filesystem::path& bundle) {
    std::filesystem::path folder = bundle;
    // For "/x/Foo.vst3/" the filename is empty and the parent is "/x/Foo.vst3"; without this step
    // the stem would be empty too.
    if (!folder.has_filename()) folder = folder.parent_path();  // a trailing slash
    return folder / "Contents" / bundle_architecture_folder() / (folder.stem().string() + ".so");
}

Result<std::unique_ptr<PluginModule>, std::string> PluginModule::load(const std::filesystem::path& bundle) {
    const std::filesystem::path library = bundle_library_path(bundle);
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return fail("cannot load " + library.string() + ": " + last_dl_error());

    auto entry = reinterpret_cast<EntryFunction>(dlsym(handle, "ModuleEntry"));
    auto exit = reinterpret_cast<ExitFunction>(dlsym(handle, "ModuleExit"));
    auto factory = reinterpret_cast<FactoryFunction>(dlsym(handle, "GetPluginFactory"));
    if (entry == nullptr || exit == nullptr || factory == nullptr) {
        dlclose(handle);
        return fail(library.string() + " lacks ModuleEntry, ModuleExit or GetPluginFactory");
    }
    if (!entry(handle)) {
        // A refused entry is unloaded without ModuleExit, which pairs with a successful
        // ModuleEntry.
        dlclose(handle);
        return fail(library.string() + ": ModuleEntry refused");
    }
    return std::unique_ptr<PluginModule>(new PluginModule(handle, exit, factory));
}

PluginModule::~PluginModule() {
    if (handle_ != nullptr) close();
}

bool PluginModule::close() {
    VELTRANE_CHECK(handle_ != nullptr);
    // exit_ points into the library, so it must run before dlclose. Clearing handle_ keeps the
    // destructor from closing again.
    const bool exited = exit_();
    dlclose(std::exchange(handle_, nullptr));
    return exited;
}

vst3::IPluginFactory* PluginModule::get_plugin_factory() const { return get_factory_(); }

}  // namespace veltrane::plugin::test_host
