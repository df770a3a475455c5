#pragma once
// A collapsible section: a header with a turning chevron, an optional icon, a title and a short right
// text opens and closes a body drawn only while open; optionally inside a bordered box. The open state
// lives in context memory under the section's state id ("open"), the chevron's transition beside it
// ("anim"). UI thread.
#include <functional>
#include <optional>
#include <string>

#include "toolkit/paint/painter.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

struct DisclosureOptions {
    std::optional<std::string> right_text;  // at the header's right end
    std::string title;
    toolkit::WidgetId id = toolkit::WidgetId::from_number(0);  // combined with the region's id
    std::optional<IconId> icon;  // before the title
    bool default_open = false;   // while nothing is stored
    bool boxed = false;          // inside a bordered box
};

struct DisclosureResult {
    toolkit::Response header;
    bool body_shown = false;  // the body was drawn in this frame
};

using DisclosureContent = std::function<void(toolkit::Ui&)>;

// The header height: 36 points in a comfortable theme, else 32.
float disclosure_header_height(bool comfortable);

// The state id of a section shown in `region` with the options' id.
toolkit::WidgetId disclosure_state_id(const toolkit::Ui& region, toolkit::WidgetId id);

// Draws the section; `body` runs only while it is open, in a region exactly as wide as the space.
DisclosureResult show_disclosure(toolkit::Ui& region, const DisclosureOptions& options, const DisclosureContent& body);

// The technical details of error and diagnostics sheets: a plain section with the file-code icon, id
// (id_source, "tech-disclosure").
DisclosureResult show_tech_disclosure(toolkit::Ui& region, toolkit::WidgetId id_source, const std::string& title,
                                      bool default_open, const DisclosureContent& body);

// The chevron at `centre`: pointing right at progress 0, turned a quarter to point down at 1.
void paint_disclosure_chevron(const toolkit::Painter& painter, toolkit::Vec2 centre, float progress,
                              toolkit::Color32 colour);

}  // namespace veltrane::ui_kit
