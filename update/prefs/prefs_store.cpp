#include "update/prefs/prefs_store.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include "engine/json/json_text.h"
#include "platform/clock/wall_clock.h"
#include "platform/files/folders.h"
#include "platform/files/lock_file.h"
#include "platform/files/stale_temporaries.h"
#include "update/files/maker_folder.h"
#include "update/files/tmp_file.h"
#include "update/release/semantic_version.h"

namespace veltrane::update {
namespace {

constexpr std::string_view kPrefsFile = "updates.json";
constexpr std::string_view kLockFile = "updates.lock";

// "No space left on device at path "/…/.tmpAb12Cd"", the path escaped as a JSON string.
std::string with_path(const IoError& error, const std::string& path) {
    std::string text = (error.os_error != 0 ? os_error_text(error.os_error) : error.message) + " at path ";
    append_json_string(text, path);
    return text;
}

// Steps after the lock: write the JSON to a temporary file in the folder, flush it and rename it over `path`.
// On any failure the temporary file is deleted and "updates.json" stays as it was.
Result<void, std::string> replace_prefs_file(const std::string& folder, const std::string& path, const Prefs& prefs) {
    Result<TemporaryFile, std::string> created = create_tmp_file(folder);
    if (!created) return fail(created.error());
    TemporaryFile file = std::move(created).value();
    const std::string json = write_prefs_json(prefs);
    if (auto written = file.write_all(json.data(), json.size()); !written)
        return fail(with_path(written.error(), file.path()));
    if (auto synced = file.sync(); !synced) return fail(synced.error().message);
    if (auto persisted = file.persist(path, true); !persisted)
        return fail(std::string(kPersistFailedLead) + os_error_text(persisted.error().os_error));
    sync_directory(folder);
    return {};
}

enum class LockWait { Wait, Try };

// The read-modify-write under the lock; nothing when `wait` is Try and another holder has the lock.
std::optional<Result<SavedPrefs, std::string>> save_prefs_file_locked(const std::string& path, const PrefsChange& change,
                                                                      const SecondsClock& clock, LockWait wait) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) return fail(std::string(kInvalidSettingsDirText));
    if (auto made = ensure_directory(folder); !made) return fail(made.error().message);
    // Held until the end of this call, failures and unwinding included: closing the file releases it.
    const std::string lock_path = (std::filesystem::path(folder) / kLockFile).string();
    Result<ExclusiveLockFile, LockFileError> lock = wait == LockWait::Wait ? lock_file(lock_path) : try_lock_file(lock_path);
    if (!lock) {
        const bool busy = lock.error().failure == LockFailure::Held && lock.error().error.os_error == EWOULDBLOCK;
        if (wait == LockWait::Try && busy) return std::nullopt;
        return fail(lock.error().error.message);
    }

    sweep_stale_temporaries(folder, kTmpFilePrefix, "");  // what killed saves left; no save runs but ours

    Result<Prefs, std::string> current = read_update_prefs(path);
    if (!current) return fail(current.error());
    const std::uint64_t now = clock ? clock() : wall_clock_seconds();
    SavedPrefs saved = apply_prefs_change(std::move(current).value(), change, now);
    if (auto replaced = replace_prefs_file(folder, path, saved.prefs); !replaced) return fail(replaced.error());
    return saved;
}

}  // namespace

Result<std::string, std::string> update_prefs_path(std::string_view product) {
    Result<std::string, IoError> config = config_home();
    if (!config) return fail(std::string(kNoConfigDirText));
    return (product_folder(*config, product) / kPrefsFile).string();
}

SavedPrefs apply_prefs_change(Prefs prefs, const PrefsChange& change, std::uint64_t now) {
    SavedPrefs saved;
    if (const auto* set = std::get_if<SetAutomaticChecks>(&change)) {
        prefs.automatic = set->value;
    } else if (const auto* check = std::get_if<RecordCheck>(&change)) {
        // A manual check always goes ahead; an automatic one only when allowed, and then once a day, or at once
        // when the clock went back behind the last check.
        saved.proceed = !check->automatic ||
                        (prefs.automatic && (now < prefs.last_check || now - prefs.last_check >= kAutomaticCheckInterval));
        if (saved.proceed) prefs.last_check = now;
    } else if (const auto* clear = std::get_if<ClearPending>(&change)) {
        saved.cleared = prefs.pending == clear->version;
        if (saved.cleared) prefs.pending.reset();
    } else if (const auto* pending = std::get_if<SetPending>(&change)) {
        prefs.pending = pending->version;
    }
    saved.prefs = std::move(prefs);
    return saved;
}

Result<SavedPrefs, std::string> save_update_prefs(std::string_view product, const PrefsChange& change,
                                                  const SecondsClock& clock) {
    Result<std::string, std::string> path = update_prefs_path(product);
    if (!path) return fail(path.error());
    return save_update_prefs_file(*path, change, clock);
}

Result<SavedPrefs, std::string> save_update_prefs_file(const std::string& path, const PrefsChange& change,
                                                       const SecondsClock& clock) {
    return *save_prefs_file_locked(path, change, clock, LockWait::Wait);
}

std::optional<Result<SavedPrefs, std::string>> try_save_update_prefs(std::string_view product, const PrefsChange& change,
                                                                     const SecondsClock& clock) {
    Result<std::string, std::string> path = update_prefs_path(product);
    if (!path) return fail(path.error());
    return save_prefs_file_locked(*path, change, clock, LockWait::Try);
}

Result<LoadedPrefs, std::string> load_update_prefs(std::string_view product, std::string_view running_version) {
    Result<std::string, std::string> path = update_prefs_path(product);
    if (!path) return fail(path.error());
    return load_update_prefs_file(*path, running_version);
}

Result<LoadedPrefs, std::string> load_update_prefs_file(const std::string& path, std::string_view running_version) {
    Result<Prefs, std::string> read = read_update_prefs(path);
    if (!read) return fail(read.error());
    Prefs prefs = std::move(read).value();
    if (!prefs.pending) return LoadedPrefs{std::move(prefs), std::nullopt, std::nullopt};
    const std::optional<SemanticVersion> pending = parse_semantic_version(*prefs.pending);
    const std::optional<SemanticVersion> running = parse_semantic_version(running_version);
    if (!pending || !running || *running < *pending) return LoadedPrefs{std::move(prefs), std::nullopt, std::nullopt};

    // Installed: forget it, unless another copy has set another version (or cleared it) since the read above.
    std::optional<Result<SavedPrefs, std::string>> tried =
        save_prefs_file_locked(path, ClearPending{*prefs.pending}, {}, LockWait::Try);
    if (!tried) {
        LoadedPrefs loaded{std::move(prefs), std::nullopt, std::nullopt};
        loaded.clear_later = std::exchange(loaded.prefs.pending, std::nullopt);
        return loaded;
    }
    Result<SavedPrefs, std::string>& saved = *tried;
    if (!saved) return fail(saved.error());
    std::optional<std::string> installed;
    if (saved->cleared) installed = prefs.pending;
    return LoadedPrefs{std::move(saved->prefs), std::move(installed), std::nullopt};
}

}  // namespace veltrane::update
