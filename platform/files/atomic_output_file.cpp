/*
 * Splits a file write into a begin and a finish step, with the caller filling the temporary file
 * in between. Beginning fixes the canonical target once, so a later change of working directory
 * does not redirect the finish. Both steps run the same target check, because the target may have
 * changed while the caller was writing.
 */
#include "platform/files/atomic_output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string_view>

#include "platform/files/stale_temporaries.h"

namespace veltrane {
namespace {

constexpr std::string_view kPrefix = ".output-";
constexpr std::string_view kSuffix = ".part";

struct SplitPath {
    std::string directory;  // "." when the path has no parent
    std::string file_name;
};

// The last component and its parent, or none when the path has no file name ("/", "..", ".", "a/..").
std::optional<SplitPath> split_path(const std::string& path) {
    // Trailing slashes are dropped, so "out/a.txt/" splits into "out" and "a.txt", while "/" keeps
    // its one slash and ends up with an empty name.
    std::string_view rest = path;
    while (rest.size() > 1 && rest.back() == '/') rest.remove_suffix(1);
    const size_t slash = rest.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    std::string_view directory = ".";
    // For "/a.txt" the text before the slash is empty, so the root has to be named explicitly.
    if (slash == 0) directory = "/";
    else if (slash != std::string_view::npos) directory = rest.substr(0, slash);
    return SplitPath{std::string(directory), std::string(name)};
}

Result<void, IoError> check_target(const std::string& path, bool replace) {
    struct stat info {};
    if (replace) {
        if (::stat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return {};
            return fail(io_error_from_errno(errno, "inspect", path));
        }
        if (S_ISDIR(info.st_mode)) return fail(io_error_from_errno(EISDIR, "replace", path));
        // Decided from the mode bits: a rename would replace a read-only file, and root ignores the bits.
        if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
            return fail(io_error_from_errno(EACCES, "replace", path));
        return {};
    }
    // lstat looks at the link itself, so a dangling link counts as existing here, while the stat
    // above reports it as absent and lets the replacement go ahead.
    if (::lstat(path.c_str(), &info) == 0) return fail(io_error_from_errno(EEXIST, "create", path));
    if (errno == ENOENT) return {};
    return fail(io_error_from_errno(errno, "inspect", path));
}

}  // namespace

Result<AtomicOutputFile, IoError> begin_atomic_write(const std::string& path, bool replace) {
    const std::optional<SplitPath> split = split_path(path);
    if (!split) return fail(IoError{IoErrorKind::InvalidInput, EINVAL, "The path has no file name: " + path});
    if (auto checked = check_target(path, replace); !checked) return fail(checked.error());

    Result<std::string, IoError> directory = canonical_path(split->directory);
    if (!directory) return fail(directory.error());
    std::string target = *directory;
    // Of the resolved folders only the root ends in a slash, so this gives "/a.txt" rather than
    // "//a.txt".
    if (target.back() != '/') target += '/';
    target += split->file_name;

    // Files of writers killed before they finished, where the file system could not keep them unnamed.
    sweep_stale_temporaries(*directory, kPrefix, kSuffix);
    Result<TemporaryFile, IoError> temporary = TemporaryFile::create_in(*directory, kPrefix, kSuffix);
    if (!temporary) return fail(temporary.error());
    return AtomicOutputFile{std::move(target), std::move(temporary).value(), replace};
}

Result<void, IoError> finish_atomic_write(AtomicOutputFile file) {
    // The contents must be on disk before the name points at them; otherwise a crash after the
    // rename could leave the target incomplete.
    if (auto synced = file.temporary.sync(); !synced) return synced;
    if (auto checked = check_target(file.target, file.replace); !checked) return checked;
    if (auto persisted = file.temporary.persist(file.target, file.replace); !persisted) return persisted;
    // Makes the rename itself durable. The result is not reported, since the target is already in
    // place. The split has a value because begin_atomic_write ended the target with a name
    // split_path had accepted.
    sync_directory(split_path(file.target)->directory);
    return {};
}

}  // namespace veltrane
