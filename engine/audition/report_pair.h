#pragma once
// The reports of two Patches measured together: usually the main program's and a candidate's.

#include "engine/audition/mix_report.h"
#include "engine/audition/comparison_outcome.h"

namespace veltrane {

struct ReportPair {
    MixReport first;
    MixReport second;
};

}  // namespace veltrane
