#pragma once
// The single-line text edit widget: edits the caller's UTF-8 text in place. Its cursor, selection,
// undo history and pre-edit live under its id in the context's memory (TextEditState), where the UI kit
// may change them between frames. A click or a drag focuses it; Enter ends the editing and stays in the
// input for the caller; Escape ends it too unless a focus lock keeps Escape with the widget.

#include <optional>
#include <string>

#include "toolkit/ui/access_records.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"

namespace veltrane::toolkit {

class TextEdit {
public:
    explicit TextEdit(std::string& text) : text_(text) {}

    TextEdit& id(WidgetId id) { id_ = id; return *this; }
    // Shown while the text is empty, in the given colour or the style's weak text colour.
    TextEdit& hint_text(std::string hint, std::optional<Color32> color = {}) {
        hint_ = std::move(hint);
        hint_color_ = color;
        return *this;
    }
    TextEdit& font(FontId font) { font_ = std::move(font); return *this; }
    // Width of the whole widget; absent: the style's text edit width. Never more than the space left.
    TextEdit& desired_width(float width) { desired_width_ = width; return *this; }
    // Without a frame the widget paints no background and no border.
    TextEdit& frame(bool frame) { frame_ = frame; return *this; }
    TextEdit& margin(Margin margin) { margin_ = margin; return *this; }
    // A read-only edit still takes focus, moves the cursor, selects and copies.
    TextEdit& editable(bool editable) { editable_ = editable; return *this; }
    // Shows a bullet per character, hands nothing to the clipboard and tells accessibility nothing of
    // the text.
    TextEdit& masked(bool masked) { masked_ = masked; return *this; }

    Response show(Ui& ui);

private:
    // The edit's node for accessibility, and the event this frame calls for.
    void describe_for_access(Ui& ui, WidgetId id, const Response& response, const std::string& previous_text) const;

    std::string& text_;
    std::optional<WidgetId> id_;
    std::string hint_;
    std::optional<Color32> hint_color_;
    std::optional<FontId> font_;
    std::optional<float> desired_width_;
    bool frame_ = true;
    Margin margin_{4.0f, 4.0f, 2.0f, 2.0f};
    bool editable_ = true;
    bool masked_ = false;
};

// The accessibility event a text edit's response calls for, or none: an edit of the text, else focus
// gained, else a click. A masked edit's event carries no text.
std::optional<AccessEvent> text_edit_access_event(const Response& response, bool masked, std::string label,
                                                  std::string previous_text, std::string new_text,
                                                  std::string hint);

}  // namespace veltrane::toolkit
