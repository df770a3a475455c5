/*
 * Creates a temporary file under the shared name prefix and reduces a failure to its message text.
 */
#include "update/files/tmp_file.h"

namespace veltrane::update {

Result<TemporaryFile, std::string> create_tmp_file(const std::string& folder) {
    Result<TemporaryFile, IoError> file = TemporaryFile::create_in(folder, kTmpFilePrefix, "", TemporaryName::always_named);
    if (!file) return fail(file.error().message);
    return std::move(file).value();
}

}  // namespace veltrane::update
