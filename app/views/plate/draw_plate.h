#pragma once
// The stage plate of a controls page, painted under its dials and header. For now it fills the page with
// the style's body colour (Input and Low cut of the Tone page on the Overview's body) and marks the feature
// area a shade toward the ink, so the page's text, drawn in the ink, reads on it.

namespace veltrane {

namespace toolkit {
class Ui;
}
struct StageLayout;
struct StageStyle;
struct StudioView;

void draw_plate(toolkit::Ui& ui, const StudioView& view, const StageLayout& layout, const StageStyle& style);

}  // namespace veltrane
