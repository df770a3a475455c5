#pragma once
// Removes what writers killed mid-write left behind: named temporary files (temporary_file.h) that no
// running writer holds.

#include <string>
#include <string_view>

namespace veltrane {

// Removes every regular file in `directory` named `<prefix>` + six characters of [A-Za-z0-9] + `<suffix>`
// that no process holds locked. Nothing else is touched: not other names, not links, not a file a live
// writer holds. Best effort: a file that cannot be inspected is left alone.
void sweep_stale_temporaries(const std::string& directory, std::string_view prefix, std::string_view suffix);

}  // namespace veltrane
