#pragma once
// The export job's progress reporter as the core's file writers see it.

#include "core/audio/wav/write_progress.h"
#include "engine/api/job_progress.h"

namespace veltrane {

class ReporterWriteProgress final : public WriteProgress {
public:
    explicit ReporterWriteProgress(ProgressReporter& reporter) : reporter_(reporter) {}

    void store(float progress) override { store_progress(reporter_, progress); }
    bool cancel_requested() const override { return reporter_.cancel_requested(); }

private:
    ProgressReporter& reporter_;
};

}  // namespace veltrane
