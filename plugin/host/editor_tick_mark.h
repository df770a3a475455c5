#pragma once
// Marks, while it lives, that a run-loop timer of an open editor ticks for an instance: every tick tells the
// host of values that moved without it being told, so host writes leave that to the tick and the host hears
// at most once a tick. Held beside the timer's registration and dropped when the timer is unregistered.

#include <memory>

#include "plugin/component/plugin_session.h"

namespace veltrane::plugin {

class EditorTickMark {
public:
    EditorTickMark() noexcept = default;
    explicit EditorTickMark(std::shared_ptr<PluginSession> session) noexcept;
    EditorTickMark(EditorTickMark&& other) noexcept = default;
    EditorTickMark& operator=(EditorTickMark&& other) noexcept;
    EditorTickMark(const EditorTickMark&) = delete;
    EditorTickMark& operator=(const EditorTickMark&) = delete;
    ~EditorTickMark() { reset(); }

    // Drops the mark now; a mark that holds none stays empty.
    void reset() noexcept;

private:
    std::shared_ptr<PluginSession> session_;
};

// Whether an open editor's timer ticks for the session.
bool editor_ticks(const PluginSession& session) noexcept;

}  // namespace veltrane::plugin
