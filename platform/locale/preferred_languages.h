#pragma once
// The user's preferred UI languages on Linux, in preference order: the entries of LANGUAGE (a colon list, as
// gettext reads it), then the first non-empty of LC_ALL, LC_MESSAGES and LANG. The names are passed on as
// written (de_DE.UTF-8, pt-BR, C); reading them into languages is the caller's job. Empty entries and names
// that are not valid UTF-8 are left out.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// Reads one environment variable; none when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
std::optional<std::string> process_environment(std::string_view name);

std::vector<std::string> preferred_ui_languages(const EnvironmentLookup& lookup = process_environment);

}  // namespace veltrane
