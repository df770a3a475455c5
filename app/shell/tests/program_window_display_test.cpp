// The program's window under a display, read from outside as a user's desktop sees it: its size
// (xwininfo), class and icon (xprop), the GL surface it asked for and what it shows (the window's X image),
// with OpenGL and with the CPU renderer. CTest runs these under Xvfb.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/test_support/process_threads.h"
#include "base/test_support/scoped_environment.h"
#include "base/test_support/scratch_folder.h"
#include "app/shell/program_window.h"
#include "app/shell/studio_app.h"
#include "base/test_support/run_program.h"

// Last: Xlib's macros (None, Status, Bool) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace veltrane {
namespace {

bool window_display_available() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

struct WindowFacts {
    std::string geometry;  // xwininfo's report
    std::string properties;  // xprop's WM_CLASS and _NET_WM_ICON lines
    int samples = -1, depth = -1, stencil = -1;
    std::size_t colours_shown = 0;  // distinct colours in a sample of the window's image
    std::vector<std::string> threads;  // the process's, sorted
};

// How many distinct colours a sample of the window's pixels holds, as the X server has them.
std::size_t colours_in_window(std::uint64_t window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    XWindowAttributes attributes{};
    std::set<unsigned long> colours;
    if (XGetWindowAttributes(display, window, &attributes) != 0) {
        if (XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                      AllPlanes, ZPixmap)) {
            for (int y = 0; y < attributes.height; y += 7) {
                for (int x = 0; x < attributes.width; x += 7) colours.insert(XGetPixel(image, x, y));
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return colours.size();
}

// The studio, read from outside once its window is on the screen; then it asks to close.
class ProbedStudio final : public toolkit::shell::App {
public:
    ProbedStudio(std::unique_ptr<toolkit::shell::App> studio, WindowFacts& facts, std::optional<std::uint64_t> window)
        : studio_(std::move(studio)), facts_(facts), window_(window) {}
    void frame_logic(toolkit::Context& ctx) override { studio_->frame_logic(ctx); }
    void frame_ui(toolkit::Context& ctx) override {
        studio_->frame_ui(ctx);
        ctx.request_repaint();
        if (done_ || ++frames_ < 3) return;
        const auto geometry = test::run_program({"xwininfo", "-name", "Veltrane"});
        if (geometry.status != 0 && frames_ < 300) return;  // not mapped yet
        facts_.geometry = geometry.output;
        facts_.properties = test::run_program({"xprop", "-name", "Veltrane", "WM_CLASS", "_NET_WM_ICON"}).output;
        if (window_) facts_.colours_shown = colours_in_window(*window_);
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &facts_.samples);
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &facts_.depth);
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &facts_.stencil);
        facts_.threads = test_support::process_thread_names();
        std::sort(facts_.threads.begin(), facts_.threads.end());
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        done_ = true;
    }

private:
    std::unique_ptr<toolkit::shell::App> studio_;
    WindowFacts& facts_;
    std::optional<std::uint64_t> window_;
    int frames_ = 0;
    bool done_ = false;
};

// Runs the studio's window with `options` until it has been read from outside.
int run_probed_studio(const toolkit::shell::NativeOptions& options, WindowFacts& facts) {
    std::optional<std::string> start_file;
    return run_window_outcome(
        options,
        [&](toolkit::shell::CreationContext& creation, std::string& error) -> std::unique_ptr<toolkit::shell::App> {
            auto studio = create_app(creation, start_file, error);
            if (!studio) return nullptr;
            return std::make_unique<ProbedStudio>(std::move(studio), facts, creation.x11_window);
        },
        stderr);
}

