// Loads the VST3 bundle given as the first argument as a host does and runs one short session through its
// C interfaces alone: the factory, a processor with a second of stereo audio in 512-frame blocks, and an edit
// controller that lists and formats every parameter; then everything is released and the module unloaded.
// Exits 0 when every call answered as it must. Linked with nothing but the C runtime and the loader, so that a
// checker such as valgrind sees the module's code alone (the `veltrane_vst3_under_valgrind` test).
//
//   veltrane_module_session build/bin/Veltrane.vst3
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <sys/utsname.h>
#include <vector>

#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/vst3/plugin_factory.h"

using namespace veltrane::vst3;

namespace {

// Always returns false, so a step inside a session can report itself and leave in one statement;
// main calls it for the message alone.
bool failed(const char* step) {
    std::fprintf(stderr, "veltrane_module_session: %s failed\n", step);
    return false;
}

// Returns null when the factory refuses the class or the interface; otherwise the caller holds one
// reference and must release it. The factory hands back an untyped pointer, so Interface has to be
// the very type that iid names, or the cast yields a pointer with the wrong function table.
template <typename Interface>
Interface* create(IPluginFactory& factory, const TUID cid, const Uid& iid) {
    void* object = nullptr;
    if (factory.createInstance(cid, iid.tuid(), &object) != kResultOk) return nullptr;
    return static_cast<Interface*>(object);
}

// Calls follow the order VST3 prescribes: initialize, bus arrangement and processing setup while
// inactive, then setActive and setProcessing, with the shutdown running in reverse.
bool run_processor(IPluginFactory& factory, const TUID cid) {
    IComponent* component = create<IComponent>(factory, cid, kIComponentIid);
    if (component == nullptr) return failed("creating the component");
    // queryInterface adds a reference of its own, so component and processor are each released at
    // the end.
    void* found = nullptr;
    if (component->queryInterface(kIAudioProcessorIid.tuid(), &found) != kResultOk) return failed("IAudioProcessor");
    auto* processor = static_cast<IAudioProcessor*>(found);
    constexpr int32 kBlock = 512;
    constexpr double kRate = 48'000.0;
    // The block size given here is the largest the processor has to expect; each process call
    // below uses exactly that many frames.
    ProcessSetup setup{kRealtime, kSample32, kBlock, kRate};
    SpeakerArrangement stereo = kStereo;
    if (component->initialize(nullptr) != kResultOk) return failed("initialize");
    if (processor->setBusArrangements(&stereo, 1, &stereo, 1) != kResultOk) return failed("setBusArrangements");
    if (processor->setupProcessing(setup) != kResultOk) return failed("setupProcessing");
    if (component->setActive(1) != kResultOk) return failed("setActive");
    processor->setProcessing(1);

    std::vector<float> left(kBlock), right(kBlock), out_left(kBlock), out_right(kBlock);
    // The buses point at these arrays, which point into the vectors. The vectors are never
    // resized, so one setup serves every block.
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {out_left.data(), out_right.data()};
    AudioBusBuffers input_bus{2, 0, {}};
    input_bus.channelBuffers32 = inputs;
    AudioBusBuffers output_bus{2, 0, {}};
    output_bus.channelBuffers32 = outputs;
    // Counts on across blocks, so the sines continue without a jump at block borders.
    int64_t frame = 0;
    // Integer division gives 48000 / 512 = 93 whole blocks, which is 47616 frames or 0.992 s.
    for (int block = 0; block < static_cast<int>(kRate) / kBlock; ++block) {
        for (int32 i = 0; i < kBlock; ++i, ++frame) {
            left[static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * frame / kRate));
            right[static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 660.0 * frame / kRate));
        }
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = kBlock;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input_bus;
        data.outputs = &output_bus;
        if (processor->process(data) != kResultOk) return failed("process");
        for (const float sample : out_left) {
            if (!std::isfinite(sample)) return failed("finite output");
        }
    }
    processor->setProcessing(0);
    if (component->setActive(0) != kResultOk) return failed("deactivating");
    if (component->terminate() != kResultOk) return failed("terminate");
    processor->release();
    component->release();
    return true;
}

