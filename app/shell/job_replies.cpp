#include "app/shell/job_replies.h"

#include <filesystem>

#include "engine/api/program.h"

namespace veltrane {
namespace {

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

void set_status(StudioFiles& files, std::string_view status) { files.status = std::string(status); }

// The file name of a path, lossy where it is not valid text; empty without a path.
std::string file_name_of(const std::optional<std::string>& path) {
    return path ? std::filesystem::path(*path).filename().string() : std::string();
}

LoadedAudio loaded_from_path(std::optional<std::string> path, SharedTrack track, std::optional<TrackAnalysis> analysis) {
    std::string name = file_name_of(path);
    return LoadedAudio{std::move(path), std::move(name), std::move(track), std::move(analysis)};
}

void install_source(StudioFiles& files, std::optional<std::string> path, SharedTrack track,
                    std::optional<TrackAnalysis> analysis) {
    files.source = loaded_from_path(std::move(path), std::move(track), std::move(analysis));
    files.level_measurement.reset();
}

std::optional<LoadedAudio> project_audio(const std::optional<SnapshotAudio>& audio,
                                         std::optional<TrackAnalysis> analysis) {
    if (!audio) return std::nullopt;
    return LoadedAudio{std::nullopt, audio->name, audio->audio, std::move(analysis)};
}

}  // namespace

void show_job_error_status(StudioFiles& files, EngineError error) {
    const auto both = [&](std::string_view text) {
        set_status(files, text);
        files.failure = std::string(text);
    };
    switch (error) {
        case EngineError::Cancelled: set_status(files, "Ready"); return;
        case EngineError::Project: both("Invalid project"); return;
        case EngineError::Rate:
        case EngineError::Device:
        case EngineError::Input: both("Device unavailable"); return;
        case EngineError::Busy: both("Finish the current task first"); return;
        default: both("File error"); return;
    }
}

void apply_job_reply(StudioFiles& files, ProgramHistory& history, JobReply reply) {
    std::visit(
        Overloaded{
            [&](reply::TrackDecoded& decoded) {
                install_source(files, std::move(decoded.path), std::move(decoded.track), std::nullopt);
                set_status(files, "Analyzing");
            },
            [&](reply::AudioOpened& opened) {
                // Normally the track TrackDecoded installed; the analysis completes it.
                install_source(files, std::move(opened.path), std::move(opened.track), std::move(opened.analysis));
                set_status(files, "Ready");
            },
            [&](reply::ProjectOpened& opened) {
                if (!reset_program_history(history, opened.snapshot.program)) {
                    show_job_error_status(files, EngineError::Project);
                    return;
                }
                files.source = *project_audio(opened.snapshot.source, std::move(opened.source_analysis));
                files.reference = project_audio(opened.snapshot.reference, std::move(opened.reference_analysis));
                files.level_measurement.reset();
                files.saved_project = std::move(opened.snapshot);
                set_status(files, "Ready");
            },
            [&](reply::ProjectSaved& saved) {
                files.saved_project = std::move(saved.snapshot);
                set_status(files, "Saved");
            },
            [&](reply::ReferenceOpened& opened) {
                files.reference = loaded_from_path(std::move(opened.path), std::move(opened.track), std::move(opened.analysis));
                set_status(files, "Ready");
            },
            [&](reply::Exported&) { set_status(files, "Saved"); },
            [&](reply::PresetSaved&) { set_status(files, "Saved"); },
            [&](reply::PresetLoaded& loaded) {
                set_status(files, apply_scene_patch_document(history, loaded.patch) ? "Ready" : "File error");
            },
            [&](reply::LevelAdjusted& adjusted) {
                // The user may have moved a dial while the job measured; its result belongs to the old mix.
                if (effective_patch(history.current()) != adjusted.patch) {
                    set_status(files, kMixChangedStatus);
                    return;
                }
                if (!apply_scene_patch(history, adjusted.adjustment.patch)) {
                    set_status(files, "File error");
                    return;
                }
                files.level_measurement = std::move(adjusted.adjustment);
                set_status(files, "Measured");
            },
            [&](reply::JobFailed& failed) { show_job_error_status(files, failed.error); },
        },
        reply);
}

void poll_job_replies(JobQueue& jobs, StudioFiles& files, ProgramHistory& history) {
    while (std::optional<JobReply> reply = jobs.try_receive()) apply_job_reply(files, history, std::move(*reply));
    jobs.submit_parked();
}

}  // namespace veltrane
