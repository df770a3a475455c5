// The program as a new user meets it, under a display: started on a project written beforehand around a
// tone made by sox, on a hostile bundle, and without any data folder; read from its application object
// and from the thread names the system shows, once nothing is left to come. CTest runs these under Xvfb.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/test_support/scratch_folder.h"
#include "app/shell/program_window.h"
#include "app/shell/studio_app.h"
#include "base/test_support/run_program.h"
#include "engine/jobs/project_jobs.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// An empty DISPLAY counts as none, so the tests are skipped rather than failing to open a window.
bool display_available() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// What the window showed once it had settled.
struct Settled {
    std::string status;
    std::string failure;
    std::vector<std::string> recent_projects;
    std::string threads;  // the process's thread names, one a line
};

// Linux lists each thread of the process as a folder whose `comm` file holds its name, cut to 15
// characters. "Veltrane preset" is exactly 15 long, so the tests can search for it whole. A thread
// that ends before its file is read adds no line.
std::string thread_names() {
    std::string names;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line)) names += line + "\n";
    }
    return names;
}

// The studio, read once it has settled and the presets worker has answered; then the run ends.
class SettledStudio final : public toolkit::shell::App {
public:
    // Keeps only a reference to `settled`, which must outlive the window.
    SettledStudio(std::unique_ptr<toolkit::shell::App> studio, Settled& settled)
        : studio_(std::move(studio)), settled_(settled) {}
    void frame_logic(toolkit::Context& ctx) override { studio_->frame_logic(ctx); }
    void frame_ui(toolkit::Context& ctx) override {
        studio_->frame_ui(ctx);
        // Asks for another frame each time, so that the count below goes on even when the studio
        // itself has nothing to redraw.
        ctx.request_repaint();
        const StudioState& state = dynamic_cast<StudioApp&>(*studio_).state();
        const bool presets_busy = state.presets && state.presets->busy();
        // Reads at the third frame at the earliest, then as soon as the studio has settled and the
        // presets worker is idle, and at frame 3000 whatever the state, so a studio that never
        // settles cannot hang the test. Once `done_` is set, frames drawn before the quit event is
        // handled change nothing.
        if (done_ || ++frames_ < 3 || ((!studio_->settled() || presets_busy) && frames_ < 3000)) return;
        // Taken before the quit event is pushed, while the program's threads still run; after the
        // run their names would be gone.
        settled_ = {state.files.status, state.files.failure, state.recent_projects, thread_names()};
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        done_ = true;
    }
    bool settled() const override { return studio_->settled(); }

private:
    std::unique_ptr<toolkit::shell::App> studio_;
    Settled& settled_;
    int frames_ = 0;
    bool done_ = false;
};

// Returns empty texts if the studio was never created or never read, so a caller sees that as a
// mismatch with the texts it expects.
Settled run_program_window(std::optional<std::string> start_file) {
    Settled settled;
    const int status = run_window_outcome(
        native_window_options(),
        [&](toolkit::shell::CreationContext& creation, std::string& error) -> std::unique_ptr<toolkit::shell::App> {
            auto studio = create_app(creation, start_file, error);
            if (!studio) return nullptr;
            return std::make_unique<SettledStudio>(std::move(studio), settled);
        },
        stderr);
    EXPECT_EQ(status, 0);
    return settled;
}

// A 3-second 440 Hz tone from sox, as a project bundle written by the engine's own save.
fs::path write_tone_project(const fs::path& folder) {
    const fs::path raw = folder / "tone.f32";
    const auto sox = test::run_program({"sox", "-n", "-r", "48000", "-c", "2", "-b", "32", "-e", "floating-point",
                                        raw.string(), "synth", "3", "sine", "440", "gain", "-6"});
    EXPECT_EQ(sox.status, 0);
    std::ifstream in(raw, std::ios::binary);
    // The raw file has no header, so its size alone gives the sample count: 3 s of 48,000 frames
    // in 2 channels make 288,000 floats.
    std::vector<float> samples(fs::file_size(raw) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    ProjectState state;
    state.source = SnapshotAudio{"tone.wav", track_from_interleaved(48000, std::move(samples)).value()};
    state.program = default_history_program();
    const auto written = save_project_job(folder / "song.vtproject", *make_project_snapshot(state),
                                          [](float) { return true; });
    EXPECT_TRUE(written.ok());
    // An empty path tells of a failed save, which the expectation above has already recorded.
    return written.ok() ? *written : fs::path();
}

class DisplayStudioStart : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here comes before the environment is touched; TearDown still runs, with nothing
        // saved to put back.
        if (!display_available()) GTEST_SKIP() << "no display";
        // Both are saved although only one is set below, because a test in this fixture unsets
        // both.
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        scratch_.emplace("studio-start");
        root_ = scratch_->path();
        fs::create_directories(root_ / "data");
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::optional<test::ScratchFolder> scratch_;
    fs::path root_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Both runs use the data folder made in SetUp, which is how the second finds what the first
// remembered. It starts without a file, so the entry can only come from the first run.
TEST_F(DisplayStudioStart, AProjectOpensAndIsFirstInTheRecentListOfTheNextRun) {
    const fs::path project = write_tone_project(root_);
    const Settled opened = run_program_window(project.string());
    EXPECT_EQ(opened.status, "Ready");
    EXPECT_EQ(opened.failure, "");
    EXPECT_NE(opened.threads.find("Veltrane preset\n"), std::string::npos) << opened.threads;

    const Settled next = run_program_window(std::nullopt);
    ASSERT_FALSE(next.recent_projects.empty()) << "read back from the memory file";
    EXPECT_EQ(next.recent_projects.front(), project.string());
}

// The message must appear as status and as failure, and the run still has to end with status 0: a
// bad project does not stop the program from opening its window.
TEST_F(DisplayStudioStart, AHostileBundleReadsInvalidProject) {
    const std::string hostile =
        std::string(VELTRANE_SOURCE_DIR) + "/tests/fixtures/bundles/hostile/document_crc_mismatch.vtproject";
    const Settled settled = run_program_window(hostile);
    EXPECT_EQ(settled.status, "Invalid project");
    EXPECT_EQ(settled.failure, "Invalid project");
}

TEST_F(DisplayStudioStart, WithoutADataFolderTheLibraryReadsFileErrorAndNoPresetsThreadRuns) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    // Both variables have to go, since by the XDG convention a missing XDG_DATA_HOME falls back to
    // a folder under HOME.
    const Settled settled = run_program_window(std::nullopt);
    EXPECT_EQ(settled.failure, "File error");
    EXPECT_EQ(settled.threads.find("Veltrane preset"), std::string::npos) << settled.threads;
}

}  // namespace
}  // namespace veltrane
