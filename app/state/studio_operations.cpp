/*
 * Picks the job by extension alone; even an empty path becomes an audio job.
 */
#include "app/state/studio_operations.h"

#include "app/state/project_path.h"

namespace veltrane {

JobKind classify_open_path(std::string path) {
    if (is_project_path(path)) return job::OpenProject{std::move(path)};
    return job::OpenAudio{std::move(path)};
}

}  // namespace veltrane
