// The program's sheets in its own window under a display, over the real application object and its workers:
// each sheet opened through the page state its command sets, left to settle, and still open afterwards.
// With VELTRANE_SHEET_SHOTS naming a folder, each window is also written there as a PNG for people to look
// at (run with LANGUAGE=de for the German texts). CTest runs these under Xvfb.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/test_support/scratch_folder.h"
#include "app/shell/preset_requests.h"
#include "app/shell/program_window.h"
#include "app/shell/studio_app.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Opens a sheet before the first frame, lets the window settle and ends the run.
class SheetWindow final : public toolkit::shell::App {
public:
    SheetWindow(std::unique_ptr<toolkit::shell::App> studio, std::function<void(StudioState&)> open,
                std::function<void(const StudioState&)> check, bool shooting)
        : studio_(std::move(studio)), open_(std::move(open)), check_(std::move(check)), shooting_(shooting) {}
    void frame_logic(toolkit::Context& ctx) override {
        studio_->frame_logic(ctx);
        if (frames_ == 0) open_(state());
    }
    void frame_ui(toolkit::Context& ctx) override {
        studio_->frame_ui(ctx);
        ++frames_;
        // A screenshot ends the loop itself once the window has settled.
        if (shooting_ || done_ || frames_ < 3 || (!studio_->settled() && frames_ < 3000)) return;
        ctx.request_repaint();
        if (++settled_frames_ < 10) return;
        finish();
    }
    void on_exit() override { finish(); }
    bool settled() const override { return studio_->settled(); }

private:
    StudioState& state() { return dynamic_cast<StudioApp&>(*studio_).state(); }
    void finish() {
        if (done_) return;
        done_ = true;
        check_(state());
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }

    std::unique_ptr<toolkit::shell::App> studio_;
    std::function<void(StudioState&)> open_;
    std::function<void(const StudioState&)> check_;
    bool shooting_ = false;
    int frames_ = 0;
    int settled_frames_ = 0;
    bool done_ = false;
};

class DisplayProgramSheets : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
        if (const char* value = std::getenv("XDG_DATA_HOME")) saved_ = value;
        scratch_.emplace("program-sheets");
        root_ = scratch_->path();
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
        if (const char* shots = std::getenv("VELTRANE_SHEET_SHOTS")) shots_ = fs::path(shots);
    }
    void TearDown() override {
        if (saved_) ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }

    // One run of the program's window with the sheet `open` opens; `check` reads the state at the end.
    void run(const std::string& name, std::function<void(StudioState&)> open, std::function<void(const StudioState&)> check) {
        toolkit::shell::NativeOptions options = native_window_options();
        options.memory_file = (root_ / (name + ".memory")).string();
        if (shots_) {
            options.screenshot = (*shots_ / ("veltrane-" + name + ".png")).string();
            options.screenshot_last_frame = 3000;
            options.screenshot_timeout = 60.0;
        }
        bool checked = false;
        std::optional<std::string> start_file;
        const int status = run_window_outcome(
            options,
            [&](toolkit::shell::CreationContext& creation, std::string& error) -> std::unique_ptr<toolkit::shell::App> {
                auto studio = create_app(creation, start_file, error);
                if (!studio) return nullptr;
                return std::make_unique<SheetWindow>(
                    std::move(studio), std::move(open),
                    [&](const StudioState& state) {
                        checked = true;
                        check(state);
                    },
                    shots_.has_value());
            },
            stderr);
        EXPECT_EQ(status, 0) << name;
        EXPECT_TRUE(checked) << name;
        if (shots_) {
            EXPECT_TRUE(fs::exists(*options.screenshot)) << name;
        }
    }

    // A preset named "Warm" in the library, written by the presets worker.
    void save_warm_preset() {
        StudioState app(false);
        ASSERT_TRUE(ensure_preset_worker(app, library_request::Save{"Warm"}).ok());
        for (int i = 0; i < 2000 && !poll_preset_worker(app.presets.get()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::optional<test::ScratchFolder> scratch_;
    fs::path root_;
    std::optional<fs::path> shots_;
    std::optional<std::string> saved_;
};

// A sheet, the page state that opens it and what must still hold once the window has settled. Every sheet
// but the welcome popup and the failure is shown once the popup has been seen.
struct SheetCase {
    const char* name;
    void (*open)(StudioState&);
    void (*check)(const StudioState&);
};

const SheetCase kSheets[] = {
    {"welcome", [](StudioState&) {}, [](const StudioState& s) { EXPECT_TRUE(s.page.welcome_open) << "a first start"; }},
    {"failure", [](StudioState& s) { s.files.failure = "This preset changed in another window"; },
     [](const StudioState& s) {
         EXPECT_EQ(s.files.failure, "This preset changed in another window");
         EXPECT_TRUE(s.page.welcome_open) << "hidden under the failure, not closed";
     }},
    {"settings", [](StudioState& s) {
         s.page.welcome_open = false;
         s.page.settings_open = true;
     },
     [](const StudioState& s) { EXPECT_TRUE(s.page.settings_open); }},
    {"export", [](StudioState& s) {
         s.page.welcome_open = false;
         s.page.export_open = true;
     },
     [](const StudioState& s) { EXPECT_TRUE(s.page.export_open); }},
    {"preset-name",
     [](StudioState& s) {
         s.page.welcome_open = false;
         s.page.preset_sheet_mode = PendingPresetOperation::SaveNew;
         s.page.preset_sheet_name = "WARM";  // "Warm" is in the library
     },
     [](const StudioState& s) {
         EXPECT_EQ(s.page.preset_sheet_mode, PendingPresetOperation::SaveNew);
         EXPECT_EQ(s.library_entries.size(), 1u) << "the library the name is checked against";
     }},
    {"about", [](StudioState& s) {
         s.page.welcome_open = false;
         s.page.show_about = true;
     },
     [](const StudioState& s) { EXPECT_TRUE(s.page.show_about); }},
    {"shortcuts", [](StudioState& s) {
         s.page.welcome_open = false;
         s.page.show_keyboard_shortcuts = true;
     },
     [](const StudioState& s) { EXPECT_TRUE(s.page.show_keyboard_shortcuts); }},
};

TEST_F(DisplayProgramSheets, EachSheetStaysOpenInTheProgramsWindow) {
    save_warm_preset();
    for (const SheetCase& sheet : kSheets) run(sheet.name, sheet.open, sheet.check);
}

}  // namespace
}  // namespace veltrane
