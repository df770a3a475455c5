/*
 * Takes the editing events out of a frame's input and replays them in order on the text editor,
 * gathering what was copied. The predicate decides what leaves the input and the visitor acts on
 * it by type, so an event type added to one needs a branch in the other. Edits stay in the editor
 * until its finish() is called, which is left to the caller.
 */
#include "toolkit/text_edit/text_edit_input.h"

#include <type_traits>
#include <variant>

namespace veltrane::toolkit {
namespace {

bool is_for_editor(const Event& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        // Key releases stay in the input, as do keys the editor doesn't act on.
        return key->pressed && TextEditor::is_editing_key(key->key, key->modifiers);
    }
    return std::holds_alternative<TextEvent>(event) || std::holds_alternative<ImeEvent>(event) ||
           std::holds_alternative<CopyEvent>(event) || std::holds_alternative<CutEvent>(event) ||
           std::holds_alternative<PasteEvent>(event);
}

}  // namespace

TextEditInput apply_text_edit_input(InputState& input, TextEditor& editor, bool editable) {
    TextEditInput result;
    for (const Event& event : input.remove_events(is_for_editor)) {
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, KeyEvent>) {
                    editor.key(e.key, e.modifiers, editable);
                } else if constexpr (std::is_same_v<E, TextEvent>) {
                    if (editable) editor.insert(e.text);
                } else if constexpr (std::is_same_v<E, PasteEvent>) {
                    if (editable) editor.insert(e.text);
                } else if constexpr (std::is_same_v<E, CopyEvent>) {
                    // An empty result, from a masked line or no selection, doesn't wipe out text
                    // copied earlier in the frame.
                    if (std::string text = editor.copy(); !text.empty()) result.copied = std::move(text);
                } else if constexpr (std::is_same_v<E, CutEvent>) {
                    if (std::string text = editor.cut(editable); !text.empty()) result.copied = std::move(text);
                } else if constexpr (std::is_same_v<E, ImeEvent>) {
                    // Set before the editable check, so a read-only editor reports these events
                    // too.
                    result.ime_events = true;
                    if (!editable) return;
                    switch (e.kind) {
                        case ImeEvent::Kind::Preedit: editor.set_preedit(e.text); break;
                        case ImeEvent::Kind::Commit:
                            // Cleared first, or the composition would remain beside the text it
                            // was committed as.
                            editor.set_preedit({});
                            editor.insert(e.text);
                            break;
                        case ImeEvent::Kind::Enabled:
                        case ImeEvent::Kind::Disabled: editor.set_preedit({}); break;
                    }
                }
            },
            event);
    }
    return result;
}

}  // namespace veltrane::toolkit
