/*
 * Finds the bytes of a CJK font by trying candidates in a fixed order and taking the first that
 * proves to be a font. The search description is plain data, so load_cjk_font can run on folders
 * other than the program's own. Reading, unpacking and checking report failure as an empty
 * optional, which moves the search on to the next candidate. The winning bytes end up in an
 * immutable shared buffer, and cjk_font_bytes keeps one such result for the whole process.
 */
#include "ui_kit/fonts/cjk_font.h"

#include <brotli/decode.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

// The program's own copy, from own_cjk_font.S.
extern "C" const uint8_t veltrane_own_cjk_font[], veltrane_own_cjk_font_end[];

namespace veltrane::ui_kit {
namespace {

constexpr const char* kFontFolders[] = {"share/ostrel-software/fonts", "Resources/fonts", "resources/fonts", "fonts"};
// The order matters: within one folder the compressed file wins over the plain one.
constexpr const char* kFontFiles[] = {"NotoSansCJKsc-Regular.otf.br", "NotoSansCJKsc-Regular.otf"};
constexpr int kFoldersUpward = 6;  // the base folder and five ancestors
constexpr const char* kSystemCollection = "NotoSansCJK-Regular.ttc";

CjkFontBytes shared(std::vector<uint8_t> bytes) { return {std::make_shared<const std::vector<uint8_t>>(std::move(bytes))}; }

}  // namespace

bool has_font_signature(std::span<const uint8_t> bytes) {
    // Also keeps the four-byte comparison below inside the span.
    if (bytes.size() < 12) return false;
    static constexpr uint8_t kSignatures[][4] = {{0, 1, 0, 0}, {'O', 'T', 'T', 'O'}, {'t', 'r', 'u', 'e'}, {'t', 't', 'c', 'f'}};
    return std::any_of(std::begin(kSignatures), std::end(kSignatures),
                       [&](const uint8_t(&signature)[4]) { return std::memcmp(bytes.data(), signature, 4) == 0; });
}

std::optional<std::vector<uint8_t>> unpack_font(std::span<const uint8_t> compressed) {
    BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!decoder) return std::nullopt;
    std::vector<uint8_t> out;
    size_t available_in = compressed.size();
    const uint8_t* next_in = compressed.data();
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        if (out.size() >= kMaxFontBytes) break;  // more output than any font we accept
        const size_t before = out.size();
        // The buffer grows to 1, 2, 4, 8, 16 and at last 32 MiB. If the decoder still wants room
        // at 32 MiB, the loop ends without a success result and the font is rejected, as is a
        // truncated stream, which stops with a request for more input.
        out.resize(std::min(kMaxFontBytes, std::max<size_t>(before * 2, 1u << 20)));
        size_t available_out = out.size() - before;
        // Taken afresh each round, because the resize may have moved the buffer.
        uint8_t* next_out = out.data() + before;
        result = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out, &next_out, nullptr);
        // Cuts off the unwritten tail, so that size() is the number of bytes produced and the next
        // round appends right behind them.
        out.resize(out.size() - available_out);
    }
    BrotliDecoderDestroyInstance(decoder);
    if (result != BROTLI_DECODER_RESULT_SUCCESS || !has_font_signature(out)) return std::nullopt;
    out.shrink_to_fit();
    return out;
}

std::optional<std::vector<uint8_t>> read_font_file(const std::filesystem::path& path) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    struct stat info {};
    // Checked on the open descriptor, not the path, so the answer describes the very file that is
    // read even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<uint64_t>(info.st_size) <= kMaxFontBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A read of 0 bytes means the file became shorter than its reported size; it is then
            // rejected rather than used half filled.
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    // The signature check for this case happens on the unpacked bytes; the size cap has applied to
    // the compressed file and applies again to the output.
    if (path.extension() == ".br") return unpack_font(bytes);
    if (!has_font_signature(bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::filesystem::path> module_folder() {
    Dl_info info{};
    // Looking up this function's own address names the binary that contains it, so a plug-in gets
    // its library's folder and not the host program's.
    if (::dladdr(reinterpret_cast<const void*>(&module_folder), &info) == 0 || !info.dli_fname) return std::nullopt;
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(info.dli_fname, error);
    if (error || !path.has_parent_path()) return std::nullopt;
    return path.parent_path();
}

CjkFontSearch CjkFontSearch::for_this_program() {
    CjkFontSearch search;
    // Qualified, because the plain name would find the data member here.
    search.module_folder = ui_kit::module_folder();
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable.has_parent_path()) search.executable_folder = executable.parent_path();
    search.own_copy = {veltrane_own_cjk_font, veltrane_own_cjk_font_end};
    search.system_font_folders = {"/usr/share/fonts/opentype/noto", "/usr/local/share/fonts"};
    return search;
}

CjkFontBytes load_cjk_font(const CjkFontSearch& search) {
    std::vector<std::filesystem::path> bases;
    for (const auto& base : {search.module_folder, search.executable_folder}) {
        // When the kit is linked into the executable both folders can be the same, and the walk
        // below should not be done twice.
        if (base && std::find(bases.begin(), bases.end(), *base) == bases.end()) bases.push_back(*base);
    }
    for (const auto& base : bases) {
        std::filesystem::path folder = base;
        // From /opt/app/bin the walk tries /opt/app/bin, /opt/app, /opt and /, so the nearest
        // folder with a usable font wins. Six levels with four subfolders and two file names make
        // at most 48 attempts per base.
        for (int level = 0; level < kFoldersUpward; ++level) {
            for (const char* fonts : kFontFolders) {
                for (const char* file : kFontFiles) {
                    if (auto bytes = read_font_file(folder / fonts / file)) return shared(std::move(*bytes));
                }
            }
            // The root is its own parent; without this stop the remaining levels would search it
            // again.
            if (folder == folder.parent_path()) break;  // the root
            folder = folder.parent_path();
        }
    }
    if (!search.own_copy.empty()) {
        if (auto bytes = unpack_font(search.own_copy)) return shared(std::move(*bytes));
    }
    for (const auto& folder : search.system_font_folders) {
        if (auto bytes = read_font_file(folder / kSystemCollection)) return shared(std::move(*bytes));
    }
    return {};
}

// Callers arriving during the first search wait for it. An empty result is kept as well, so a font
// installed later is not noticed by the running process.
const CjkFontBytes& cjk_font_bytes() {
    static std::once_flag once;
    static CjkFontBytes bytes;
    std::call_once(once, [] { bytes = load_cjk_font(CjkFontSearch::for_this_program()); });
    return bytes;
}

}  // namespace veltrane::ui_kit
