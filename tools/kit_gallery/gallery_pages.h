#pragma once
// The kit gallery's pages: each draws one area of the kit into a frame, for people to look at.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/align.h"
#include "toolkit/context.h"

namespace veltrane::ui_kit {
struct KitTheme;
}

namespace veltrane::tools {

struct GalleryResources {
    std::optional<toolkit::TextureHandle> image;  // a small picture for the image shapes
};

using GalleryPage = void (*)(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

struct GalleryPageEntry {
    std::string_view name;
    GalleryPage draw;
    bool kit = false;  // drawn with the kit's fonts and theme (else the toolkit's own style)
    toolkit::Vec2 window_size{1180.0f, 760.0f};  // points
    bool decor_fonts = false;  // also the studio's decorative families, as the program registers them
    bool plays_in = false;     // opens with motion (a dialog's entrance): its screenshot waits until it settles
};

// When a page's screenshot is taken: the first frame from the second on that asks for no repaint, or the
// last frame or the time here at the latest.
struct ScreenshotTiming {
    int last_frame = 3;
    double timeout = 2.0;  // seconds after the first frame
};
ScreenshotTiming screenshot_timing(const GalleryPageEntry& page);

const std::vector<GalleryPageEntry>& gallery_pages();
// Once, before the page's first frame: the page's language, resolved from the tag as if it were the user's
// only preferred language; then a kit page gets the kit fonts, with the CJK face of that language.
void set_up_gallery_page(toolkit::Context& ctx, const GalleryPageEntry& page, std::string_view language_tag = "en");
// First thing in every frame: a kit page installs the dark or light kit theme, as the program does; a
// toolkit page picks the toolkit's dark or light style.
void theme_gallery_frame(toolkit::Context& ctx, const GalleryPageEntry& page, bool dark);
GalleryResources make_gallery_resources(toolkit::Context& ctx);
// The colour's red, green and blue as "#RRGGBB", for the labels of swatches.
std::string hex_text(toolkit::Color32 colour);
// A kit page's section heading (13-point emphasis) and a caption under an item (11-point muted).
void page_heading(const toolkit::Painter& painter, const ui_kit::KitTheme& theme, toolkit::Vec2 at, const std::string& text);
void page_caption(const toolkit::Painter& painter, const ui_kit::KitTheme& theme, toolkit::Vec2 at, const std::string& text,
                  toolkit::Align2 anchor = toolkit::Align2::left_top());
// Installs the kit's fonts (Inter and its fallbacks) in the context unless they are there.
void use_kit_fonts(toolkit::Context& ctx);

}  // namespace veltrane::tools
