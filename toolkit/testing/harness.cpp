/*
 * Drives a headless toolkit context and repackages each frame's output for tests. The header's run
 * template copies the base input, runs the frame, steps the clock, converts the output through
 * to_result and then asks collect_responses for the widget responses. The free functions build the
 * key and pointer events that such a run takes.
 */
#include "toolkit/testing/harness.h"

#include "toolkit/ui/ui_state.h"

namespace veltrane::toolkit::testing {

std::vector<std::string> FrameResult::discard_reasons() const {
    std::vector<std::string> reasons;
    for (const DiscardRequest& request : discards) reasons.push_back(request.reason);
    return reasons;
}

const Response* FrameResult::response(WidgetId id) const {
    const auto it = responses.find(id.value());
    return it == responses.end() ? nullptr : &it->second;
}

void Harness::collect_responses(FrameResult& result) {
    const UiState* state = last_ui_state(*context_);
    // The state counts only when its pass directly precedes the context's counter. With the
    // counter at 5 the state must be from pass 4; an older one is ignored and the responses stay
    // empty.
    if (state != nullptr && state->pass + 1 == context_->cumulative_pass_number()) result.responses = state->responses;
}

Harness::Harness(ContextOptions options) : context_(Context::create(std::move(options))) {}

FrameResult Harness::to_result(FrameOutput output) {
    FrameResult result;
    result.passes = output.passes;
    result.discards = std::move(output.discards);
    result.platform = std::move(output.platform);
    result.repaint_delay = output.repaint_delay;
    result.access = std::move(output.access);
    result.pixels_per_point = output.pixels_per_point;
    // Tessellation reads output.shapes, so it has to come before the next line moves them away.
    result.primitives = tessellate_layers(output.shapes, output.pixels_per_point);
    result.shapes = std::move(output.shapes);
    result.textures_delta = std::move(output.textures_delta);
    return result;
}

KeyEvent press(Key key, Modifiers modifiers) { return {key, std::nullopt, true, false, modifiers}; }
KeyEvent repeat(Key key, Modifiers modifiers) { return {key, std::nullopt, true, true, modifiers}; }
KeyEvent release(Key key, Modifiers modifiers) { return {key, std::nullopt, false, false, modifiers}; }

std::vector<Event> hold(Key key, int repeats, Modifiers modifiers) {
    // With repeats at 3 this gives four events, the first not marked as a repeat; zero or less
    // leaves just the press.
    std::vector<Event> events{press(key, modifiers)};
    for (int i = 0; i < repeats; ++i) events.push_back(repeat(key, modifiers));
    return events;
}

PointerMovedEvent move_to(Vec2 pos) { return {pos}; }
PointerButtonEvent button_down(Vec2 pos, PointerButton button) { return {pos, button, true, {}}; }
PointerButtonEvent button_up(Vec2 pos, PointerButton button) { return {pos, button, false, {}}; }

std::vector<Event> click(Vec2 pos, PointerButton button) {
    return {move_to(pos), button_down(pos, button), button_up(pos, button)};
}

}  // namespace veltrane::toolkit::testing
