// editor_host: opens the Veltrane editor from a built VST3 bundle in an X11 window, the way a Linux host does
// it: the view is attached to the window as "X11EmbedWindowID" and ticked by this program's run loop. For
// trying the editor by hand, on a desktop or under Xvfb with --screenshot, and for watching the memory of an
// editor opened and closed many times while the host's audio thread plays (--cycles with --play).

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "plugin/tests/host/plugin_test_host.h"
#include "plugin/tests/host/x11_test_host.h"
#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/vst3/plug_view.h"

namespace {

using namespace veltrane;
using namespace veltrane::plugin::test_host;
using namespace std::chrono_literals;

// Turns the command line into Options, opens the X display, loads the bundle and makes one
// controller that serves the whole run. Each cycle then builds its own view, run loop, frame and
// window around that controller and takes them down again, so memory printed between cycles shows
// what a closed editor leaves behind. With --play, HostAudio drives the same plug-in object from a
// second thread across all the cycles, while the display and the view are handled on the main
// thread. Teardown runs against the order of setup: view, audio, controller, and the module last.
constexpr std::string_view kUsage =
    "usage: editor_host [--bundle PATH] [--scale FACTOR] [--seconds N] [--screenshot FILE.png] [--cycles N] [--play]\n"
    "Opens the Veltrane editor of a VST3 bundle in an X11 window, as a Linux host embeds it.\n"
    "  --bundle PATH       the Veltrane.vst3 folder (default: the one built beside this program)\n"
    "  --scale FACTOR      the host's content scale, 0.5 to 4 (default 1)\n"
    "  --seconds N         close the window after N seconds (default: when the window is closed)\n"
    "  --screenshot FILE   write the window as a PNG when it closes (with --seconds, or after 3 seconds)\n"
    "  --cycles N          open and close the editor N times, each for --seconds (default 2), and print this\n"
    "                      process's memory after each\n"
    "  --play              process a test signal on a host audio thread, transport playing, meanwhile\n";

// Absent seconds means the window stays until it is closed; parse_options fills in a time when a
// screenshot or several cycles are asked for.
struct Options {
    bool help = false;
    std::filesystem::path bundle;
    float scale = 1.0f;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> screenshot;
    int cycles = 1;
    bool play = false;
};

// Accepts the text only when the whole of it is one number that fits the type: "3" parses, while
// "3s", "+3", an empty text and an overflowing value do not. For an int, "2.5" fails too, because
// parsing stops at the point.
template <typename Number>
bool parse_number(std::string_view text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Gives nothing for an unknown flag, a flag without its value or a value out of range; main then
// prints the usage as an error. Help ends the parsing at once, so arguments after it are not
// looked at.
std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    // Taken from the program's own path, so the default does not depend on the working directory.
    options.bundle = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Veltrane.vst3";
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return options;
        }
        if (flag == "--play") {
            options.play = true;
            continue;
        }
        // Every flag from here on takes a value, so --help and --play have to be handled above.
        if (i + 1 >= argc) return std::nullopt;
        const std::string_view value = argv[++i];
        if (flag == "--bundle") {
            options.bundle = value;
        } else if (flag == "--scale") {
            // The range is written as a negated "inside" test so that NaN, which from_chars
            // accepts, is refused: every comparison with NaN is false. The same holds for
            // --seconds.
            if (!parse_number(value, options.scale) || !(options.scale >= 0.5f && options.scale <= 4.0f)) return std::nullopt;
        } else if (flag == "--seconds") {
            double seconds = 0.0;
            if (!parse_number(value, seconds) || !(seconds > 0.0 && seconds < 1e6)) return std::nullopt;
            options.seconds = seconds;
        } else if (flag == "--cycles") {
            if (!parse_number(value, options.cycles) || options.cycles < 1) return std::nullopt;
        } else if (flag == "--screenshot") {
            options.screenshot = std::filesystem::path(value);
        } else {
            return std::nullopt;
        }
    }
    // The screenshot's default comes first and wins: --screenshot with --cycles 5 and no --seconds
    // shows the editor for 3 seconds each time, not 2. An explicit --seconds is kept in both
    // cases.
    if (options.screenshot && !options.seconds) options.seconds = 3.0;
    if (options.cycles > 1 && !options.seconds) options.seconds = 2.0;
    return options;
}

