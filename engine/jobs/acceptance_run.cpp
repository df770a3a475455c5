/*
 * Renders the demo clip with the default program, checks the result and writes it out as raw
 * samples and a JSON report. run_acceptance_smoke leads the way: render, check_acceptance_render,
 * acceptance_report_json, then write_outputs. Nothing in the output folder is touched until the
 * render has passed its check. Both outputs are fully written as temporaries before either
 * replaces an earlier one.
 */
#include "engine/jobs/acceptance_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>

#include "platform/files/atomic_output_file.h"
#include "core/audio/wav/buffered_writer.h"
#include "base/version.h"
#include "core/mixbus/factory_presets.h"
#include "engine/api/program.h"
#include "engine/json/json_writer.h"
#include "engine/tracks/demo_clip.h"
#include "engine/jobs/offline_render.h"

namespace veltrane {
namespace {

static_assert(std::endian::native == std::endian::little, "the preview is written in the machine's byte order");

Result<void, IoError> write_preview(AtomicOutputFile& preview, const Track& rendered) {
    BufferedWriter writer(preview.temporary);
    for (const float sample : rendered.samples()) {
        if (auto put = writer.put(&sample, sizeof sample); !put) return put;
    }
    // The last samples may still sit in the writer's buffer, so a write error can first appear
    // here and has to be returned.
    return writer.flush();
}

// A later failure must not leave the new preview beside an old report, so the old report goes first.
Result<void, IoError> remove_old_report(const std::string& path) {
    // A report that was never there counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
    return fail(io_error_from_errno(errno, "remove", path));
}

Result<void, IoError> write_outputs(const std::string& directory, const Track& rendered, const std::string& report) {
    auto report_file = begin_atomic_write(directory + "/report.json", true);
    if (!report_file) return fail(report_file.error());
    auto preview_file = begin_atomic_write(directory + "/preview.f32le", true);
    if (!preview_file) return fail(preview_file.error());

    if (auto written = write_preview(*preview_file, rendered); !written) return written;
    const std::string text = report + "\n";
    if (auto written = report_file->temporary.write_all(text.data(), text.size()); !written) return written;

    // The steps from here on change the visible files, so their order matters. With the old report
    // gone and the preview finished first, a failure at any point leaves no report rather than one
    // that describes another preview.
    if (auto removed = remove_old_report(report_file->target); !removed) return removed;
    if (auto finished = finish_atomic_write(std::move(preview_file).value()); !finished) return finished;
    return finish_atomic_write(std::move(report_file).value());
}

bool is_directory(const std::string& path) {
    // stat follows symbolic links, so a link to a directory is accepted.
    struct stat facts{};
    return ::stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

}  // namespace

std::optional<AcceptanceReport> check_acceptance_render(const Track& rendered, const MeterSnapshot& snapshot,
                                                        std::size_t expected_frames) {
    float peak = 0.0f;
    for (const float sample : rendered.samples()) {
        // Tested before the maximum is taken, because std::max(peak, NaN) would keep `peak` and
        // hide the bad sample.
        if (!std::isfinite(sample)) return std::nullopt;
        peak = std::max(peak, std::fabs(sample));
    }
    const bool true_peak_ok = std::isfinite(snapshot.true_peak) && snapshot.true_peak <= 0.0f;
    // The peak must exceed 0.0001, about -80 dB relative to full scale, for the render to count as
    // audible. A true peak of exactly 0 still passes.
    if (rendered.frames() != expected_frames || !std::isfinite(snapshot.integrated) || !true_peak_ok ||
        !(peak > 0.0001f)) {
        return std::nullopt;
    }
    return AcceptanceReport{rendered.frames(), rendered.rate(), snapshot.integrated, peak, snapshot.true_peak};
}

std::string acceptance_report_json(const AcceptanceReport& report) {
    std::string text;
    JsonWriter json(text, JsonStyle::Pretty);
    json.begin_object();
    // Written as a constant: a report exists only for a render that passed the loudness check
    // above.
    json.key("audible");
    json.boolean(true);
    json.key("channels");
    json.u64(2);
    json.key("frames");
    json.u64(report.frames);
    json.key("integratedLufs");
    json.f64(report.integrated_lufs);
    json.key("peak");
    json.f64(report.peak);
    json.key("product");
    json.string("veltrane");
    json.key("sampleRate");
    // "sampleRate" comes before "schema" in byte order, so a new key must be placed by its bytes
    // to keep the order.
    json.u64(report.sample_rate);
    json.key("schema");
    json.string("veltrane.acceptance-smoke.v1");
    json.key("truePeakDbtp");
    json.f64(report.true_peak_dbtp);
    json.key("version");
    json.string(kProductVersion);
    json.end_object();
    return text;
}

Result<std::string, std::string> run_acceptance_smoke(const std::string& output_directory) {
    const SharedTrack clip = synthesize_demo_clip();
    const Patch patch = effective_patch(default_history_program());
    auto rendered = render_for_acceptance(*clip, patch);
    if (!rendered) return fail(std::string(engine_error_message(rendered.error())));

    const auto report = check_acceptance_render(*rendered->track, rendered->snapshot, clip->frames());
    if (!report) return fail(std::string(kInvalidStereoMix));
    std::string text = acceptance_report_json(*report);

    if (!is_directory(output_directory)) {
        // is_directory answers just yes or no, so ENOENT stands in for the reason, whether the
        // path is absent or names something else.
        return fail(io_error_from_errno(ENOENT, "open output directory", output_directory).message);
    }
    if (auto written = write_outputs(output_directory, *rendered->track, text); !written) {
        return fail(written.error().message);
    }
    return text;
}

}  // namespace veltrane
