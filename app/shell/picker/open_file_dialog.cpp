/*
 * Gathers from the studio's state what a file dialog of a given kind needs and passes it to the
 * dialog host. The kind decides the title, the extensions, the proposed file name and which open
 * file's folder comes first. The result is the host's own: false while another dialog is pending.
 */
#include "app/shell/picker/open_file_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/mix_assist_run.h"
#include "app/shell/picker/file_dialog_host.h"
#include "app/shell/studio_state.h"
#include "app/text/app_catalog.h"

namespace veltrane {
namespace {

bool is_export(DialogKind kind) {
    return kind == DialogKind::ExportWav16 || kind == DialogKind::ExportWav24 || kind == DialogKind::ExportWavFloat32;
}

std::optional<std::string> default_name(const StudioState& app, DialogKind kind) {
    const std::string_view source_name = app.files.source ? std::string_view(app.files.source->name) : "";
    if (is_export(kind)) return export_default_name(source_name);
    if (kind == DialogKind::SaveProject) return project_default_name(app.project_path, source_name);
    if (kind == DialogKind::SavePreset) return std::string(kPresetDefaultName);
    // Kinds without a proposed name open files; the portal backend saves exactly when a name is
    // present.
    return std::nullopt;
}

// The files the program has open, the one a dialog of the kind is about first: the project for the
// project dialogs, else the audio source.
std::vector<std::string> current_files(const StudioState& app, DialogKind kind) {
    std::vector<std::string> files;
    const bool about_projects = kind == DialogKind::OpenProject || kind == DialogKind::SaveProject;
    const std::optional<std::string> source = app.files.source ? app.files.source->path : std::nullopt;
    for (const std::optional<std::string>* file : {&app.project_path, &source}) {
        if (*file) files.push_back(**file);
    }
    // With both files open the list is project, source; reversing it puts the source's folder
    // first for audio, export and preset dialogs.
    if (!about_projects) std::reverse(files.begin(), files.end());
    return files;
}

}  // namespace

bool open_file_dialog(StudioState& app, DialogKind kind, ui_kit::LanguageCode language) {
    // The result is ignored: the dialog is asked for either way.
    if (kind == DialogKind::SavePreset || is_export(kind)) (void)keep_proposal_choice(app);
    const DialogKindSpec spec = dialog_kind_spec(kind);
    const std::string_view title = translate_app_text(language, spec.title);
    DialogRequest request = validated_dialog_request(title, spec.extensions, default_name(app, kind));
    // Must come before opening, as the host builds the start folders from these files while it
    // opens.
    set_file_dialog_current_files(app.dialogs, current_files(app, kind));
    return open_file_dialog_async(app.dialogs, kind, std::move(request), app.wake);
}

}  // namespace veltrane
