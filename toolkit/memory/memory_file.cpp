/*
 * Loads and saves the list of persisted entries as one file. Loading reads the whole file, parses
 * it, and on bad content tries to rename it so that a later save does not replace it. Saving
 * encodes the list under the same limits the parser applies, then writes through a temporary that
 * takes the file's name only at the end. Parsing and encoding work on bytes alone and must change
 * together when the layout changes.
 */
#include "toolkit/memory/memory_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/atomic_output_file.h"
#include "platform/files/file_ops.h"
#include "platform/files/folders.h"
#include "platform/files/read_regular_file.h"

namespace veltrane::toolkit {
namespace {

constexpr uint8_t kMagic[8] = {'V', 'L', 'T', 'M', 'E', 'M', '\r', '\n'};
constexpr const char* kFileName = "toolkit-memory.bin";
constexpr int kMaxSetAsideNames = 100;

// Tries .damaged, then .damaged-2 up to .damaged-100, going on only while the name is taken.
// Returns an empty string when no name worked.
std::string set_aside(const std::string& path) {
    for (int attempt = 1; attempt <= kMaxSetAsideNames; ++attempt) {
        std::string aside = path;
        aside.append(".damaged");
        if (attempt > 1) aside.append("-").append(std::to_string(attempt));
        if (file_ops().rename_no_replace(path.c_str(), aside.c_str()) == 0) return aside;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace flag: a hard link never replaces either.
            if (file_ops().link(path.c_str(), aside.c_str()) == 0) {
                // The file now has both names, so dropping the old one completes the move. If that
                // fails, the new name is removed again and the loop gives up.
                if (::unlink(path.c_str()) == 0) return aside;
                ::unlink(aside.c_str());
                break;
            }
        }
        // Tests the errno of the last call, so a link that failed because its name exists also
        // goes on to the next number.
        if (errno != EEXIST) break;
    }
    return {};
}

}  // namespace

Result<std::vector<SavedEntry>, MemoryFileFault> parse_memory_file(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return fail(MemoryFileFault::Empty);
    if (bytes.size() > kMaxMemoryFileBytes) return fail(MemoryFileFault::TooLarge);
    ByteReader in(bytes);
    const auto magic = in.raw(sizeof kMagic);
    if (!magic || std::memcmp(magic->data(), kMagic, sizeof kMagic) != 0) return fail(MemoryFileFault::NotAMemoryFile);
    const auto version = in.u32();
    if (!version) return fail(MemoryFileFault::Truncated);
    if (*version != kMemoryFileVersion) return fail(MemoryFileFault::OtherVersion);
    const auto count = in.u32();
    if (!count) return fail(MemoryFileFault::Truncated);
    // The smallest entry is an id, a one-byte tag and an empty value: 14 bytes.
    constexpr size_t kMinEntryBytes = 8 + 1 + 1 + 4;
    if (*count > kMaxMemoryEntries) return fail(MemoryFileFault::Malformed);
    // With 30 bytes left, 30 / 14 gives 2, so a count of 3 is refused before reserve allocates for
    // it.
    if (*count > in.remaining() / kMinEntryBytes) return fail(MemoryFileFault::Truncated);

    std::vector<SavedEntry> entries;
    entries.reserve(*count);
    for (uint32_t i = 0; i < *count; ++i) {
        SavedEntry entry;
        const auto id = in.u64();
        const auto tag_size = in.u8();
        if (!id || !tag_size) return fail(MemoryFileFault::Truncated);
        if (*tag_size == 0 || *tag_size > kMaxMemoryTagBytes) return fail(MemoryFileFault::Malformed);
        const auto tag = in.raw(*tag_size);
        const auto value_size = in.u32();
        // A failed tag read also makes the value_size read fail, so both can be tested together
        // afterwards.
        if (!tag || !value_size) return fail(MemoryFileFault::Truncated);
        if (*value_size > kMaxMemoryEntryBytes) return fail(MemoryFileFault::OversizedEntry);
        const auto value = in.raw(*value_size);
        if (!value) return fail(MemoryFileFault::Truncated);
        entry.id = *id;
        entry.tag.assign(tag->begin(), tag->end());
        entry.bytes.assign(value->begin(), value->end());
        entries.push_back(std::move(entry));
    }
    if (!in.at_end()) return fail(MemoryFileFault::Malformed);
    return entries;
}