TEST(DisplayProgramWindow, SizeClassIconPlainSurfaceAndPicture) {
    if (!window_display_available()) GTEST_SKIP() << "no display";
    const test::ScratchFolder scratch("program-window");
    const std::string data_home = scratch.path().string();
    const test::ScopedEnvironment data_home_set("XDG_DATA_HOME", data_home);
    struct Case {
        std::string renderer;  // VELTRANE_RENDERER
        bool good_icon;
    };
    for (const Case& c : {Case{"gl", true}, Case{"gl", false}, Case{"cpu", true}, Case{"cpu", false}}) {
        const bool good_icon = c.good_icon;
        SCOPED_TRACE(c.renderer + (good_icon ? ", the product mark" : ", an icon that does not decode"));
        const test::ScopedEnvironment renderer_set("VELTRANE_RENDERER", c.renderer);
        toolkit::shell::NativeOptions options = native_window_options();
        if (!good_icon) options.icon_png = {0x89, 'P', 'N', 'G', 1, 2, 3};
        WindowFacts facts;
        EXPECT_EQ(run_probed_studio(options, facts), 0);
        EXPECT_NE(facts.geometry.find("Width: 1180"), std::string::npos) << facts.geometry;
        EXPECT_NE(facts.geometry.find("Height: 760"), std::string::npos) << facts.geometry;
        EXPECT_NE(facts.properties.find("\"com.ostrelsoftware.veltrane\""), std::string::npos) << facts.properties;
        EXPECT_EQ(facts.properties.find("_NET_WM_ICON(CARDINAL)") != std::string::npos, good_icon) << facts.properties;
        EXPECT_GT(facts.colours_shown, 10u) << "the window shows the studio";
        if (c.renderer == "gl") {
            EXPECT_EQ(facts.samples, 0);
            EXPECT_EQ(facts.depth, 0);
            EXPECT_EQ(facts.stencil, 0);
        }
    }
    std::FILE* memory = std::fopen((data_home + "/com.ostrelsoftware.veltrane/toolkit-memory.bin").c_str(), "rb");
    EXPECT_NE(memory, nullptr) << "the persisted memory is written at the end";
    if (memory) std::fclose(memory);
}

// The process's threads while the studio's window shows, with the renderer `renderer` asks for (none: the one
// the display's OpenGL leads to).
std::vector<std::string> threads_with_renderer(const std::optional<std::string>& renderer) {
    const test::ScopedEnvironment renderer_set("VELTRANE_RENDERER", renderer);
    WindowFacts facts;
    EXPECT_EQ(run_probed_studio(native_window_options(), facts), 0);
    return facts.threads;
}

// Run only inside the process the next test starts: no other test's OpenGL context may have started threads.
TEST(DisplayProgramWindow, DISABLED_NoOpenGlThreadStaysOnceTheCpuDraws) {
    if (!window_display_available()) GTEST_SKIP() << "no display";
    const test::ScratchFolder scratch("program-threads");
    const test::ScopedEnvironment data_home_set("XDG_DATA_HOME", scratch.path().string());
    // Software OpenGL, as on a machine without a graphics processor: the probe finds it and the CPU draws.
    const test::ScopedEnvironment software("LIBGL_ALWAYS_SOFTWARE", "1");
    const std::vector<std::string> never_probed = threads_with_renderer("cpu");
    const std::vector<std::string> after_probe = threads_with_renderer(std::nullopt);
    EXPECT_EQ(after_probe, never_probed);
}

TEST(DisplayProgramWindow, NoOpenGlThreadStaysOnceTheCpuDrawsInAProcessOfItsOwn) {
    if (!window_display_available()) GTEST_SKIP() << "no display";
    const test::ProgramRun run =
        test::run_disabled_test_alone("DisplayProgramWindow.DISABLED_NoOpenGlThreadStaysOnceTheCpuDraws");
    EXPECT_TRUE(test::passed_alone(run)) << run.output;
    EXPECT_NE(run.output.find("drawing on the CPU (OpenGL renderer is "), std::string::npos)
        << "the probe chose the CPU: " << run.output;
}

TEST(DisplayProgramWindow, ACreatorErrorIsOneLineAndLeavesNoWindow) {
    if (!window_display_available()) GTEST_SKIP() << "no display";
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    const int status = run_window_outcome(
        native_window_options(),
        [](toolkit::shell::CreationContext&, std::string& error) -> std::unique_ptr<toolkit::shell::App> {
            error = "The job worker cannot start";
            return nullptr;
        },
        errors);
    EXPECT_EQ(status, 1);
    std::rewind(errors);
    char line[256] = {};
    const size_t length = std::fread(line, 1, sizeof line - 1, errors);
    std::fclose(errors);
    EXPECT_EQ(std::string(line, length), "Veltrane: The job worker cannot start\n");
    EXPECT_NE(test::run_program({"xwininfo", "-name", "Veltrane"}).status, 0) << "the window is gone";
}

}  // namespace
}  // namespace veltrane
