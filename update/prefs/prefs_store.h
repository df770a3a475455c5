#pragma once
// The update preferences file shared by every running copy of the program and by the update dialog's worker
// threads: $XDG_CONFIG_HOME (else $HOME/.config) / "ostrel-software" / product id / "updates.json", beside
// "updates.lock". Every change is a read-modify-write under an exclusive flock on "updates.lock", waited for
// without a time-out: the file is read again under the lock, changed, written to a temporary file in the folder,
// flushed and renamed over "updates.json". Reads outside a change take no lock; the rename makes them see the
// old or the new file whole. Nothing here deletes the folder, the lock file or the settings file.
//
// Errors are English texts for the update dialog: the system's, the JSON reader's, or the fixed ones below.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "update/prefs/update_prefs.h"

namespace veltrane::update {

// Whole seconds since 1970; the wall clock unless a test gives another.
using SecondsClock = std::function<std::uint64_t()>;

// Automatic checks are allowed again this long after the last one.
inline constexpr std::uint64_t kAutomaticCheckInterval = 86'400;

inline constexpr std::string_view kNoConfigDirText = "No user configuration directory";
inline constexpr std::string_view kInvalidSettingsDirText = "Invalid update settings directory";

struct SetAutomaticChecks {
    bool value;
};
// A check about to start; automatic when the program started it on its own.
struct RecordCheck {
    bool automatic;
};
// Forgets the pending version only when it is this text, byte for byte.
struct ClearPending {
    std::string version;
};
struct SetPending {
    std::string version;
};
using PrefsChange = std::variant<SetAutomaticChecks, RecordCheck, ClearPending, SetPending>;

struct SavedPrefs {
    Prefs prefs;            // as now stored
    bool proceed = false;   // RecordCheck: the check may go ahead
    bool cleared = false;   // ClearPending: the stored pending version was the one given and is gone
};

struct LoadedPrefs {
    Prefs prefs;
    std::optional<std::string> installed;  // the pending version, now seen installed and cleared
    // The pending version, seen installed while another copy held the lock: left out of `prefs`, for the
    // caller to clear with save_update_prefs from a worker (ClearPending), which may wait for the lock.
    std::optional<std::string> clear_later;
};

// The path of "updates.json", or "No user configuration directory" when neither XDG_CONFIG_HOME nor HOME names
// an absolute folder. `product` is a plain folder name ("veltrane").
Result<std::string, std::string> update_prefs_path(std::string_view product);

// The change applied to freshly read preferences; the automatic-check rules of RecordCheck use `now`.
SavedPrefs apply_prefs_change(Prefs prefs, const PrefsChange& change, std::uint64_t now);

// Applies `change` to the product's file under its lock and returns what is stored. The file is written on
// every save, changed or not. A damaged file fails every save with the reader's text until it is fixed or
// removed.
Result<SavedPrefs, std::string> save_update_prefs(std::string_view product, const PrefsChange& change,
                                                  const SecondsClock& clock = {});
// The same on the file at `path`; "Invalid update settings directory" when the path names no folder.
Result<SavedPrefs, std::string> save_update_prefs_file(const std::string& path, const PrefsChange& change,
                                                       const SecondsClock& clock = {});

// The same without ever waiting for the lock, for the UI thread: nothing when another copy holds it (the caller
// then saves from a worker).
std::optional<Result<SavedPrefs, std::string>> try_save_update_prefs(std::string_view product, const PrefsChange& change,
                                                                     const SecondsClock& clock = {});

// The start-up read, which never waits: the file without the lock; then, when the pending version is not newer
// than the running one (both semantic versions), its clearing under the lock, unless another copy changed it
// meanwhile. When another copy holds the lock, the clearing is left to the caller (`clear_later`).
Result<LoadedPrefs, std::string> load_update_prefs(std::string_view product, std::string_view running_version);
Result<LoadedPrefs, std::string> load_update_prefs_file(const std::string& path, std::string_view running_version);

}  // namespace veltrane::update
