// The plug-in bundle's decoder program: decodes one audio file and writes the answer (the audio or the error)
// to descriptor 3, which the plug-in reads. It keeps the decoding library and everything it loads out of the
// host's process.
//
//   veltrane-decoder FILE MAX_ENCODED_BYTES MAX_CHANNELS MAX_SECONDS MAX_FRAMES MAX_SAMPLES MIN_RATE MAX_RATE
#include <cstdio>
#include <string>
#include <vector>

#include "core/audio/decode/decode_answer.h"
#include "core/audio/decode/decode_audio_source.h"

int main(int argc, char** argv) {
    const auto request = veltrane::parse_decode_arguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!request) {
        std::fputs("usage: veltrane-decoder FILE MAX_ENCODED_BYTES MAX_CHANNELS MAX_SECONDS MAX_FRAMES MAX_SAMPLES "
                   "MIN_RATE MAX_RATE (the answer goes to descriptor 3)\n",
                   stderr);
        return 2;
    }
    constexpr int kAnswerDescriptor = 3;
    return veltrane::write_decode_answer(kAnswerDescriptor, veltrane::decode_audio_source(request->path, request->limits))
               ? 0
               : 1;
}
