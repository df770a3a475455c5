#include "engine/audition/mix_assist.h"

#include "engine/assist/assist_proposals.h"
#include "engine/assist/reference_profile.h"
#include "engine/audition/comparison_upkeep.h"

namespace veltrane {

AuditionController::AuditionController(WakeHandle wake, ComparisonWorkerStarter start_worker)
    : wake_(std::move(wake)), start_worker_(std::move(start_worker)) {}

// Sets `step` to Waiting or NoSignal when there is no profile to work from yet.
std::optional<ReferenceProfile> AuditionController::reference_profile(const MixAssistSignal& signal,
                                                                      MixAssistStep& step) {
    if (signal.live_input) {
        if (!signal.live || !(signal.live->coverage >= 1.0f)) {
            step = MixAssistStep::Waiting;
            return std::nullopt;
        }
        step = MixAssistStep::NoSignal;
        return summarize_live_analysis(*signal.live);
    }
    if (signal.analysis == nullptr) {
        step = signal.job_running ? MixAssistStep::Waiting : MixAssistStep::NoSignal;
        return std::nullopt;
    }
    step = MixAssistStep::NoSignal;
    if (!signal.track) return std::nullopt;
    const TrackAnalysis& analysis = *signal.analysis;
    return build_reference_profile(signal.track->rate(), analysis.average, analysis.integrated, analysis.true_peak,
                                   analysis.typical_peak);
}

SharedComparisonSource AuditionController::comparison_source(const MixAssistSignal& signal) const {
    if (signal.live_input) return signal.live_excerpt;
    if (signal.track && signal.analysis) {
        return std::make_shared<const ComparisonSource>(
            select_audition_passage(signal.track, *signal.analysis, signal.selection));
    }
    return nullptr;
}

MixAssistStep AuditionController::start_mix_assist(const MixAssistSignal& signal) {
    if (!armed_) return MixAssistStep::Idle;
    if (session_) {
        armed_ = false;
        return MixAssistStep::Idle;
    }
    MixAssistStep step = MixAssistStep::NoSignal;
    const std::optional<ReferenceProfile> profile = reference_profile(signal, step);
    if (step == MixAssistStep::Waiting) return step;
    armed_ = false;
    if (!profile) return MixAssistStep::NoSignal;

    commit_pending_edit(main_);
    Result<AssistProposals, ApiError> proposals = build_assist_proposals(main_, *profile);
    if (!proposals) return MixAssistStep::NoSignal;
    AuditionSession session = audition_session_from_proposals(std::move(proposals).value());

    // Without a worker the proposals stay usable, only without their measurements.
    SharedComparisonSource source = signal.comparison_allowed ? comparison_source(signal) : nullptr;
    if (source) {
        Result<std::unique_ptr<ComparisonWorker>, ThreadStartError> worker = start_worker_(std::move(source), wake_);
        if (worker) rebuild_comparison(session, make_comparison_link(std::move(worker).value()), main_);
    }
    session_ = std::move(session);
    return MixAssistStep::Started;
}

Patch AuditionController::render_patch() const {
    if (session_) {
        if (std::optional<Patch> selected = selected_effective_patch(*session_)) return *selected;
    }
    return effective_patch(main_.current());
}

Result<void, ApiError> AuditionController::keep_session_choice() {
    if (!session_) return {};
    ProgramEdit edit = apply_session_choice(*session_, main_);
    if (!edit) return fail(edit.error());
    session_.reset();
    return {};
}

}  // namespace veltrane
