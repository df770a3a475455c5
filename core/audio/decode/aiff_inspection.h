#pragma once
// A structural check of AIFF and AIFC files before the decoding library sees them: the FORM size must fit
// the file, and a usable COMM chunk must come before the SSND chunk.

#include "core/audio/decode/decode_error.h"
#include "core/audio/decode/snapshot_source.h"
#include "base/result.h"

namespace veltrane {

// Reads the first 12 bytes of a source of at least 12 bytes and, when they open an AIFF or AIFC file,
// walks its chunks. Any failure is Malformed "invalid or truncated AIFF chunk". Leaves the source at
// offset 0.
//
// The check sets no size patch on the source: FFmpeg's AIFF reader takes the SSND size as stored and
// accounts for the chunk's offset and block-size words itself, so a size reduced by those 8 bytes would
// cut the last 8 bytes of audio off.
Result<void, DecodeError> inspect_aiff(SnapshotSource& source);

}  // namespace veltrane
