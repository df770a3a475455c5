// The plug-in bundle's shaper program: shapes runs of text for the plug-in module, which carries no shaping
// library, so HarfBuzz and everything it loads stay out of the host's process. It talks with the module over the
// socket it gets as descriptor 3 (shaper_messages.h) and ends when the module closes its end.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugin/shaping/shaper_messages.h"
#include "toolkit/text/font_shaping.h"

namespace {

using veltrane::plugin::receive_all;
using veltrane::plugin::receive_value;
using veltrane::plugin::ShaperRequest;
using veltrane::toolkit::FontData;
using veltrane::toolkit::FontShaping;
using veltrane::toolkit::ShapedChar;

constexpr int kSocket = 3;

struct KnownFont {
    FontData data;  // owns its bytes (mapped from the module's memory file)
    std::unique_ptr<FontShaping> shaping;
};

// A descriptor closed on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// The font request after its kind, with the memory file of its bytes (`descriptor`, taken over): false when the
// stream ended or broke the limits.
bool read_font(std::map<uint64_t, KnownFont>& fonts, int descriptor) {
    const FileDescriptor file(descriptor);
    uint64_t id = 0;
    uint32_t index = 0;
    uint32_t variation_count = 0;
    if (!receive_value(kSocket, id) || !receive_value(kSocket, index) || !receive_value(kSocket, variation_count) ||
        variation_count > veltrane::plugin::kMaxShaperVariations) {
        return false;
    }
    std::vector<veltrane::toolkit::FontVariation> variations(variation_count);
    for (auto& variation : variations) {
        if (!receive_value(kSocket, variation.tag) || !receive_value(kSocket, variation.value)) return false;
    }
    uint64_t size = 0;
    struct stat file_status {};
    if (!receive_value(kSocket, size) || size == 0 || size > veltrane::plugin::kMaxShaperFontBytes ||
        file.get() < 0 || ::fstat(file.get(), &file_status) != 0 || static_cast<uint64_t>(file_status.st_size) != size) {
        return false;
    }
    void* const mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file.get(), 0);
    if (mapped == MAP_FAILED) return false;
    KnownFont font;
    font.data.bytes = {static_cast<const uint8_t*>(mapped), size};
    font.data.owner = std::shared_ptr<const void>(mapped, [size](const void* at) { ::munmap(const_cast<void*>(at), size); });
    font.data.index = index;
    font.data.variations = std::move(variations);
    font.shaping = std::make_unique<FontShaping>(font.data);
    fonts.insert_or_assign(id, std::move(font));
    return true;
}

// The run request after its kind, answered: false when the stream ended, broke the limits or the answer could
// not be sent.
bool shape_run(std::map<uint64_t, KnownFont>& fonts, veltrane::plugin::MessageWriter& answer) {
    uint64_t id = 0;
    float pixels = 0.0f;
    uint32_t script = 0;
    uint32_t length = 0;
    if (!receive_value(kSocket, id) || !receive_value(kSocket, pixels) || !receive_value(kSocket, script) ||
        !receive_value(kSocket, length) || length > veltrane::plugin::kMaxShaperRunLength) {
        return false;
    }
    std::u32string run(length, U'\0');
    if (!receive_all(kSocket, run.data(), run.size() * sizeof(char32_t))) return false;
    std::vector<ShapedChar> shaped(length);
    const auto font = fonts.find(id);
    const bool ok = font != fonts.end() && font->second.shaping->shape(pixels, script, run, shaped);
    answer.clear();
    veltrane::plugin::write_shape_answer(answer, ok, shaped);
    return veltrane::plugin::send_all(kSocket, answer.bytes());
}

}  // namespace

int main(int argc, char**) {
    if (argc != 1) {
        std::fputs("veltrane-shaper takes no arguments: the plug-in starts it with its socket as descriptor 3\n",
                   stderr);
        return 2;
    }
    std::map<uint64_t, KnownFont> fonts;
    veltrane::plugin::MessageWriter answer;
    ShaperRequest request{};
    for (int descriptor = -1; veltrane::plugin::receive_request(kSocket, request, descriptor);) {
        if (request != ShaperRequest::Font && descriptor >= 0) ::close(descriptor);
        bool ok = false;
        switch (request) {
            case ShaperRequest::Font:
                ok = read_font(fonts, descriptor);
                break;
            case ShaperRequest::Shape:
                ok = shape_run(fonts, answer);
                break;
            case ShaperRequest::Forget: {
                uint64_t id = 0;
                ok = receive_value(kSocket, id);
                fonts.erase(id);
                break;
            }
        }
        if (!ok) return 1;
    }
    return 0;  // the module closed its end
}
