/*
 * Builds the start screen anew on each call and hands back the outcome the kit reports. The
 * language is looked up first, because the titles, hint and button texts are translated through it
 * before they go into one spec. Nothing is kept between calls, so reacting to a choice is left to
 * the caller.
 */
#include "app/dialogs/welcome_screen.h"

#include <array>
#include <optional>
#include <string_view>

#include "app/text/app_catalog.h"
#include "base/version.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/shell/product_mark.h"

namespace veltrane {

namespace {

constexpr ui_kit::IconId kOpenAudioIcon = ui_kit::IconId::FileAudio;
constexpr ui_kit::IconId kOpenProjectIcon = ui_kit::IconId::FolderOpen;
constexpr float kWelcomeWidth = 588.0f;

}  // namespace

ui_kit::StartOutcome present_welcome_screen(toolkit::Context& ctx, std::span<const std::string> recent) {
    const ui_kit::LanguageCode language = ui_kit::active_language(ctx);
    const auto text = [&](std::string_view key) { return translate_app_text(language, key); };
    const std::array<ui_kit::StartAction, 2> actions{{
        {std::nullopt, kWelcomeOpenAudio, text("Open audio"), kOpenAudioIcon, true},
        {std::nullopt, kWelcomeOpenProject, text("Open project"), kOpenProjectIcon, false},
    }};
    // Captures the context by reference, so it must not be called after this function returns.
    const auto mark = [&](const toolkit::Painter& painter, const toolkit::Rect& rect) {
        ui_kit::paint_product_mark(ctx, painter, rect);
    };
    // An empty translation leaves the spec's hint unset instead of passing an empty string on.
    const std::string_view hint = text("Drop a stereo mix here");

    ui_kit::StartScreenSpec spec;
    spec.id = toolkit::WidgetId::from_text("vlt.welcome.popup");
    spec.product = kProductName;
    spec.title = text("Start a mix");
    spec.actions = actions;
    spec.recent = recent;
    if (!hint.empty()) spec.hint = hint;
    spec.mark = mark;
    spec.secondary = text("Try the demo");
    spec.dismiss = text("Close");
    spec.width = kWelcomeWidth;
    spec.clearable = true;
    return ui_kit::present_start_screen(ctx, spec);
}

}  // namespace veltrane
