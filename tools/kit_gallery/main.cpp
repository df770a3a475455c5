// kit_gallery: shows one page of the kit in a window.
//
//   kit_gallery --page NAME --theme dark|light --scale 1|2 [--lang TAG] [--screenshot FILE]
//
// The page's language is resolved from TAG as if it were the user's only preferred language (English
// without --lang). The usage text lists the pages and the languages' tags.
//
// With --screenshot the first settled frame is written to FILE as PNG and the program ends.

#include <cstdio>
#include <string>
#include <string_view>

#include "toolkit/shell/gl_renderer.h"
#include "toolkit/shell/run_native.h"
#include "tools/kit_gallery/gallery_pages.h"
#include "ui_kit/fonts/kit_fonts.h"
#include "ui_kit/i18n/language_code.h"

namespace {

using namespace veltrane;

struct GalleryArgs {
    std::string page = "shapes";
    bool dark = true;
    float scale = 1.0f;
    std::string language = "en";
    std::optional<std::string> screenshot;
};

int usage() {
    std::fputs("usage: kit_gallery --page NAME --theme dark|light --scale 1|2 [--lang TAG] [--screenshot FILE]\npages:", stderr);
    for (const auto& page : tools::gallery_pages()) std::fprintf(stderr, " %.*s", int(page.name.size()), page.name.data());
    std::fputs("\nlanguages:", stderr);
    for (const ui_kit::Language& language : ui_kit::LANGUAGES) {
        std::fprintf(stderr, " %.*s", int(language.tag.size()), language.tag.data());
    }
    std::fputs("\n", stderr);
    return 2;
}

class GalleryApp final : public toolkit::shell::App {
public:
    GalleryApp(toolkit::Context& ctx, const tools::GalleryPageEntry& page, bool dark, const std::string& language)
        : page_(page), dark_(dark), resources_(tools::make_gallery_resources(ctx)) {
        tools::set_up_gallery_page(ctx, page_, language);
    }
    // As the program does: a language changed on a page moves the CJK font to that language's face.
    void frame_logic(toolkit::Context& ctx) override { ui_kit::follow_language_in_cjk_font(ctx); }
    void frame_ui(toolkit::Context& ctx) override {
        if (!logged_) {
            std::fprintf(stderr, "GL_RENDERER: %s\n", toolkit::shell::GlRenderer::renderer_name().c_str());
            logged_ = true;
        }
        tools::theme_gallery_frame(ctx, page_, dark_);
        const toolkit::Painter painter = ctx.layer_painter(toolkit::LayerId::background());
        page_.draw(ctx, painter, resources_);
    }
    toolkit::Color32 clear_colour(const toolkit::Style& style) const override { return style.visuals.panel_fill; }

private:
    tools::GalleryPageEntry page_;
    bool dark_;
    tools::GalleryResources resources_;
    bool logged_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    GalleryArgs args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string_view value = argv[++i];
        if (arg == "--page") {
            args.page = value;
        } else if (arg == "--theme" && (value == "dark" || value == "light")) {
            args.dark = value == "dark";
        } else if (arg == "--scale" && (value == "1" || value == "2")) {
            args.scale = value == "1" ? 1.0f : 2.0f;
        } else if (arg == "--lang" && ui_kit::parse_language_tag(value) != ui_kit::language::None) {
            args.language = value;
        } else if (arg == "--screenshot") {
            args.screenshot = std::string(value);
        } else {
            return usage();
        }
    }
    const tools::GalleryPageEntry* page = nullptr;
    for (const auto& entry : tools::gallery_pages()) {
        if (entry.name == args.page) page = &entry;
    }
    if (!page) return usage();

    toolkit::shell::NativeOptions options;
    options.title = "Kit gallery: " + args.page;
    options.app_id = "com.ostrelsoftware.veltrane.gallery";
    options.inner_size = page->window_size;
    options.zoom_factor = args.scale;
    options.screenshot = args.screenshot;
    const tools::ScreenshotTiming timing = tools::screenshot_timing(*page);
    options.screenshot_last_frame = timing.last_frame;
    options.screenshot_timeout = timing.timeout;
    const auto error = toolkit::shell::run_native(options, [&](toolkit::shell::CreationContext& creation, std::string&) {
        return std::make_unique<GalleryApp>(*creation.context, *page, args.dark, args.language);
    });
    if (error) {
        std::fprintf(stderr, "kit_gallery: %s\n", error->message.c_str());
        return 1;
    }
    return 0;
}
