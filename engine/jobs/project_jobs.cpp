/*
 * Saves a project snapshot as a bundle and opens one back into a snapshot. Saving turns the
 * snapshot into a small document and attaches the audio as raw f32 streams, one for the source and
 * one for an optional reference. Opening goes the other way: the document and the number of assets
 * are checked first, then load_project_audio copies each entry into a new track. Names, rates and
 * frame counts live in the document and the samples in the assets, so the two must agree before a
 * track is made.
 */
#include "engine/jobs/project_jobs.h"

#include <memory>
#include <vector>

#include "engine/bundle/bundle_writer.h"
#include "engine/documents/sample_streams.h"

namespace veltrane {
namespace {

// A Track's sample bytes as a bundle asset stream.
class TrackAssetStream final : public AssetStream {
public:
    TrackAssetStream(SharedTrack track, ProgressSink progress, uint64_t pass, uint64_t passes)
        : samples_(std::move(track), std::move(progress), pass, passes) {}

    Result<std::size_t, IoError> read(std::span<uint8_t> buffer) override { return samples_.read(buffer); }
    // The interface wants only success or failure here, so the position that seek answers is
    // dropped; seek_to_end passes it on.
    Result<void, IoError> seek_to_start() override {
        if (auto moved = samples_.seek(Samples::From::Start, 0); !moved) return fail(moved.error());
        return {};
    }
    Result<uint64_t, IoError> seek_to_end() override { return samples_.seek(Samples::From::End, 0); }

private:
    Samples samples_;
};

// Bytes from the bundle reader into the sample list.
class CollectorSink final : public AssetSink {
public:
    // Keeps only a reference, so the collector must outlive the sink and must not be emptied while
    // bytes are still arriving.
    explicit CollectorSink(SampleCollector& collector) : collector_(collector) {}
    Result<void, IoError> write(std::span<const uint8_t> bytes) override {
        if (auto taken = collector_.write(bytes); !taken) return fail(taken.error());
        return {};
    }

private:
    SampleCollector& collector_;
};

// Samples are interleaved stereo, so 96,000 of them are 48,000 frames. load_project_audio later
// holds the asset's size against this count.
project::Audio audio_record(const SnapshotAudio& audio) {
    return {audio.name, audio.audio->rate(), audio.audio->samples().size() / 2};
}

LocalAsset audio_asset(std::string_view entry, std::string_view original_name, const SharedTrack& track,
                       const ProgressSink& progress, uint64_t pass, uint64_t passes) {
    return {std::string(entry), std::string(original_name), std::string(kProjectAudioMediaType),
            std::make_unique<TrackAssetStream>(track, progress, pass, passes)};
}

SnapshotAudio snapshot_audio(std::pair<std::string, SharedTrack> loaded) {
    return {std::move(loaded.first), std::move(loaded.second)};
}

}  // namespace

// Copies without checking, so callers validate the result. Both audio handles are dereferenced and
// must not be null where present.
project::Document project_document_of(const ProjectSnapshot& snapshot) {
    project::Document document;
    document.product = std::string(kProjectProduct);
    document.schema_version = kProjectSchemaVersion;
    document.source = audio_record(snapshot.source);
    if (snapshot.reference) document.reference = audio_record(*snapshot.reference);
    document.program = snapshot.program;
    document.timeline = {snapshot.play_position, snapshot.repeat, snapshot.selection};
    return document;
}

Result<std::filesystem::path, EngineFailure> save_project_job(const std::filesystem::path& target,
                                                              const ProjectSnapshot& snapshot,
                                                              const ProgressSink& progress) {
    const BundleSpec spec = project_bundle_spec();
    const project::Document document = project_document_of(snapshot);
    // The same check runs on opening, so a program that would be refused there is refused here,
    // before anything is written.
    if (!validate_project_program(document)) {
        return fail(EngineFailure{EngineError::Project, "the program holds a value outside its range"});
    }

    // Two passes are counted for each audio asset, and each stream is numbered by its asset's
    // position: source 0, reference 1.
    const uint64_t passes = snapshot.reference ? 4 : 2;
    std::vector<LocalAsset> assets;
    assets.push_back(audio_asset(kSourceAudioEntry, "source.f32", snapshot.source.audio, progress, 0, passes));
    if (snapshot.reference) {
        assets.push_back(
            audio_asset(kReferenceAudioEntry, "reference.f32", snapshot.reference->audio, progress, 1, passes));
    }
    // The document is written through a callback that holds it by reference, while the streams
    // move into the call together with their own track handles.
    Result<std::filesystem::path, BundleError> written = write_project_bundle(
        spec, target, [&](JsonWriter& out) { write_project_document(out, document); }, std::move(assets));
    if (!written) return fail(EngineFailure{EngineError::Write, written.error().text()});
    return *written;
}

Result<std::pair<std::string, SharedTrack>, EngineFailure> load_project_audio(
    const OpenedBundle<project::Document>& opened, std::string_view entry, const project::Audio& audio,
    const ProgressSink& progress) {
    const std::string quoted = std::string("\"").append(entry).append("\"");
    const auto refused = [](EngineError error, std::string cause) {
        return fail(EngineFailure{error, std::move(cause)});
    };
    // This product could wrap for a huge count, but the loop below accepts only frames up to
    // UINT64_MAX / 8, and `samples` is first used after that.
    const uint64_t samples = audio.frames * 2;
    bool declared = false;
    for (const AssetManifest& asset : opened.manifest.assets) {
        // A frame is two floats of four bytes, so 48,000 frames must be declared as exactly
        // 384,000 bytes. The range test stands before the multiplication so that a wrapped product
        // cannot match by chance.
        declared = declared || (asset.entry == entry && asset.media_type == kProjectAudioMediaType &&
                                audio.frames <= UINT64_MAX / 8 && asset.size_bytes == audio.frames * 8);
    }
    if (!declared) {
        return refused(EngineError::Project, "the bundle declares no entry " + quoted + " of " +
                                                 std::to_string(audio.frames) + " stereo f32 frames");
    }

    std::optional<SampleCollector> collector = SampleCollector::create(progress, samples);
    if (!collector) {
        return refused(EngineError::TooLarge, "entry " + quoted + " holds " + std::to_string(audio.frames) +
                                                  " frames, more than the limit of " + std::to_string(kMaxTrackFrames));
    }
    CollectorSink sink(*collector);
    if (auto copied = open_declared_asset(opened, entry, sink); !copied) {
        return refused(EngineError::Project, copied.error().text());
    }
    // The manifest only declared the size; this checks what was really copied, with no partial
    // sample left over and exactly two samples for each frame.
    if (collector->pending_bytes() != 0 || collector->samples().size() != samples) {
        return refused(EngineError::Project, "entry " + quoted + " does not hold whole stereo f32 frames");
    }

    // Empties the collector, so neither it nor the sink may be used from here on. The rate comes
    // from the document, and a refusal names it in the cause.
    Result<SharedTrack, EngineError> track = track_from_interleaved(audio.rate, std::move(*collector).take_samples());
    if (!track) {
        return refused(track.error(), "entry " + quoted + " at " + std::to_string(audio.rate) + " Hz is no track (" +
                                          std::string(engine_error_name(track.error())) + ")");
    }
    return std::pair<std::string, SharedTrack>{audio.name, std::move(*track)};
}

Result<ProjectSnapshot, EngineFailure> open_project_job(const std::filesystem::path& path,
                                                        const ProgressSink& progress) {
    const auto invalid = [](std::string cause) {
        return fail(EngineFailure{EngineError::Project, std::move(cause)});
    };
    const BundleSpec spec = project_bundle_spec();
    const DocumentReader<project::Document> reader = read_project_document;
    Result<OpenedBundle<project::Document>, BundleError> opened = read_project_bundle(spec, path, reader);
    if (!opened) return invalid(opened.error().text());
    const project::Document& document = opened->document;
    if (!validate_project_program(document)) return invalid("the project's program holds a value outside its range");
    const bool has_reference = document.reference.has_value();
    const std::size_t expected_assets = has_reference ? 2u : 1u;
    // The count must match exactly. Since each named entry must also be found below, a bundle with
    // an extra or missing asset does not open.
    if (opened->manifest.assets.size() != expected_assets) {
        return invalid("the bundle holds " + std::to_string(opened->manifest.assets.size()) +
                       " assets; the project names " + std::to_string(expected_assets));
    }

    // The last two arguments are a start and a width: a source alone fills the whole bar, while
    // with a reference each of the two fills half.
    auto source = load_project_audio(*opened, kSourceAudioEntry, document.source,
                                     progress_subrange(progress, 0.0f, has_reference ? 0.5f : 1.0f));
    if (!source) return fail(std::move(source.error()));
    // Filled step by step but returned only at the end, so a failed reference fails the whole
    // opening instead of giving a project without one.
    ProjectSnapshot snapshot;
    snapshot.source = snapshot_audio(std::move(*source));
    if (has_reference) {
        auto reference = load_project_audio(*opened, kReferenceAudioEntry, *document.reference,
                                            progress_subrange(progress, 0.5f, 0.5f));
        if (!reference) return fail(std::move(reference.error()));
        snapshot.reference = snapshot_audio(std::move(*reference));
    }
    // These fields mirror the ones project_document_of stores, so a field added to the snapshot
    // needs a line in both places.
    snapshot.selection = document.timeline.selection;
    snapshot.play_position = document.timeline.position;
    snapshot.repeat = document.timeline.repeat;
    snapshot.program = document.program;
    return snapshot;
}

}  // namespace veltrane