// Returns the exit status for a failed run, so callers can report and return in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "editor_host: %s\n", message.c_str());
    return 1;
}

// The host's own display connection as a descriptor of the run loop.
class DisplayEvents final : public HostObject<vst3::IEventHandler> {
public:
    // The run loop is given the address of this object, so it must stay alive until it has been
    // unregistered.
    explicit DisplayEvents(std::function<void()> on_ready) : on_ready_(std::move(on_ready)) {}
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override { return answer(iid, obj, vst3::kIEventHandlerIid); }
    void onFDIsSet(vst3::FileDescriptor) override { on_ready_(); }

private:
    std::function<void()> on_ready_;
};

// Runs one full life of an editor view and returns 0, or 1 after printing the reason. The run loop
// and the frame are locals that the view points to, so the view has to let go of the frame before
// this returns. Sizes travel both ways: the view asks for one through frame.on_resize, and a
// change of the window reaches the view through pump.
int show_editor(const Options& options, HostDisplay& display, vst3::IEditController& controller) {
    Ref<vst3::IPlugView> view(controller.createView("editor"));
    if (!view) return fail("the plug-in gave no editor view");
    HostRunLoop run_loop;
    HostPlugFrame frame(&run_loop);
    if (view->setFrame(&frame) != vst3::kResultOk) return fail("the view refused the host's frame");
    // The scale goes in before the size is read, so the window can be made for the scaled editor.
    // The interface is optional; a view without it is shown at its own size.
    if (auto scaling = query_interface<vst3::IPlugViewContentScaleSupport>(view.get(), vst3::kIPlugViewContentScaleSupportIid)) {
        scaling->setContentScaleFactor(options.scale);
    }
    vst3::ViewRect size{};
    view->getSize(&size);
    const XWindow window = display.make_top_level(static_cast<std::uint32_t>(size.right - size.left),
                                                  static_cast<std::uint32_t>(size.bottom - size.top),
                                                  "Veltrane editor (editor_host)");
    // Set only now because it needs the window. The window is resized first, then the view is told
    // its new size; onSize takes a pointer to a mutable rectangle, hence the copy.
    frame.on_resize = [&](vst3::IPlugView* resized, const vst3::ViewRect& rect) {
        display.resize(window, static_cast<std::uint32_t>(rect.right - rect.left),
                       static_cast<std::uint32_t>(rect.bottom - rect.top));
        vst3::ViewRect copy = rect;
        return resized->onSize(&copy);
    };
    const auto pump = [&] {
        display.pump([&](XWindow changed, std::uint32_t width, std::uint32_t height) {
            // Size changes of windows other than the top-level one are not the view's concern.
            if (changed != window) return;
            vst3::ViewRect rect{0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
            view->onSize(&rect);
        });
    };
    DisplayEvents display_events(pump);
    // Lets display events be handled inside run_for, as soon as the descriptor is readable,
    // instead of waiting for the end of a slice.
    run_loop.registerEventHandler(&display_events, display.fd());

    // The window's id itself is passed in the pointer argument, not the address of a variable
    // holding it.
    const vst3::tresult attached = view->attached(reinterpret_cast<void*>(window), "X11EmbedWindowID");
    if (attached != vst3::kResultOk) {
        run_loop.unregisterEventHandler(&display_events);
        view->setFrame(nullptr);
        return fail("the editor did not attach to the window (attached answered " + std::to_string(attached) + ")");
    }
    std::fprintf(stderr, "editor_host: showing the editor at %d x %d; close the window to end\n",
                 size.right - size.left, size.bottom - size.top);
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    // Both conditions are checked between slices of 100 ms, so the window may stay up about one
    // slice longer than asked.
    while (!display.close_requested() && (!options.seconds || elapsed() < *options.seconds)) {
        run_loop.run_for(100ms);
        pump();  // Xlib may have read events into its queue that the descriptor no longer shows
    }
    int status = 0;
    if (options.screenshot) {
        // The picture is taken while the view is still attached; after removed() the editor would
        // be gone from the window. A failed write sets the status, but the teardown below still
        // runs.
        display.sync();
        if (display.write_png(window, *options.screenshot)) {
            std::fprintf(stderr, "editor_host: wrote %s\n", options.screenshot->c_str());
        } else {
            status = fail("could not write " + options.screenshot->string());
        }
    }
    // The view leaves the window before the window is destroyed, and drops the frame before the
    // frame goes out of scope.
    view->removed();
    run_loop.unregisterEventHandler(&display_events);
    view->setFrame(nullptr);
    display.destroy(window);
    return status;
}

// The host's audio thread: the component's processor plays a test signal (two drifting tones and a little
// noise) in 512-frame blocks at 48 kHz, paced in real time, with the transport playing.
class HostAudio {
public:
    static constexpr vst3::int32 kBlock = 512;
    // At this rate a block of 512 frames lasts 512 / 48000 s, about 10.7 ms.
    static constexpr double kRate = 48'000.0;

    // Sets the processor up as a host does and starts the thread; null when the object is no processor.
    static std::unique_ptr<HostAudio> start(vst3::IEditController& controller) {
        // Both interfaces are asked of the controller object itself, so this works only with a
        // plug-in whose controller and processor are one object.
        auto component = query_interface<vst3::IComponent>(&controller, vst3::kIComponentIid);
        auto processor = query_interface<vst3::IAudioProcessor>(&controller, vst3::kIAudioProcessorIid);
        if (!component || !processor) return nullptr;
        vst3::SpeakerArrangement in = vst3::kStereo;
        vst3::SpeakerArrangement out = vst3::kStereo;
        vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, kBlock, kRate};
        // The order matters: buses and setup are settled while the component is inactive, then it
        // is activated, and processing is switched on last, before the thread exists to call
        // process.
        if (processor->setBusArrangements(&in, 1, &out, 1) != vst3::kResultTrue ||
            processor->setupProcessing(setup) != vst3::kResultOk || component->setActive(1) != vst3::kResultOk) {
            return nullptr;
        }
        processor->setProcessing(1);
        return std::unique_ptr<HostAudio>(new HostAudio(std::move(component), std::move(processor)));
    }
    ~HostAudio() {
        // The thread has to be joined before processing is switched off, so that no process call
        // overlaps the shutdown. It looks at the flag once per block, so the join waits for the
        // current block and its sleep.
        stop_ = true;
        thread_.join();
        processor_->setProcessing(0);
        component_->setActive(0);
    }

private:
    HostAudio(Ref<vst3::IComponent> component, Ref<vst3::IAudioProcessor> processor)
        : component_(std::move(component)), processor_(std::move(processor)), thread_([this] { run(); }) {}

    // The thread's body. The buffers are allocated once and reused: the inputs are filled afresh
    // for each block, and the outputs are written by the plug-in and never read.
    void run() {
        std::vector<float> left(kBlock), right(kBlock), out_left(kBlock), out_right(kBlock);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {out_left.data(), out_right.data()};
        vst3::AudioBusBuffers input_bus{2, 0, {}};
        input_bus.channelBuffers32 = inputs;
        vst3::AudioBusBuffers output_bus{2, 0, {}};
        output_bus.channelBuffers32 = outputs;
        vst3::ProcessContext context{vst3::kProcessContextPlaying};
        vst3::ProcessData data{vst3::kRealtime, vst3::kSample32, kBlock, 1, 1, &input_bus, &output_bus,
                               nullptr, nullptr, nullptr, nullptr, &context};
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(kBlock / kRate));
        auto next = std::chrono::steady_clock::now();
        std::uint32_t noise = 1;
        // The deadline advances by a fixed period instead of being counted from the current time,
        // so small delays do not add up. After a late block sleep_until returns at once and the
        // loop catches up.
        for (std::int64_t frame = 0; !stop_; next += period) {
            // The frame count runs on across blocks, which keeps the tones continuous at block
            // borders.
            for (std::size_t i = 0; i < left.size(); ++i, ++frame) {
                const double t = static_cast<double>(frame) / kRate;
                noise = noise * 1664525u + 1013904223u;
                // The upper 24 bits give 0 to just under 2 after the division by 2^23; less 1 and
                // scaled, the noise lies between -0.03 and 0.03. With a tone of 0.4 the sum stays
                // within about 0.43, below full scale.
                const double hiss = 0.03 * (static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
                const double drift = 220.0 + 40.0 * std::sin(0.3 * t);
                left[i] = static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * drift * t) + hiss);
                right[i] = static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * 331.0 * t) + hiss);
            }
            processor_->process(data);
            std::this_thread::sleep_until(next);
        }
    }

    Ref<vst3::IComponent> component_;
    Ref<vst3::IAudioProcessor> processor_;
    // Has to be declared before thread_: members are initialised in declaration order, and the
    // thread reads the flag and the processor as soon as it starts.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// This process's resident memory as /proc/self/status gives it: "VmRSS ... kB, RssAnon ... kB, Threads N".
