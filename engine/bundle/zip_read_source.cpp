/*
 * Lets libzip read an archive through an open file descriptor by answering its source commands
 * from a callback. The state, made in descriptor_read_source and passed back with each command,
 * holds the descriptor, the read position and the last error. Reads use pread at that position, so
 * the descriptor's own offset is not used.
 */
#include "engine/bundle/zip_read_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace veltrane {
namespace {

// Owned by the libzip source once that is created, and deleted by its free command.
struct DescriptorSource {
    int fd;
    zip_error_t error;
    zip_uint64_t position = 0;
    zip_uint64_t length = 0;
};

// Call this right after the failed system call, since it records errno.
zip_int64_t source_failure(DescriptorSource& source, int code) {
    zip_error_set(&source.error, code, errno);
    return -1;
}

// May return fewer bytes than asked, and 0 at the end of the file; the position moves by what was
// actually read.
zip_int64_t read_at_position(DescriptorSource& source, void* data, zip_uint64_t length) {
    ssize_t got;
    do {
        got = ::pread(source.fd, data, static_cast<size_t>(length), static_cast<off_t>(source.position));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return source_failure(source, ZIP_ER_READ);
    source.position += static_cast<zip_uint64_t>(got);
    return got;
}

zip_int64_t descriptor_callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& source = *static_cast<DescriptorSource*>(user);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        case ZIP_SOURCE_OPEN: {
            struct stat info {};
            if (::fstat(source.fd, &info) != 0) return source_failure(source, ZIP_ER_OPEN);
            // The length is taken at open and serves as the base for later seeks relative to the
            // end.
            source.length = static_cast<zip_uint64_t>(info.st_size);
            source.position = 0;
            return 0;
        }
        case ZIP_SOURCE_READ:
            return read_at_position(source, data, length);
        // Closing keeps the descriptor open, so the source can be opened again; it is released
        // with the source.
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            struct stat info {};
            if (::fstat(source.fd, &info) != 0) return source_failure(source, ZIP_ER_READ);
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = static_cast<zip_uint64_t>(info.st_size);
            st->mtime = info.st_mtime;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_SEEK: {
            // Turns the offset and origin in `data` into an absolute position, and records the
            // error itself when that is invalid.
            const zip_int64_t to =
                zip_source_seek_compute_offset(source.position, source.length, data, length, &source.error);
            if (to < 0) return -1;
            source.position = static_cast<zip_uint64_t>(to);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(source.position);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source.error, data, length);
        case ZIP_SOURCE_FREE:
            ::close(source.fd);
            zip_error_fini(&source.error);
            delete &source;
            return 0;
        default:
            zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

}  // namespace

// Takes over `fd` in either case: on success the free command closes it, on failure it is closed
// here and null is returned with the reason in `error`. The caller must not close it again.
zip_source_t* descriptor_read_source(int fd, zip_error_t* error) {
    auto* source = new DescriptorSource{fd, {}};
    zip_error_init(&source->error);
    zip_source_t* made = zip_source_function_create(descriptor_callback, source, error);
    if (!made) {
        ::close(fd);
        zip_error_fini(&source->error);
        delete source;
    }
    return made;
}

}  // namespace veltrane