std::vector<uint8_t> encode_memory_file(const std::vector<SavedEntry>& entries) {
    ByteWriter out;
    out.raw(kMagic);
    out.u32(kMemoryFileVersion);
    // Entries that the reader would refuse are left out, so one oversized value never costs the rest.
    std::vector<const SavedEntry*> kept;
    // The header takes 16 bytes: the magic, the version and the count.
    size_t total = sizeof kMagic + 8;
    for (const SavedEntry& entry : entries) {
        if (entry.tag.empty() || entry.tag.size() > kMaxMemoryTagBytes) continue;
        if (entry.bytes.size() > kMaxMemoryEntryBytes || kept.size() == kMaxMemoryEntries) continue;
        // A 4-byte tag with a 1-byte value takes 8 + 1 + 4 + 4 + 1 = 18 bytes.
        const size_t size = 8 + 1 + entry.tag.size() + 4 + entry.bytes.size();
        // Skips only this entry; a later, smaller one may still fit.
        if (total + size > kMaxMemoryFileBytes) continue;
        total += size;
        kept.push_back(&entry);
    }
    // The count covers the kept entries only, so it has to wait until they are chosen.
    out.u32(static_cast<uint32_t>(kept.size()));
    for (const SavedEntry* saved : kept) {
        const SavedEntry& entry = *saved;
        out.u64(entry.id);
        out.u8(static_cast<uint8_t>(entry.tag.size()));
        out.raw({reinterpret_cast<const uint8_t*>(entry.tag.data()), entry.tag.size()});
        out.u32(static_cast<uint32_t>(entry.bytes.size()));
        out.raw(entry.bytes);
    }
    return std::move(out).take();
}

Result<std::string, IoError> default_memory_file_path() {
    auto base = data_home();
    if (!base) return fail(base.error());
    return application_folder(*base) + "/" + kFileName;
}

MemoryFileLoad load_memory_file(const std::string& path) {
    MemoryFileLoad load;
    // Only the program writes the file, renaming a new one over it: a link under the name is not its file.
    const Result<std::string, IoError> file = read_regular_file(path, kMaxMemoryFileBytes, LinkPolicy::Refuse);
    if (!file) {
        if (file.error().kind == IoErrorKind::NotFound) return load;
        // InvalidData falls through to the renaming below, like a file that fails to parse; other
        // read errors leave it in place.
        if (file.error().kind != IoErrorKind::InvalidData) {
            load.status = MemoryFileLoad::Status::Unreadable;
            return load;
        }
    } else {
        auto parsed = parse_memory_file({reinterpret_cast<const uint8_t*>(file->data()), file->size()});
        if (parsed) {
            load.status = MemoryFileLoad::Status::Loaded;
            load.entries = std::move(parsed).value();
            return load;
        }
    }
    load.status = MemoryFileLoad::Status::Damaged;
    load.set_aside_path = set_aside(path);
    return load;
}

Result<void, IoError> save_memory_file(const std::string& path, const std::vector<SavedEntry>& entries) {
    const size_t slash = path.rfind('/');
    // A bare name or a file directly under the root has no folder to create.
    if (slash != std::string::npos && slash > 0) {
        if (auto made = ensure_directory(path.substr(0, slash)); !made) return made;
    }
    const std::vector<uint8_t> bytes = encode_memory_file(entries);
    auto output = begin_atomic_write(path, true);
    if (!output) return fail(output.error());
    // Returning here skips the finishing step, so the file at path is not replaced by a partial
    // one.
    if (auto written = output->temporary.write_all(bytes.data(), bytes.size()); !written) return written;
    return finish_atomic_write(std::move(output).value());
}

}  // namespace veltrane::toolkit