std::string memory_line() {
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string out;
    for (const std::string_view name : {"VmRSS:", "RssAnon:", "Threads:"}) {
        // The search for the previous name read to the end of the file, which leaves the stream
        // failed; without clear() the seek would do nothing and the later names would not be
        // found.
        status.clear();
        status.seekg(0);
        while (std::getline(status, line)) {
            if (!line.starts_with(name)) continue;
            const std::size_t value = line.find_first_not_of(" \t", name.size());
            // Drops the colon and the padding: "VmRSS:", a tab and "5120 kB" become "VmRSS 5120
            // kB".
            out += (out.empty() ? "" : ", ") + std::string(name.substr(0, name.size() - 1)) + " " + line.substr(value);
        }
    }
    return out;
}

// Opens and closes the editor the number of times asked, printing the memory after each; stops at the first
// failure or when the window's close button was used.
int show_editor_cycles(const Options& options, HostDisplay& display, vst3::IEditController& controller) {
    int status = 0;
    for (int cycle = 1; cycle <= options.cycles && status == 0 && !display.close_requested(); ++cycle) {
        status = show_editor(options, display, controller);
        // By now show_editor has returned and its reference to the view is released, so the
        // figures describe a closed editor. The flush lets the lines be followed while the program
        // runs, even through a pipe.
        if (options.cycles > 1) std::printf("cycle %d: %s\n", cycle, memory_line().c_str());
        std::fflush(stdout);
    }
    return status;
}

