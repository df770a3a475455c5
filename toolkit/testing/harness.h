#pragma once
// The headless harness: runs frames of a toolkit context with a fake clock and scripted events, and
// hands back what each frame produced, so widgets are tested without a display.

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/context.h"
#include "toolkit/paint/tessellator.h"
#include "toolkit/ui/response.h"

namespace veltrane::toolkit::testing {

struct FrameResult {
    uint32_t passes = 0;
    std::vector<DiscardRequest> discards;
    PlatformOutput platform;
    RepaintDelay repaint_delay = kNoRepaint;
    AccessRecords access;
    float pixels_per_point = 1.0f;
    Memory* memory = nullptr;  // the context's memory after the frame (owned by the harness)
    std::vector<LayerShapes> shapes;  // per layer, in drawing order
    std::vector<ClippedPrimitive> primitives;  // the shapes tessellated at the frame's pixels per point
    TexturesDelta textures_delta;
    std::unordered_map<uint64_t, Response> responses;  // of the last pass, by widget id

    std::vector<std::string> discard_reasons() const;
    // The response the widget gave in the frame's last pass; null when it was not shown.
    const Response* response(WidgetId id) const;
};

class Harness {
public:
    static constexpr double kFrameStep = 1.0 / 60.0;

    explicit Harness(ContextOptions options = {});

    Context& context() { return *context_; }
    const ContextHandle& handle() const { return context_; }
    Memory& memory() { return context_->memory(); }

    // The input every frame starts from (screen, scale, modifiers, window facts); events are added per
    // frame.
    RawInput& base_input() { return base_; }
    double time() const { return base_.time; }
    // Moves the fake clock on; every frame also moves it by kFrameStep after it ran.
    void advance(double seconds) { base_.time += seconds; }

    template <typename Body>
    FrameResult run(std::vector<Event> events, Body&& body) {
        RawInput input = base_;
        input.events = std::move(events);
        FrameOutput output = context_->run_frame(input, body);
        base_.time += kFrameStep;
        FrameResult result = to_result(std::move(output));
        result.memory = &context_->memory();
        collect_responses(result);
        return result;
    }
    template <typename Body>
    FrameResult run(Body&& body) {
        return run({}, std::forward<Body>(body));
    }
    // A frame with an empty body.
    FrameResult run_idle(std::vector<Event> events = {}) {
        return run(std::move(events), [](Context&) {});
    }

private:
    static FrameResult to_result(FrameOutput output);
    void collect_responses(FrameResult& result);

    ContextHandle context_;
    RawInput base_;
};

// Scripted events.
KeyEvent press(Key key, Modifiers modifiers = {});
KeyEvent repeat(Key key, Modifiers modifiers = {});
KeyEvent release(Key key, Modifiers modifiers = {});
// A first press followed by `repeats` automatic repeats, as a held key delivers them.
std::vector<Event> hold(Key key, int repeats, Modifiers modifiers = {});
PointerMovedEvent move_to(Vec2 pos);
PointerButtonEvent button_down(Vec2 pos, PointerButton button = PointerButton::Primary);
PointerButtonEvent button_up(Vec2 pos, PointerButton button = PointerButton::Primary);
// Move, press and release at one position.
std::vector<Event> click(Vec2 pos, PointerButton button = PointerButton::Primary);

}  // namespace veltrane::toolkit::testing
