// The program's own file chooser in the real window under a display, without a desktop portal: the
// studio opens Open audio, a person double-clicks a generated tone, and the controller opens it as the source.
// CTest runs this under Xvfb.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/picker/chooser_view.h"
#include "app/shell/picker/file_dialog_host.h"
#include "app/shell/picker/open_file_dialog.h"
#include "app/shell/program_window.h"
#include "app/shell/studio_app.h"
#include "base/test_support/run_program.h"
#include "base/test_support/scoped_variable.h"
#include "toolkit/ui/interaction.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

constexpr int kOpenFrame = 5;
constexpr int kSettleFrames = 40;  // the modal's entrance is over well before this
constexpr int kGiveUpFrame = 2000;
// Clicks pair by the time SDL read them, and a software-rendered frame on a busy machine can still hold the
// second click back past the double-click interval: a pair that did not open the file is tried again after
// this many frames, as a person would.
constexpr int kRetryFrames = 30;

void push_click(toolkit::Vec2 at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event button{};
        button.type = type;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = x;
        button.button.y = y;
        SDL_PushEvent(&button);
    }
}

void quit_loop() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The studio with a script: opens the dialog, double-clicks the tone's row once it has settled, and watches
// for the controller to open the chosen file.
class ScriptedStudio final : public toolkit::shell::App {
public:
    ScriptedStudio(std::unique_ptr<toolkit::shell::App> studio, std::string row_name,
                   std::optional<std::string>& opened_path)
        : studio_(std::move(studio)), row_name_(std::move(row_name)), opened_path_(opened_path) {}

    void frame_logic(toolkit::Context& ctx) override {
        studio_->frame_logic(ctx);
        const std::optional<LoadedAudio>& source = state().files.source;
        if (!opened_path_ && source && source->path) opened_path_ = source->path;
    }
    void frame_ui(toolkit::Context& ctx) override {
        studio_->frame_ui(ctx);
        ctx.request_repaint();
        ++frames_;
        if (opened_path_ || frames_ > kGiveUpFrame) return quit_loop();
        if (frames_ == kOpenFrame) opened_ = open_file_dialog(state(), DialogKind::OpenAudio, 0);
        if (!opened_ || frames_ < kOpenFrame + kSettleFrames) return;
        if (clicks_ == 2) {
            if (frames_ - last_click_frame_ < kRetryFrames) return;
            clicks_ = 0;
        }
        const std::optional<toolkit::Response> row = toolkit::previous_response(ctx, chooser_entry_id(row_name_));
        if (!row) return;
        const toolkit::Vec2 centre = (row->rect.min + row->rect.max) * 0.5f;
        push_click(centre * ctx.zoom_factor());  // window units are points at the window's zoom
        ++clicks_;
        last_click_frame_ = frames_;
    }

private:
    StudioState& state() { return static_cast<StudioApp&>(*studio_).state(); }

    std::unique_ptr<toolkit::shell::App> studio_;
    std::string row_name_;
    std::optional<std::string>& opened_path_;
    int frames_ = 0;
    int clicks_ = 0;
    int last_click_frame_ = 0;
    bool opened_ = false;
};

TEST(DisplayFileChooser, ATonePickedWithTheMouseReachesThePoll) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
    const fs::path home = fs::path(::testing::TempDir()) / ("veltrane-chooser-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "Takes");
    const fs::path tone = home / "tone.wav";
    const auto sox = test::run_program({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", tone.string(), "synth", "1",
                                        "sine", "440", "vol", "0.5"});
    ASSERT_EQ(sox.status, 0);
    // The chooser starts in the home folder; without a session bus there is no portal.
    const test::ScopedVariable home_folder("HOME", home.string());
    const test::ScopedVariable data_home("XDG_DATA_HOME", (home / "data").string());
    const test::ScopedVariable no_bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / "no-bus").string());

    std::optional<std::string> opened_path;
    std::optional<std::string> start_file;
    const int status = run_window_outcome(
        native_window_options(),
        [&](toolkit::shell::CreationContext& creation, std::string& error) -> std::unique_ptr<toolkit::shell::App> {
            auto studio = create_app(creation, start_file, error);
            if (!studio) return nullptr;
            return std::make_unique<ScriptedStudio>(std::move(studio), "tone.wav", opened_path);
        },
        stderr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(opened_path, tone.string()) << "the chosen tone never opened as the source";
    fs::remove_all(home);
}

}  // namespace
}  // namespace veltrane
