#pragma once
// A look at the chunk table of RIFF WAVE files before the decoding library sees them. FFmpeg's WAV reader
// trusts a LIST chunk's size when it reads the chunk's INFO tags and allocates each tag's buffer as large as
// the tag claims, bounded only by that size: a file of a few hundred bytes whose LIST chunk claims 4 GB made
// it take over 2 GB of memory. A LIST chunk that claims more than the file holds is therefore shown to the
// library as ending at the file's end; nothing else changes, so a recording cut short (a data chunk longer
// than the file) still opens.

#include "core/audio/decode/snapshot_source.h"

namespace veltrane {

// Walks the top-level chunks of a RIFF WAVE source and sets the source's size patch on the first LIST chunk
// that runs past the end; other files are left alone. Leaves the source at offset 0.
void bound_riff_lists(SnapshotSource& source);

}  // namespace veltrane
