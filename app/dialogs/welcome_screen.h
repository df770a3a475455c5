#pragma once
// The program's start screen: "Veltrane", "Start a mix", the hint "Drop a stereo mix here", the cards
// "Open audio" (the primary one) and "Open project", the recent projects with "Clear", and the footer's
// "Try the demo" and "Close", all in the active language. The controller presents it every frame while its
// welcome state is set and reacts to the outcome. UI thread.
#include <span>
#include <string>

#include "toolkit/context.h"
#include "ui_kit/dialogs/startup/start_screen.h"

namespace veltrane {

// The keys the two cards report.
inline constexpr std::string_view kWelcomeOpenAudio = "audio";
inline constexpr std::string_view kWelcomeOpenProject = "project";

ui_kit::StartOutcome present_welcome_screen(toolkit::Context& ctx, std::span<const std::string> recent);

}  // namespace veltrane
