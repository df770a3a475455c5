#pragma once
// The update checker's temporary files: ".tmp" and six random letters or digits, created in the folder of the
// file they will replace (so the final rename stays on one file system), deleted when dropped unless persisted.

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/files/temporary_file.h"

namespace veltrane::update {

// The names' beginning, for sweeping what killed writers left (platform/files/stale_temporaries.h).
inline constexpr std::string_view kTmpFilePrefix = ".tmp";

// Begins the failure text of a temporary file that could not replace its target; the system's text follows.
inline constexpr std::string_view kPersistFailedLead = "failed to persist temporary file: ";

// A new file, open for writing; a name that exists already makes another draw. The error names the path tried.
Result<TemporaryFile, std::string> create_tmp_file(const std::string& folder);

}  // namespace veltrane::update
