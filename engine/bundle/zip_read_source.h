#pragma once
// A libzip source that reads an archive through a file descriptor it owns (pread at its own position), in
// place of a stdio FILE: the plug-in module reaches libzip in a link namespace of its own, with a C library of
// its own, which must never be handed (or close) a FILE our side opened.

#include <zip.h>

namespace veltrane {

// Takes `fd` in every case (closed when the source is freed, or here on failure); null with `error` set when
// libzip cannot make the source.
zip_source_t* descriptor_read_source(int fd, zip_error_t* error);

}  // namespace veltrane
