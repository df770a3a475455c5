/*
 * Builds the request that a file dialog is opened with, and the default names offered when saving.
 * A kind is looked up for its title, extensions and direction; the title and extensions then pass
 * through build_dialog_request, which normalises each extension and returns the first error it
 * meets. validated_dialog_request wraps this for constant input and turns an error into a failed
 * check.
 */
#include "app/shell/picker/dialog_request.h"

#include <algorithm>
#include <filesystem>

#include "base/unicode_text.h"

namespace veltrane {
namespace {

constexpr std::string_view kDefaultStem = "Veltrane";

// Built once on first use; the views point at string literals, so they stay valid for the whole
// run.
const std::vector<std::string_view>& audio_extensions() {
    static const std::vector<std::string_view> extensions{"wav", "aif", "aiff", "flac", "mp3", "ogg", "m4a"};
    return extensions;
}

// Upper case is missing because normalize_extension lowers the text first. A "." is refused too,
// so "tar.gz" is no valid extension.
bool is_extension_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The file name's stem as std::filesystem names it: a leading "." alone starts no extension.
std::string file_stem(std::string_view path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

DialogKindSpec dialog_kind_spec(DialogKind kind) {
    switch (kind) {
        case DialogKind::ExportWav16:
        case DialogKind::ExportWav24:
        case DialogKind::ExportWavFloat32: return {"Export", {"wav"}, true};
        case DialogKind::OpenAudio: return {"Open audio", audio_extensions(), false};
        case DialogKind::OpenProject: return {"Open project", {"vtproject"}, false};
        case DialogKind::SaveProject: return {"Save project", {"vtproject"}, true};
        case DialogKind::Reference: return {"Reference", audio_extensions(), false};
        case DialogKind::LoadPreset: return {"Load preset", {"veltrane"}, false};
        case DialogKind::SavePreset: return {"Save preset", {"veltrane"}, true};
    }
    // Reached only when `kind` holds a value outside the cases above. No return follows, so
    // check_failed must not come back.
    check_failed("a known dialog kind", __FILE__, __LINE__);
}

std::string export_default_name(std::string_view source_name) {
    const size_t dot = source_name.rfind('.');
    // "take.wav" has its dot at 4 and keeps "take"; a name without a dot falls back to the default
    // stem and gives "Veltrane - Veltrane.wav".
    const std::string_view stem = dot == std::string_view::npos ? kDefaultStem : source_name.substr(0, dot);
    return std::string(stem) + " - Veltrane.wav";
}

std::string project_default_name(const std::optional<std::string>& project_path, std::string_view source_name) {
    std::string stem;
    if (project_path) stem = file_stem(*project_path);
    // Without a project path the stem is still empty, so this one test covers both a missing and
    // an unusable path. Source "take.final.wav" then gives "take.final.vtproject".
    if (stem.empty() || !is_valid_utf8(stem)) stem = file_stem(source_name);
    if (stem.empty()) stem = kDefaultStem;
    return stem + ".vtproject";
}

std::string_view filter_error_name(FilterError::Kind kind) {
    switch (kind) {
        case FilterError::EmptyLabel: return "EmptyLabel";
        case FilterError::EmptyExtensions: return "EmptyExtensions";
        case FilterError::InvalidExtension: return "InvalidExtension";
    }
    return "InvalidExtension";
}

Result<std::string, FilterError> normalize_extension(std::string_view text) {
    // White space goes before the dots and is not trimmed again: " .WAV " becomes "wav", but ".
    // wav" keeps its inner space and is refused.
    std::string_view rest = trim_white_space(text);
    while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
    const std::string extension = to_ascii_lower_case(rest);
    // The empty test is needed because all_of is true for an empty range.
    const bool valid = !extension.empty() && std::all_of(extension.begin(), extension.end(), is_extension_character);
    if (!valid) return fail(FilterError{FilterError::InvalidExtension, std::string(text)});
    return extension;
}

Result<DialogRequest, FilterError> build_dialog_request(std::string_view title,
                                                        const std::vector<std::string_view>& extensions,
                                                        std::optional<std::string> save_name) {
    // The title also labels the filter, so a blank one leaves the filter without a label.
    const std::string_view label = trim_white_space(title);
    // Checked before the extensions, so a blank title is the error reported even when an extension
    // is bad as well.
    if (label.empty()) return fail(FilterError{FilterError::EmptyLabel, {}});
    DialogRequest request;
    request.title = std::string(title);

    DialogFilter filter{std::string(label), {}};
    for (const std::string_view text : extensions) {
        auto extension = normalize_extension(text);
        if (!extension) return fail(extension.error());
        filter.extensions.push_back(std::move(*extension));
    }
    // unique drops only neighbouring duplicates, so the sort must come first: "WAV", ".wav" and
    // "aif" end as "aif", "wav".
    std::sort(filter.extensions.begin(), filter.extensions.end());
    filter.extensions.erase(std::unique(filter.extensions.begin(), filter.extensions.end()), filter.extensions.end());
    // True only when no extensions were given, as an invalid one has already returned above.
    if (filter.extensions.empty()) return fail(FilterError{FilterError::EmptyExtensions, {}});

    request.filters.push_back(std::move(filter));
    request.save_name = std::move(save_name);
    return request;
}

DialogRequest validated_dialog_request(std::string_view title, const std::vector<std::string_view>& extensions,
                                       std::optional<std::string> save_name) {
    auto request = build_dialog_request(title, extensions, std::move(save_name));
    if (!request) {
        const std::string what =
            "validated product extensions: " + std::string(filter_error_name(request.error().kind));
        check_failed(what.c_str(), __FILE__, __LINE__);
    }
    return std::move(*request);
}

}  // namespace veltrane
