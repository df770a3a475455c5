#pragma once
// Saving and opening a ".vtproject" bundle, two steps of the "Veltrane files" job runner. Every failure
// folds into one engine code: Write for a failed save, Project for a damaged project, TooLarge when the
// samples cannot be held, or the Track's own code when it refuses the samples. A failure of the bundle
// itself keeps the bundle's description as its cause.

#include <filesystem>
#include <string_view>
#include <utility>
#include <string>

#include "base/result.h"
#include "engine/api/engine_error.h"
#include "engine/api/job_progress.h"
#include "engine/bundle/bundle_reader.h"
#include "engine/documents/project_document.h"
#include "engine/documents/project_snapshot.h"
#include "engine/tracks/track.h"

namespace veltrane {

inline constexpr std::string_view kProjectAudioMediaType = "audio/x-interleaved-stereo-f32le";
inline constexpr std::string_view kSourceAudioEntry = "audio/source.f32";
inline constexpr std::string_view kReferenceAudioEntry = "audio/reference.f32";

// The document a save writes for `snapshot`.
project::Document project_document_of(const ProjectSnapshot& snapshot);

// The final path of the written bundle.
Result<std::filesystem::path, EngineFailure> save_project_job(const std::filesystem::path& target,
                                                            const ProjectSnapshot& snapshot,
                                                            const ProgressSink& progress);

Result<ProjectSnapshot, EngineFailure> open_project_job(const std::filesystem::path& path, const ProgressSink& progress);

// The asset `entry` declared for `audio` as a new Track with the record's name.
Result<std::pair<std::string, SharedTrack>, EngineFailure> load_project_audio(
    const OpenedBundle<project::Document>& opened, std::string_view entry, const project::Audio& audio,
    const ProgressSink& progress);

}  // namespace veltrane
