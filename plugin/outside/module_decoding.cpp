// The module's audio file decoding, in place of the decoding library the programs link: the bundle's decoder
// program, found beside the module's library.
#include "core/audio/decode/decode_audio_source.h"
#include "plugin/decoding/child_decoding.h"
#include "ui_kit/fonts/cjk_font.h"

namespace veltrane {

Result<AudioBuffer, DecodeError> decode_audio_source(const std::string& path, const DecodeLimits& limits) {
    const auto folder = ui_kit::module_folder();
    if (!folder) {
        return fail(DecodeError::from_io(IoError{IoErrorKind::NotFound, 0, "the plug-in's own folder is unknown"}));
    }
    return plugin::decode_in_child_process(*folder / plugin::kDecoderProgramName, path, limits);
}

}  // namespace veltrane
