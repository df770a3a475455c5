#pragma once
// Accessibility records of one pass: a node per described widget and the events widgets reported.
// Records of a pass that is discarded are dropped with it.

#include <optional>
#include <string>
#include <vector>

#include "toolkit/widget_id.h"

namespace veltrane::toolkit {

enum class AccessRole : uint8_t {
    Button, Checkbox, RadioButton, Label, SelectableLabel, Slider, TextInput, PasswordInput, Link, Image, Group,
    ProgressIndicator,
};

struct AccessNode {
    WidgetId id = WidgetId::from_text("");
    AccessRole role = AccessRole::Label;
    std::string label;
    bool enabled = true;
    std::optional<bool> selected;  // toggles and choices only
    std::optional<std::string> value;
    std::string description;
    bool invalid = false;
};

enum class AccessEventKind : uint8_t { Clicked, DoubleClicked, TripleClicked, FocusGained, ValueChanged, TextEdited };

struct AccessEvent {
    AccessEventKind kind = AccessEventKind::Clicked;
    WidgetId id = WidgetId::from_text("");
    AccessRole role = AccessRole::Label;
    std::string label;
    bool enabled = true;
    // Text edits: the text before and after, and the field's hint.
    std::string previous_text;
    std::string new_text;
    std::string hint;
};

struct AccessRecords {
    std::vector<AccessNode> nodes;
    std::vector<AccessEvent> events;

    // The node of a widget, or null.
    const AccessNode* node(WidgetId id) const {
        for (const AccessNode& n : nodes) {
            if (n.id == id) return &n;
        }
        return nullptr;
    }
};

}  // namespace veltrane::toolkit
