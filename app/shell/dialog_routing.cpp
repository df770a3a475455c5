/*
 * Sends a chosen path on to the job or request of its dialog kind, and decides whether saving
 * needs a dialog at all. Nothing is read or written here.
 */
#include "app/shell/dialog_routing.h"

#include "app/shell/job_submission.h"
#include "app/shell/picker/open_file_dialog.h"
#include "app/shell/studio_state.h"
#include "app/state/project_path.h"

namespace veltrane {
namespace {

// The extension is given without its dot: "take" with "wav" becomes "take.wav". An extension
// already there is kept, even a different one.
std::string with_default_extension(std::string path, std::string_view extension) {
    if (!path_extension(path)) path.append(".").append(extension);
    return path;
}

// Meant for the three export kinds; the 24-bit one is served by the default.
WavFormat export_format(DialogKind kind) {
    switch (kind) {
        case DialogKind::ExportWav16: return WavFormat::Pcm16;
        case DialogKind::ExportWavFloat32: return WavFormat::Float32;
        default: return WavFormat::Pcm24;
    }
}

}  // namespace

void open_picked_path(StudioState& app, toolkit::Context& ctx, DialogKind kind, std::string path) {
    // Comes before the switch, so the popup closes even when an export then finds no source track.
    app.page.welcome_open = false;
    switch (kind) {
        case DialogKind::ExportWav16:
        case DialogKind::ExportWav24:
        case DialogKind::ExportWavFloat32: {
            if (!app.files.source || !app.files.source->track) return;
            submit_job(app, job::ExportWav{with_default_extension(std::move(path), "wav"), app.files.source->track,
                                           export_format(kind)});
            return;
        }
        case DialogKind::OpenAudio:
        // Both kinds pass on only the path, so the dialog used does not decide whether it is
        // treated as audio or a project.
        case DialogKind::OpenProject: request_open(app, ctx, open_request::Path{std::move(path)}); return;
        case DialogKind::SaveProject: save_project_to(app, std::move(path)); return;
        case DialogKind::Reference: submit_job(app, job::LoadReference{std::move(path)}); return;
        case DialogKind::LoadPreset: submit_job(app, job::LoadPresetFile{std::move(path)}); return;
        case DialogKind::SavePreset:
            submit_job(app, job::SavePresetFile{with_default_extension(std::move(path), "veltrane")});
            return;
    }
}

void save_project_now(StudioState& app, ui_kit::LanguageCode language, bool save_as) {
    if (app.project_path && !save_as) {
        save_project_to(app, *app.project_path);
        return;
    }
    open_file_dialog(app, DialogKind::SaveProject, language);
}

}  // namespace veltrane
