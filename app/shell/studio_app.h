#pragma once
// The program's one application object: the toolkit drives it once per frame through its hooks. It starts
// here with the window's own per-frame work and a stand-in body; the studio's state and workers join it.

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"
#include "toolkit/shell/native_options.h"

namespace veltrane {

class StudioApp final : public toolkit::shell::App {
public:
    // With all defaults: the kit's fonts and the decorative families installed in `ctx`.
    StudioApp(toolkit::Context& ctx, bool hosted);

    // Keeps the window within its size limits and fits the content zoom to a small window.
    void frame_logic(toolkit::Context& ctx) override;
    // Until the studio frame is drawn here: the status text, centred.
    void frame_ui(toolkit::Context& ctx) override;
    // Settings live in the toolkit's persisted memory as they change, so save and exit have nothing to do.
    void save(toolkit::Memory&) override {}
    void on_exit() override {}
    double auto_save_interval() const override { return 30.0; }
    toolkit::Color32 clear_colour(const toolkit::Style&) const override;
    bool settled() const override { return true; }

    const std::string& status_text() const { return status_text_; }
    const std::optional<std::string>& start_file() const { return start_file_; }
    void set_start_file(std::optional<std::string> start_file) { start_file_ = std::move(start_file); }

private:
    std::string status_text_;
    std::optional<std::string> start_file_;
};

// The application object in its first state (fonts installed; the rest at its initial values).
std::unique_ptr<StudioApp> default_app_state(toolkit::Context& ctx, bool hosted);

// The standalone program's application object for the window the loop made, with the start file given on
// the command line; an error when it cannot be built.
Result<std::unique_ptr<StudioApp>, std::string> build_app(toolkit::shell::CreationContext& creation,
                                                          std::optional<std::string> start_file);

}  // namespace veltrane
