#include "update/release/download_update.h"

#include <optional>

#include "engine/bundle/sha256.h"
#include "platform/files/folders.h"
#include "platform/files/io_error.h"
#include "platform/files/lock_file.h"
#include "platform/files/stale_temporaries.h"
#include "update/files/cache_dir.h"
#include "update/files/tmp_file.h"
#include "update/release/saved_installer.h"

namespace veltrane::update {
namespace {

using Clock = std::chrono::steady_clock;

// A path as an escaped string in double quotes: each backslash and quote gets a backslash before it.
std::string quoted_path(std::string_view path) {
    std::string out = "\"";
    for (const char c : path) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The body's way into the temporary file: counted against "size", written, hashed, reported.
class BodyWriter {
public:
    BodyWriter(const Download& record, TemporaryFile& file, const DownloadProgress& progress,
               Clock::time_point& last_report)
        : record_(record), file_(file), progress_(progress), last_report_(last_report) {}

    std::optional<std::string> take(std::string_view chunk) {
        received_ += chunk.size();
        if (received_ > record_.size) return std::string(kLargerThanRecordText);
        const Result<void, IoError> written = file_.write_all(chunk.data(), chunk.size());
        if (!written)
            return os_error_text(written.error().os_error) + " at path " + quoted_path(file_.path());
        hash_.update({reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size()});
        const Clock::time_point now = Clock::now();
        if (received_ == record_.size || now - last_report_ >= kProgressInterval) {
            if (progress_) progress_(received_, record_.size);
            last_report_ = now;
        }
        return std::nullopt;
    }

    bool matches_record() { return received_ == record_.size && hash_.finish_hex() == record_.sha256; }

private:
    const Download& record_;
    TemporaryFile& file_;
    const DownloadProgress& progress_;
    Clock::time_point& last_report_;
    Sha256 hash_;
    std::uint64_t received_ = 0;
};

}  // namespace

Result<std::string, std::string> download_update(const Download& record, std::string_view product,
                                                 const DownloadProgress& progress, Clock::time_point& last_report,
                                                 const UpdateClientSettings& client_settings,
                                                 const std::atomic<bool>* cancel) {
    const Result<std::string, std::string> folder = update_cache_dir(product);
    if (!folder) return fail(folder.error());
    Result<UpdateClient, std::string> client = create_update_client(client_settings);
    if (!client) return fail(client.error());
    // The failure names the folder: "File exists" alone says nothing of a dangling link in its place.
    if (auto made = ensure_directory(*folder); !made) return fail(made.error().message);

    // Held until the end: dropping it closes the lock file, which releases the lock.
    const Result<ExclusiveLockFile, LockFileError> lock = try_lock_file(*folder + "/download.lock");
    if (!lock) {
        if (lock.error().failure == LockFailure::CannotOpen) return fail(os_error_text(lock.error().error.os_error));
        return fail(std::string(kDownloadBusyText));
    }

    // What a killed download left (up to an installer's size) goes before a new one starts; no other copy can
    // be writing one while we hold the lock.
    sweep_stale_temporaries(*folder, kTmpFilePrefix, "");

    const std::string target = *folder + "/" + record.file_name;
    if (verify_saved_installer(target, record)) return target;

    // Deleted when dropped on any failure below.
    Result<TemporaryFile, std::string> file = create_tmp_file(*folder);
    if (!file) return fail(file.error());
    BodyWriter writer(record, *file, progress, last_report);
    const BodySink sink = [&writer](std::string_view chunk) { return writer.take(chunk); };
    const HeadCheck head = [&record](long status, std::optional<std::uint64_t> length) -> std::optional<std::string> {
        if (status != 200 || (length && *length != record.size)) return std::string(kUnexpectedResponseText);
        return std::nullopt;
    };
    const Result<long, std::string> status = client->get(record.url, std::nullopt, sink, head, cancel);
    // A connection closed early leaves a short body, which the digest check below names.
    if (!status && !client->ended_early()) return fail(status.error());
    if (!writer.matches_record()) return fail(std::string(kDigestMismatchText));

    const Result<void, IoError> synced = file->sync();
    if (!synced) return fail(os_error_text(synced.error().os_error));
    const Result<void, IoError> persisted = file->persist(target, /*replace=*/true);
    if (!persisted) return fail(std::string(kPersistFailedLead) + os_error_text(persisted.error().os_error));
    return target;
}

}  // namespace veltrane::update
