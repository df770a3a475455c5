#pragma once
// The gallery's file chooser pages: the program's own chooser over a folder of generated session files,
// as the open form with a file selected ("file-chooser"), as the save form with a typed name refused for
// its "/" ("file-chooser-save"), and asking before it saves over a file ("file-chooser-replace").

#include "tools/kit_gallery/gallery_pages.h"

namespace veltrane::tools {

void draw_file_chooser_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_file_chooser_save_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);
void draw_file_chooser_replace_page(toolkit::Context& ctx, const toolkit::Painter& painter, const GalleryResources& res);

}  // namespace veltrane::tools
