/*
 * Turns an armed Mix Assist run into an audition session and decides which Patch is heard. Called
 * once per frame, start_mix_assist derives a reference profile from the live input or the track
 * analysis, builds proposals against the main program and, where a source exists, links a
 * comparison worker to them. render_patch and keep_session_choice then work on the installed
 * session.
 */
#include "engine/audition/mix_assist.h"

#include "base/numbers.h"
#include "engine/assist/assist_proposals.h"
#include "engine/assist/reference_profile.h"
#include "engine/audition/comparison_upkeep.h"

namespace veltrane {

AuditionController::AuditionController(WakeHandle wake, ComparisonWorkerStarter start_worker)
    : wake_(std::move(wake)), start_worker_(std::move(start_worker)) {}

// Sets `step` to Waiting or NoSignal when there is no profile to work from yet; `cause` says why there is
// none.
std::optional<ReferenceProfile> AuditionController::reference_profile(const MixAssistSignal& signal,
                                                                      MixAssistStep& step, std::string& cause) {
    if (signal.live_input) {
        // The negated comparison also treats a NaN coverage as not yet complete.
        if (!signal.live || !(signal.live->coverage >= 1.0f)) {
            step = MixAssistStep::Waiting;
            return std::nullopt;
        }
        // Step and cause are filled in ahead of the result; the caller uses them if the summary
        // comes back empty.
        step = MixAssistStep::NoSignal;
        cause = "the live input carried no usable signal in the analysed windows";
        return summarize_live_analysis(*signal.live);
    }
    if (signal.analysis == nullptr) {
        // A running job may still deliver the analysis, so the run stays armed; otherwise it ends
        // here.
        step = signal.job_running ? MixAssistStep::Waiting : MixAssistStep::NoSignal;
        cause = "no analysed mix is loaded";
        return std::nullopt;
    }
    step = MixAssistStep::NoSignal;
    if (!signal.track) {
        cause = "no mix is loaded";
        return std::nullopt;
    }
    const TrackAnalysis& analysis = *signal.analysis;
    cause = "the mix's analysis holds no usable signal: integrated loudness " + format_number(analysis.integrated) +
            " LUFS, true peak " + format_number(analysis.true_peak) + " dBTP";
    return build_reference_profile(signal.track->rate(), analysis.average, analysis.integrated, analysis.true_peak,
                                   analysis.typical_peak);
}

// Null means there is nothing to compare on; the session then starts without measurements.
SharedComparisonSource AuditionController::comparison_source(const MixAssistSignal& signal) const {
    if (signal.live_input) return signal.live_excerpt;
    if (signal.track && signal.analysis) {
        return std::make_shared<const ComparisonSource>(
            select_audition_passage(signal.track, *signal.analysis, signal.selection));
    }
    return nullptr;
}

// Waiting leaves the run armed for the next frame. Every other answer leaves it disarmed, so a
// failure is reported once rather than on each frame.
MixAssistStep AuditionController::start_mix_assist(const MixAssistSignal& signal) {
    if (!armed_) return MixAssistStep::Idle;
    if (session_) {
        armed_ = false;
        return MixAssistStep::Idle;
    }
    MixAssistStep step = MixAssistStep::NoSignal;
    std::string cause;
    const std::optional<ReferenceProfile> profile = reference_profile(signal, step, cause);
    if (step == MixAssistStep::Waiting) return step;
    // Disarmed before the steps that can fail, so their early returns need not do it.
    armed_ = false;
    if (!profile) {
        no_signal_cause_ = std::move(cause);
        return MixAssistStep::NoSignal;
    }

    // Settles the pending edit first, so the proposals are built on a main program with no edit
    // left open.
    commit_pending_edit(main_);
    Result<AssistProposals, ApiError> proposals = build_assist_proposals(main_, *profile);
    if (!proposals) {
        no_signal_cause_ = "no proposal could be built from the analysis (" + std::string(proposals.error().code) +
                           ": " + std::string(proposals.error().subject) + ")";
        return MixAssistStep::NoSignal;
    }
    AuditionSession session = audition_session_from_proposals(std::move(proposals).value());

    // Without a worker the proposals stay usable, only without their measurements.
    SharedComparisonSource source = signal.comparison_allowed ? comparison_source(signal) : nullptr;
    if (source) {
        Result<std::unique_ptr<ComparisonWorker>, ThreadStartError> worker = start_worker_(std::move(source), wake_);
        if (worker) rebuild_comparison(session, make_comparison_link(std::move(worker).value()), main_);
    }
    // Installed last: a failure further up returns with session_ still empty.
    session_ = std::move(session);
    return MixAssistStep::Started;
}

Patch AuditionController::render_patch() const {
    if (session_) {
        // No Patch comes back from a frozen session, and the main program is then heard.
        if (std::optional<Patch> selected = selected_effective_patch(*session_)) return *selected;
    }
    return effective_patch(main_.current());
}

Result<void, ApiError> AuditionController::keep_session_choice() {
    if (!session_) return {};
    ProgramEdit edit = apply_session_choice(*session_, main_);
    // On an error the session stays open, so the choice is not lost and can be tried again.
    if (!edit) return fail(edit.error());
    session_.reset();
    return {};
}

}  // namespace veltrane
