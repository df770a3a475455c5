#include "plugin/decoding/child_decoding.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/audio/decode/decode_answer.h"
#include "core/audio/decode/decode_checks.h"
#include "platform/process/child_process.h"

namespace veltrane::plugin {
namespace {

// One end of a pipe, closed on every path.
class PipeEnd {
public:
    explicit PipeEnd(int fd) : fd_(fd) {}
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    ~PipeEnd() { close(); }
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

}  // namespace

Result<AudioBuffer, DecodeError> decode_in_child_process(const std::filesystem::path& program,
                                                         const std::string& path, const DecodeLimits& limits) {
    if (auto ok = check_decode_limits(limits); !ok) return fail(ok.error());
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return fail(DecodeError::from_io(io_error_from_errno(errno, "making the decoder's pipe", program.string())));
    }
    PipeEnd reading(ends[0]);
    PipeEnd writing(ends[1]);
    ProcessSpec spec;
    spec.program = program.string();
    spec.arguments = decode_arguments(path, limits);
    spec.descriptor_3 = writing.get();
    auto child = start_process(spec);
    // Only the child holds the writing end now, so the reading end sees the answer's end when it ends.
    writing.close();
    if (!child) {
        return fail(DecodeError::from_io(
            io_error_from_errno(child.error().os_error, "starting the decoder program", program.string())));
    }
    Result<AudioBuffer, DecodeError> answer = read_decode_answer(reading.get(), limits);
    // A child still writing an answer we stopped reading (over the limits) ends on the closed pipe.
    reading.close();
    (void)child->wait();
    return answer;
}

}  // namespace veltrane::plugin
