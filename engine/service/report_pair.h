#pragma once
// The reports of two Patches measured together: usually the main program's and a candidate's.

#include "engine/service/comparison_outcome.h"
#include "engine/service/mix_report.h"

namespace veltrane {

struct ReportPair {
    MixReport first;
    MixReport second;
};

}  // namespace veltrane
