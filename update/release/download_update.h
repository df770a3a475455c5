#pragma once
// One installer download into the update cache folder (files/cache_dir.h). The body streams to a ".tmp" file
// beside the target and is hashed as it arrives; it takes the record's "fileName" only when its length and
// SHA-256 match the record. One download at a time per product, across every running copy: "download.lock"
// in the folder, taken without waiting. Blocking; runs on the download worker's thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "update/release/release_record.h"
#include "update/release/update_client.h"

namespace veltrane::update {

inline constexpr std::string_view kDownloadBusyText = "Another instance is downloading this update.";
inline constexpr std::string_view kUnexpectedResponseText = "The download server returned an unexpected response.";
inline constexpr std::string_view kLargerThanRecordText = "The update is larger than its release record.";
inline constexpr std::string_view kDigestMismatchText = "The update does not match the published SHA-256.";

// Bytes received so far and the record's "size". Called on the downloading thread.
using DownloadProgress = std::function<void(std::uint64_t received, std::uint64_t total)>;

// Progress is reported when the whole size has arrived and otherwise at most once per this interval.
inline constexpr std::chrono::milliseconds kProgressInterval{120};

// The verified installer's path, or the failure's text. An installer that already verifies is answered at
// once, without a request. `last_report` is the time of the previous progress report (the worker sets it when
// it starts) and is moved on with each report. Setting `cancel` ends a running download with kCancelledText
// (update_client.h), leaving no temporary file.
Result<std::string, std::string> download_update(const Download& record, std::string_view product,
                                                 const DownloadProgress& progress,
                                                 std::chrono::steady_clock::time_point& last_report,
                                                 const UpdateClientSettings& client_settings = {},
                                                 const std::atomic<bool>* cancel = nullptr);

}  // namespace veltrane::update
