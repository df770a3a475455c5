#pragma once
// A small VST3 host for tests and benchmarks: it is given a bundle folder, finds the library inside as Linux
// hosts do, loads it and hands out the factory. Interface pointers it returns are held by Ref, which releases
// its reference at the end of its scope.

#include <filesystem>
#include <memory>
#include <string>

#include "base/result.h"
#include "plugin/com_ref.h"
#include "plugin/vst3/plugin_factory.h"

namespace veltrane::plugin::test_host {

// One reference to an interface of a plug-in object; query_interface asks an object for another interface.
template <typename Interface>
using Ref = ComRef<Interface>;
using plugin::query_interface;

// "<machine>-linux", the machine name as uname reports it.
std::string bundle_architecture_folder();

// Where a host looks for the library of `bundle`: Contents/<machine>-linux/<bundle name without .vst3>.so.
std::filesystem::path bundle_library_path(const std::filesystem::path& bundle);

// A loaded plug-in library: opened with dlopen(RTLD_NOW | RTLD_LOCAL) and ModuleEntry called with its handle;
// closing or destroying it calls ModuleExit and dlclose.
class PluginModule {
public:
    // Loads the library of `bundle`; the error names what failed (a missing file, export or a refused entry).
    static Result<std::unique_ptr<PluginModule>, std::string> load(const std::filesystem::path& bundle);

    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;
    ~PluginModule();

    // Calls GetPluginFactory; the caller owns the reference it returns.
    vst3::IPluginFactory* get_plugin_factory() const;
    Ref<vst3::IPluginFactory> factory() const { return Ref<vst3::IPluginFactory>(get_plugin_factory()); }

    // Calls ModuleExit, then dlclose, and returns what ModuleExit answered. The destructor does this when it
    // has not been done. Nothing of the module may be used afterwards.
    bool close();

private:
    using EntryFunction = bool (*)(void*);
    using ExitFunction = bool (*)();
    using FactoryFunction = vst3::IPluginFactory* (*)();

    PluginModule(void* handle, ExitFunction exit, FactoryFunction factory)
        : handle_(handle), exit_(exit), get_factory_(factory) {}

    void* handle_;
    ExitFunction exit_;
    FactoryFunction get_factory_;
};

}  // namespace veltrane::plugin::test_host
