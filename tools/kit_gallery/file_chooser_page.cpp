/*
 * Shows one file chooser per page over real files in a temporary folder. Each page function hands
 * draw_with two function-local statics and a builder; draw_with runs the builder on the first
 * frame and again when the interface language changes, then draws the kept state. The builder
 * opens a chooser from gallery_request and drives it into the state on show. The three pages share
 * the folder, made when the first of them needs it, but each keeps its own chooser.
 */
#include "tools/kit_gallery/file_chooser_page.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app/shell/picker/chooser_view.h"
#include "app/text/app_catalog.h"
#include "tools/kit_gallery/page_columns.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::tools {
namespace {

namespace fs = std::filesystem;

// A session folder a person might keep: folders, audio takes in several formats and a text file the
// audio filter leaves out. Made once per run in a private temporary folder, removed when the program ends.
class SessionsFolder {
public:
    // mkdtemp overwrites the six X characters in place, so the pattern must be writable and end in
    // them. On failure parent_ and root_ stay empty: root() gives an empty path and the destructor
    // removes nothing.
    SessionsFolder() {
        std::string pattern = (fs::temp_directory_path() / "veltrane-gallery-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        parent_ = pattern;
        const fs::path root = parent_ / "Album sessions";
        // create_directories also makes "Album sessions" on the way, which the files below need.
        for (const char* name : {"Bounces", "Reference tracks", "Stems"}) fs::create_directories(root / name);
        for (const char* name : {"Bass DI.aiff", "Lead vocal comp.flac", "Mix A.wav", "Mix B (final).wav",
                                 "Rough mix 12-03.mp3", "Session notes.txt", "Strings room.m4a"})
            std::ofstream(root / name) << "take";
        root_ = root.string();
    }
    // The error code form reports a failed removal without an exception, which must not leave a
    // destructor.
    ~SessionsFolder() {
        std::error_code ignored;
        if (!parent_.empty()) fs::remove_all(parent_, ignored);
    }
    // A copy would own the same folder, and the first of the two to go would delete it under the
    // other.
    SessionsFolder(const SessionsFolder&) = delete;
    SessionsFolder& operator=(const SessionsFolder&) = delete;

    const std::string& root() const { return root_; }

private:
    fs::path parent_;
    std::string root_;
};

const std::string& sessions_folder() {
    static const SessionsFolder folder;
    return folder.root();
}

DialogRequest gallery_request(ui_kit::LanguageCode language, DialogKind kind, std::optional<std::string> save_name) {
    const DialogKindSpec spec = dialog_kind_spec(kind);
    return validated_dialog_request(translate_app_text(language, spec.title), spec.extensions, std::move(save_name));
}

// The chooser of one page, kept between frames; it starts again after the person chose or cancelled.
void show_page_chooser(toolkit::Context& ctx, ChooserState& chooser) {
    toolkit::Ui ui = page_column(ctx, "gallery.file-chooser.page", 20, 700);
    page_caption(ui, "The program's own file chooser, shown when no desktop portal answers");
    (void)show_chooser(ctx, chooser);
}

// The request holds an already translated title, so a new language needs a new chooser; what was
// typed or selected in the old one is lost.
template <typename Make>
void draw_with(toolkit::Context& ctx, std::optional<ChooserState>& chooser, std::optional<ui_kit::LanguageCode>& language,
               Make make) {
    const ui_kit::LanguageCode active = ui_kit::active_language(ctx);
    if (!chooser || language != active) {
        chooser = make(active);
        language = active;
    }
    show_page_chooser(ctx, *chooser);
}

}  // namespace

void draw_file_chooser_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    static std::optional<ChooserState> chooser;
    static std::optional<ui_kit::LanguageCode> language;
    draw_with(ctx, chooser, language, [](ui_kit::LanguageCode code) {
        ChooserState state = open_chooser(gallery_request(code, DialogKind::OpenAudio, std::nullopt), sessions_folder());
        // The row is looked up by name because its number depends on the listing; a row without an
        // entry is passed over.
        for (size_t row = 0; row < chooser_row_count(state); ++row) {
            const FolderEntry* entry = chooser_row_entry(state, row);
            if (entry && entry->name == "Mix B (final).wav") select_row(state, row);
        }
        return state;
    });
}

void draw_file_chooser_save_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    static std::optional<ChooserState> chooser;
    static std::optional<ui_kit::LanguageCode> language;
    draw_with(ctx, chooser, language, [](ui_kit::LanguageCode code) {
        ChooserState state = open_chooser(gallery_request(code, DialogKind::ExportWav24, "Mix B (final) - Veltrane.wav"),
                                          sessions_folder());
        // Set after opening, so the slash arrives like typed text and does not pass through
        // validated_dialog_request.
        state.name = "Bounces/Mix B - Veltrane.wav";
        (void)choose(state);  // refused: the name holds "/"
        return state;
    });
}

void draw_file_chooser_replace_page(toolkit::Context& ctx, const toolkit::Painter&, const GalleryResources&) {
    static std::optional<ChooserState> chooser;
    static std::optional<ui_kit::LanguageCode> language;
    draw_with(ctx, chooser, language, [](ui_kit::LanguageCode code) {
        ChooserState state = open_chooser(gallery_request(code, DialogKind::ExportWav16, "Mix A.wav"), sessions_folder());
        (void)choose(state);  // Mix A.wav exists: the question
        return state;
    });
}

}  // namespace veltrane::tools
