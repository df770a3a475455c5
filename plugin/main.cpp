// The three entry points of the plug-in library, the only symbols it exports. This file is built into the
// Veltrane.vst3 bundle only, not into veltrane_plugin, so test programs that link the library define none
// of them.

#include <new>

#include "platform/process/child_process.h"
#include "plugin/call_guard.h"
#include "plugin/component/veltrane_plugin_factory.h"
#include "plugin/outside/module_shaping.h"
#include "plugin/view/frame_driver.h"
#include "raster/renderer/raster_thread_pool.h"

#define VELTRANE_EXPORT extern "C" __attribute__((visibility("default")))

// Linux hosts call this once after loading the library, with its handle. The editors' rasteriser draws on
// two threads: the host's own audio and UI threads need the other processors more than a frame does.
VELTRANE_EXPORT bool ModuleEntry(void*) noexcept {
    veltrane::raster::set_raster_thread_count(veltrane::plugin::kEditorRasterThreads);
    return true;
}

// Linux hosts call this once before unloading the library, after releasing every object of it. What the module
// keeps running between instances ends here, so none of it outlives the library in the host's process: the
// shaper program, the rasteriser's workers, and ended child programs (a link's opener) not yet collected. Each
// starts again on first use, should the host call ModuleEntry again.
VELTRANE_EXPORT bool ModuleExit() noexcept {
    veltrane::plugin::guard_call([] {
        veltrane::plugin::stop_module_shaper();
        veltrane::raster::shutdown_raster_thread_pool();
        veltrane::reap_detached_children();
    });
    return true;
}

// A new factory with one reference, which the caller owns; null when memory runs out.
VELTRANE_EXPORT veltrane::vst3::IPluginFactory* GetPluginFactory() noexcept {
    return new (std::nothrow) veltrane::plugin::PluginFactory();
}
