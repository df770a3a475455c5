// The libzip functions the bundle code calls, forwarded to the library in the module's private namespace:
// Debian ships no static libzip, and the host's copy, of whatever version, never serves the module.
#include <zip.h>

#include <cstdarg>

#include "plugin/outside/private_namespace.h"

namespace {
// Each forwarder below passes this same string, and private_library_symbol keeps its opened
// handles under it, so a single dlmopen serves them all and an archive, source or error made
// through one forwarder is valid in another. It is also the name namespace_made_for searches by
// when a reloaded module looks for its earlier namespace. The number is the library's ABI version
// and has to agree with the zip.h compiled against here.
constexpr const char* kLibzip = "libzip.so.4";
}  // namespace

// Each line defines a function that zip.h already declares, so a wrong return type or parameter
// list fails to compile, but the argument list is written by hand and two integers swapped there
// would pass unnoticed. The target is a function-local static: the first call resolves it, under
// the language's initialization guard, and a failed check leaves it unset, so the next call tries
// again. libzip runs on its own heap, so callers of zip_source_buffer and zip_source_buffer_create
// must pass 0 for free_data and keep the bytes alive themselves.
VELTRANE_PRIVATE_FORWARD(kLibzip, int, zip_close, (zip_t * archive), (archive))
VELTRANE_PRIVATE_FORWARD(kLibzip, void, zip_discard, (zip_t * archive), (archive))
VELTRANE_PRIVATE_FORWARD(kLibzip, void, zip_error_fini, (zip_error_t * error), (error))
VELTRANE_PRIVATE_FORWARD(kLibzip, void, zip_error_init, (zip_error_t * error), (error))
VELTRANE_PRIVATE_FORWARD(kLibzip, void, zip_error_init_with_code, (zip_error_t * error, int code), (error, code))
VELTRANE_PRIVATE_FORWARD(kLibzip, void, zip_error_set, (zip_error_t * error, int zip_code, int system_code),
                         (error, zip_code, system_code))
VELTRANE_PRIVATE_FORWARD(kLibzip, const char*, zip_error_strerror, (zip_error_t * error), (error))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_int64_t, zip_error_to_data,
                         (const zip_error_t* error, void* data, zip_uint64_t length), (error, data, length))
VELTRANE_PRIVATE_FORWARD(kLibzip, int, zip_fclose, (zip_file_t * file), (file))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_int64_t, zip_file_add,
                         (zip_t * archive, const char* name, zip_source_t* source, zip_flags_t flags),
                         (archive, name, source, flags))
VELTRANE_PRIVATE_FORWARD(kLibzip, int, zip_file_get_external_attributes,
                         (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t* system,
                          zip_uint32_t* attributes),
                         (archive, index, flags, system, attributes))
VELTRANE_PRIVATE_FORWARD(kLibzip, int, zip_file_set_external_attributes,
                         (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_uint8_t system,
                          zip_uint32_t attributes),
                         (archive, index, flags, system, attributes))
VELTRANE_PRIVATE_FORWARD(kLibzip, const char*, zip_file_strerror, (zip_file_t * file), (file))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_file_t*, zip_fopen_index, (zip_t * archive, zip_uint64_t index, zip_flags_t flags),
                         (archive, index, flags))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_int64_t, zip_fread, (zip_file_t * file, void* data, zip_uint64_t length),
                         (file, data, length))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_int64_t, zip_get_num_entries, (zip_t * archive, zip_flags_t flags),
                         (archive, flags))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_t*, zip_open_from_source, (zip_source_t * source, int flags, zip_error_t* error),
                         (source, flags, error))
VELTRANE_PRIVATE_FORWARD(kLibzip, int, zip_set_file_compression,
                         (zip_t * archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level),
                         (archive, index, method, level))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_source_t*, zip_source_buffer,
                         (zip_t * archive, const void* data, zip_uint64_t length, int free_data),
                         (archive, data, length, free_data))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_source_t*, zip_source_buffer_create,
                         (const void* data, zip_uint64_t length, int free_data, zip_error_t* error),
                         (data, length, free_data, error))
VELTRANE_PRIVATE_FORWARD(kLibzip, void, zip_source_free, (zip_source_t * source), (source))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_source_t*, zip_source_function_create,
                         (zip_source_callback callback, void* user, zip_error_t* error), (callback, user, error))
VELTRANE_PRIVATE_FORWARD(kLibzip, void, zip_source_keep, (zip_source_t * source), (source))
VELTRANE_PRIVATE_FORWARD(kLibzip, zip_int64_t, zip_source_seek_compute_offset,
                         (zip_uint64_t offset, zip_uint64_t length, void* data, zip_uint64_t data_length,
                          zip_error_t* error),
                         (offset, length, data, data_length, error))
VELTRANE_PRIVATE_FORWARD(kLibzip, int, zip_stat_index,
                         (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat),
                         (archive, index, flags, stat))
VELTRANE_PRIVATE_FORWARD(kLibzip, void, zip_stat_init, (zip_stat_t * stat), (stat))
VELTRANE_PRIVATE_FORWARD(kLibzip, const char*, zip_strerror, (zip_t * archive), (archive))

// The one variadic function cannot be forwarded; it only sets a bit for each command up to the closing -1.
extern "C" zip_int64_t zip_source_make_command_bitmap(zip_source_cmd_t command, ...) {
    // The first command is a named parameter, so it is set before the loop and is not tested for
    // the end mark. Computed here, the bitmap needs no library, so a call does not open libzip.
    // The macro shifts a 64-bit one by the command's value: open, read, close and stat are 0 to 3
    // and give 1 | 2 | 4 | 8 = 15.
    zip_int64_t bitmap = ZIP_SOURCE_MAKE_COMMAND_BITMASK(command);
    va_list rest;
    va_start(rest, command);
    // An enumerator passed through the ellipsis arrives promoted to int, hence the type read here.
    // Any negative value ends the list; without one va_arg would read past the arguments, which is
    // undefined. A command listed twice sets the same bit again and changes nothing.
    for (int next = va_arg(rest, int); next >= 0; next = va_arg(rest, int)) {
        bitmap |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(next);
    }
    va_end(rest);
    return bitmap;
}
