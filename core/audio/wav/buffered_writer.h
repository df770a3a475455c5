/*
 * Bytes reach the file only when a put finds the buffer full or on flush, so a writer must end
 * with flush and check its result.
 */
#pragma once
// An 8,192-byte buffer in front of a temporary file, so writers can hand over a sample at a time.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "base/result.h"
#include "platform/files/temporary_file.h"

namespace veltrane {

class BufferedWriter {
public:
    explicit BufferedWriter(TemporaryFile& file) : file_(file) {}

    Result<void, IoError> put(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        while (size > 0) {
            // Flushing only when more bytes are waiting keeps n below at 1 or more, so the loop
            // always advances.
            if (used_ == buffer_.size()) {
                if (auto flushed = flush(); !flushed) return flushed;
            }
            const size_t n = std::min(size, buffer_.size() - used_);
            std::memcpy(buffer_.data() + used_, bytes, n);
            used_ += n;
            bytes += n;
            size -= n;
        }
        return {};
    }

    Result<void, IoError> flush() {
        if (used_ > 0) {
            if (auto written = file_.write_all(buffer_.data(), used_); !written) return written;
        }
        used_ = 0;
        return {};
    }

private:
    // Not owned: the file must outlive the writer.
    TemporaryFile& file_;
    std::array<uint8_t, 8192> buffer_{};
    size_t used_ = 0;
};

}  // namespace veltrane
