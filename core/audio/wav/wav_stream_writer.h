#pragma once
// A RIFF/WAVE file written as its samples come, through an atomic output file: the header first, then the
// samples in pieces in playing order, then the sizes. The target receives the file only when finish()
// succeeds and never replaces an existing one; a writer dropped unfinished removes its temporary file. The
// pieces' order alone decides the bytes (the dither runs on from one piece to the next), so a file written in
// pieces equals one written whole.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "core/audio/wav/buffered_writer.h"
#include "core/audio/wav/dither.h"
#include "core/audio/wav/wav_format.h"
#include "platform/files/atomic_output_file.h"

namespace veltrane {

class WavStreamWriter {
public:
    WavStreamWriter(WavFormat format, uint16_t channels);
    WavStreamWriter(const WavStreamWriter&) = delete;
    WavStreamWriter& operator=(const WavStreamWriter&) = delete;

    // Checks that `frames` frames at `sample_rate` fit a RIFF file (InvalidInput when not), creates the
    // temporary file beside `path` and writes the header.
    Result<void, IoError> begin(const std::string& path, uint32_t sample_rate, uint64_t frames);

    // Whole interleaved frames of finite samples, after those appended before.
    Result<void, IoError> append(std::span<const float> interleaved);

    // The pad byte of an odd-length data chunk, the size fields, then the file under its name.
    Result<void, IoError> finish();

private:
    // The failure of a write into the temporary file, named by the target path the person chose.
    IoError write_error(const IoError& error) const;

    WavFormat format_;
    uint16_t channels_;
    DitherState dither_;
    std::optional<AtomicOutputFile> file_;
    std::optional<BufferedWriter> out_;  // over file_->temporary, which never moves
    uint64_t data_bytes_ = 0;
};

}  // namespace veltrane
