#pragma once
// What a comparison of two Patches gives: the pair of reports, or the error of its first failed measurement.
// Kept apart from the comparison worker so that readers of an outcome need not know the worker.

#include <memory>
#include <variant>

#include "engine/api/engine_error.h"

namespace veltrane {

struct ReportPair;  // engine/audition/report_pair.h
using SharedReportPair = std::shared_ptr<const ReportPair>;

// A measured pair, or the error of its first failed measurement.
using ComparisonOutcome = std::variant<SharedReportPair, EngineError>;

}  // namespace veltrane