// Sets up what outlives a single cycle: the display, the module, the controller and the audio.
int run(const Options& options) {
    std::unique_ptr<HostDisplay> display = HostDisplay::open();
    if (!display) return fail("cannot open the X display (is DISPLAY set?)");
    auto loaded = PluginModule::load(options.bundle);
    if (!loaded.ok()) return fail(loaded.error());
    std::unique_ptr<PluginModule> module = std::move(loaded.value());
    int status = 0;
    {
        // The inner scope makes the factory and controller references go before module->close():
        // releasing them calls into the plug-in's code, which must still be loaded.
        Ref<vst3::IPluginFactory> factory = module->factory();
        void* object = nullptr;
        if (!factory || factory->createInstance(vst3::kVeltraneClassId.tuid(), vst3::kIEditControllerIid.tuid(),
                                                &object) != vst3::kResultOk) {
            return fail("the bundle's factory made no Veltrane controller");
        }
        Ref<vst3::IEditController> controller(static_cast<vst3::IEditController*>(object));
        if (controller->initialize(nullptr) != vst3::kResultOk) return fail("the controller did not initialize");
        std::unique_ptr<HostAudio> audio;
        if (options.play && !(audio = HostAudio::start(*controller))) return fail("the controller is no audio processor");
        status = show_editor_cycles(options, *display, *controller);
        // The audio thread uses the same object as the controller, so it must be stopped before
        // terminate().
        audio.reset();
        controller->terminate();
    }
    module->close();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse_options(argc, argv);
    if (!options || options->help) {
        // The view covers a whole string literal, so its data ends in a null as fputs needs. Help
        // asked for goes to stdout with status 0; bad arguments give stderr and 2, apart from the
        // 1 of a failed run.
        std::fputs(kUsage.data(), options ? stdout : stderr);
        return options ? 0 : 2;
    }
    return run(*options);
}
