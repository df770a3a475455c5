#pragma once
// The stage plate of a controls page, painted under its dials and header. For now it fills the page's
// feature area with the style's body colour.

namespace veltrane {

namespace toolkit {
class Ui;
}
struct StageLayout;
struct StageStyle;
struct StudioView;

void draw_plate(toolkit::Ui& ui, const StudioView& view, const StageLayout& layout, const StageStyle& style);

}  // namespace veltrane
