#pragma once
// The audition state of the studio: the main program history the user edits and at most one audition
// session beside it, with the Mix Assist run that makes a session of proposals from the loaded track or
// the live input and starts its comparison worker. The application shell owns one controller and calls it
// from its user-interface thread every frame.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "core/mixbus/patch.h"
#include "engine/analysis/track_analysis.h"
#include "engine/api/program_history.h"
#include "engine/api/wake_handle.h"
#include "engine/assist/live_profile.h"
#include "engine/audition/audition_session.h"
#include "engine/audition/comparison_source.h"
#include "engine/audition/comparison_worker.h"
#include "engine/tracks/track.h"

namespace veltrane {

inline constexpr std::string_view kNoSignalText = "No signal to analyze";

// What an armed Mix Assist run can work from this frame.
struct MixAssistSignal {
    bool live_input = false;                 // the session plays live input (or the program runs hosted)
    std::optional<LiveAnalysisTotals> live;  // the live analysis, with its coverage
    SharedComparisonSource live_excerpt;     // the captured live windows, when they form a source
    SharedTrack track;                       // the loaded track
    const TrackAnalysis* analysis = nullptr;  // its analysis, once it arrived
    std::optional<Passage> selection;
    bool job_running = false;  // the files worker runs a job (an analysis may still come)
    bool comparison_allowed = true;  // the files worker runs, so a comparison can be measured beside it
};

enum class MixAssistStep {
    Idle,      // not armed, or a session already exists
    Waiting,   // armed, waiting for signal or for the analysis
    NoSignal,  // disarmed with the status kNoSignalText
    Started,   // a proposal session was installed
};

using ComparisonWorkerStarter = std::function<Result<std::unique_ptr<ComparisonWorker>, ThreadStartError>(
    SharedComparisonSource, WakeHandle)>;

class AuditionController {
public:
    explicit AuditionController(WakeHandle wake, ComparisonWorkerStarter start_worker = spawn_comparison_worker);

    ProgramHistory& main() { return main_; }
    const ProgramHistory& main() const { return main_; }
    std::optional<AuditionSession>& session() { return session_; }
    const std::optional<AuditionSession>& session() const { return session_; }

    void arm_mix_assist() { armed_ = true; }
    void disarm_mix_assist() { armed_ = false; }
    bool mix_assist_armed() const { return armed_; }
    // The per-frame step of an armed run.
    MixAssistStep start_mix_assist(const MixAssistSignal& signal);
    // Why the last run that answered NoSignal found nothing to work from, for the technical details.
    const std::string& no_signal_cause() const { return no_signal_cause_; }

    // What the chain plays: the unfrozen session's chosen candidate, else the main effective Patch.
    Patch render_patch() const;
    // Brings the session's choice into the main program (one undo step) and ends the session; without a
    // session, nothing.
    Result<void, ApiError> keep_session_choice();
    // Ends the session, and with it its comparison worker.
    void close_session() { session_.reset(); }

private:
    std::optional<ReferenceProfile> reference_profile(const MixAssistSignal& signal, MixAssistStep& step,
                                                      std::string& cause);
    SharedComparisonSource comparison_source(const MixAssistSignal& signal) const;

    WakeHandle wake_;
    ComparisonWorkerStarter start_worker_;
    ProgramHistory main_ = create_program_history();
    std::optional<AuditionSession> session_;
    bool armed_ = false;
    std::string no_signal_cause_;
};

}  // namespace veltrane