// Takes each parameter on a round trip: the normalized value 0.5 becomes text, the text is parsed
// back, and the parsed value is set.
bool run_controller(IPluginFactory& factory, const TUID cid) {
    IEditController* controller = create<IEditController>(factory, cid, kIEditControllerIid);
    if (controller == nullptr) return failed("creating the edit controller");
    if (controller->initialize(nullptr) != kResultOk) return failed("initializing the controller");
    const int32 count = controller->getParameterCount();
    // Without this check an empty list would skip the loop and count as a pass.
    if (count <= 0) return failed("getParameterCount");
    for (int32 index = 0; index < count; ++index) {
        ParameterInfo info{};
        if (controller->getParameterInfo(index, &info) != kResultOk) return failed("getParameterInfo");
        String128 text{};
        if (controller->getParamStringByValue(info.id, 0.5, text) != kResultOk) return failed("getParamStringByValue");
        // Starts outside 0 to 1, so a call that reports success without writing a value fails the
        // range check. The result is not compared with 0.5, because the text may be rounded.
        ParamValue value = -1.0;
        if (controller->getParamValueByString(info.id, text, &value) != kResultOk || value < 0.0 || value > 1.0) {
            return failed("getParamValueByString");
        }
        if (controller->setParamNormalized(info.id, value) != kResultOk) return failed("setParamNormalized");
    }
    if (controller->terminate() != kResultOk) return failed("terminating the controller");
    controller->release();
    return true;
}

}  // namespace

// Returns 2 for wrong usage, 1 when loading or a step fails, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: veltrane_module_session BUNDLE.vst3\n", stderr);
        return 2;
    }
    utsname machine{};
    uname(&machine);
    // BUNDLE/Contents/<machine>-linux/<bundle name without .vst3>.so
    const std::string bundle = argv[1];
    // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so a bare bundle name is
    // kept whole.
    std::string stem = bundle.substr(bundle.find_last_of('/') + 1);
    stem = stem.substr(0, stem.rfind(".vst3"));
    // On an x86_64 machine, build/bin/Veltrane.vst3 gives
    // build/bin/Veltrane.vst3/Contents/x86_64-linux/Veltrane.so.
    const std::string library = bundle + "/Contents/" + machine.machine + "-linux/" + stem + ".so";
    // RTLD_NOW resolves every function at load time, so a missing one is reported here and not in
    // the middle of the session.
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "veltrane_module_session: %s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(module, "ModuleEntry"));
    // This local hides the C library's exit inside main: exit() further down calls ModuleExit.
    auto exit = reinterpret_cast<bool (*)()>(dlsym(module, "ModuleExit"));
    auto get_factory = reinterpret_cast<IPluginFactory* (*)()>(dlsym(module, "GetPluginFactory"));
    // The entry call stands last in the chain, so it runs only once all three symbols are found.
    if (!entry || !exit || !get_factory || !entry(module)) {
        failed("ModuleEntry");
        return 1;
    }
    bool ok = true;
    {
        IPluginFactory* factory = get_factory();
        PClassInfo info{};
        if (factory == nullptr || factory->getClassInfo(0, &info) != kResultOk) {
            failed("the factory");
            return 1;
        }
        // Both runs use the id of class 0, so that one class has to offer the component and the
        // edit controller. The controller run is skipped when the processor run fails.
        ok = run_processor(*factory, info.cid) && run_controller(*factory, info.cid);
        factory->release();
    }
    // exit() is the left operand so that ModuleExit runs even after a failed session. It comes
    // after the factory's release and before dlclose, which unmaps its code.
    ok = exit() && ok;
    dlclose(module);
    return ok ? 0 : 1;
}
