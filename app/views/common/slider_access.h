#pragma once
// The accessibility record of the plots' draggable handles: a slider named by its parameter, carrying the
// parameter's value text, and the one event its interaction gives this pass.

#include <string>

#include "core/mixbus/patch.h"
#include "toolkit/ui/response.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

// Describes the area as a slider with the label and value text, and reports its click, double click,
// triple click, focus or value change.
void describe_slider(toolkit::Ui& ui, const toolkit::Response& response, const std::string& label,
                     std::string value_text);

// Describes the handle as a slider labelled `parameter_label(language, id)` with the value formatted for
// that parameter, and reports its click, double click, triple click, focus or value change.
void describe_parameter_handle(toolkit::Ui& ui, const toolkit::Response& response, ui_kit::LanguageCode language,
                               ParamId id, float value);

}  // namespace veltrane
