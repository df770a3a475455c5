#pragma once
// Finding the CJK fallback font: a file beside or above the program, the program's own compressed copy of
// the Noto Sans CJK collection, then the system's copy of that collection. Candidates are read without blocking and within a size cap,
// so a planted FIFO, folder or oversized (or over-expanding) file is skipped and the search goes on.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace veltrane::ui_kit {

// Largest font file read and largest unpacked font accepted.
inline constexpr size_t kMaxFontBytes = 32u << 20;

// A single font, or the Noto Sans CJK collection whose face the UI language picks (see kit_fonts.h).
struct CjkFontBytes {
    std::shared_ptr<const std::vector<uint8_t>> bytes;  // null: no CJK font found
    bool empty() const { return !bytes || bytes->empty(); }
};

// Where the search looks; the defaults are the running program's.
struct CjkFontSearch {
    std::optional<std::filesystem::path> module_folder;
    std::optional<std::filesystem::path> executable_folder;
    std::span<const uint8_t> own_copy;  // brotli stream carried by the program; may be empty
    std::vector<std::filesystem::path> system_font_folders;

    static CjkFontSearch for_this_program();
};

// Whether the bytes start like a font file: at least 12 bytes beginning 00 01 00 00, "OTTO", "true" or "ttcf".
bool has_font_signature(std::span<const uint8_t> bytes);
// The unpacked brotli stream when it is a font no larger than kMaxFontBytes.
std::optional<std::vector<uint8_t>> unpack_font(std::span<const uint8_t> compressed);
// A regular file of at most kMaxFontBytes holding a font (unpacked when its extension is "br").
std::optional<std::vector<uint8_t>> read_font_file(const std::filesystem::path& path);
// The folder of the file (program or plug-in library) holding the kit's code.
std::optional<std::filesystem::path> module_folder();

CjkFontBytes load_cjk_font(const CjkFontSearch& search);
// The process's CJK font, searched for once on the first call from any thread.
const CjkFontBytes& cjk_font_bytes();

}  // namespace veltrane::ui_kit
