#pragma once
// The per-user folders of the XDG base directory layout: application data, cache and configuration.
// A variable that is unset, empty or not an absolute path is ignored, as the layout prescribes, and the
// folder under $HOME is used instead.

#include <string>

#include "base/result.h"
#include "platform/files/io_error.h"

namespace veltrane {

// $XDG_DATA_HOME, else $HOME/.local/share (roaming application data).
Result<std::string, IoError> data_home();
// $XDG_CACHE_HOME, else $HOME/.cache (local application data, download caches).
Result<std::string, IoError> cache_home();
// $XDG_CONFIG_HOME, else $HOME/.config.
Result<std::string, IoError> config_home();

// The folder of this application inside `base`: `base`/com.ostrelsoftware.veltrane.
std::string application_folder(const std::string& base);

// Creates the folder and any missing parents (new ones private to the user, mode 0700). An existing
// folder is fine; an existing file of another kind is an error.
Result<void, IoError> ensure_directory(const std::string& path);

}  // namespace veltrane
