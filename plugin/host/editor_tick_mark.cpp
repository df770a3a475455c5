/*
 * Counts live marks in the session, one for each mark that holds it, so that a nonzero count means
 * an editor is ticking.
 */
#include "plugin/host/editor_tick_mark.h"

#include <utility>

namespace veltrane::plugin {

EditorTickMark::EditorTickMark(std::shared_ptr<PluginSession> session) noexcept : session_(std::move(session)) {
    if (session_) session_->editor_ticks.fetch_add(1);
}

EditorTickMark& EditorTickMark::operator=(EditorTickMark&& other) noexcept {
    if (this != &other) {
        reset();
        session_ = std::move(other.session_);
    }
    return *this;
}

// Letting go of the session makes a second reset do nothing, so no mark is subtracted twice.
void EditorTickMark::reset() noexcept {
    if (session_) session_->editor_ticks.fetch_sub(1);
    session_.reset();
}

bool editor_ticks(const PluginSession& session) noexcept { return session.editor_ticks.load() != 0; }

}  // namespace veltrane::plugin
