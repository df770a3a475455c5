#include "plugin/shaping/shaper_process.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>

namespace veltrane::plugin {
namespace {

// Starts at most: the first, and one more after the program stopped.
constexpr int kMaxStarts = 2;
// A program that takes longer than this over one send or answer is taken for hung.
constexpr timeval kSocketTimeLimit{10, 0};

}  // namespace

ShaperProcess::ShaperProcess(std::optional<std::filesystem::path> program) : program_(std::move(program)) {}

ShaperProcess::~ShaperProcess() {
    std::lock_guard lock(mutex_);
    stop();
}

bool ShaperProcess::shape(uint64_t font_id, const toolkit::FontData& font, float pixels, uint32_t script,
                          std::u32string_view run, std::span<toolkit::ShapedChar> out) {
    // What the program would refuse, ending the conversation, stays unshaped without troubling it.
    if (font.bytes.empty() || font.bytes.size() > kMaxShaperFontBytes || font.variations.size() > kMaxShaperVariations ||
        run.size() > kMaxShaperRunLength) {
        return false;
    }
    std::lock_guard lock(mutex_);
    while (!gave_up_) {
        if (!ensure_started()) continue;
        bool shaped = false;
        if (shape_once(font_id, font, pixels, script, run, out, shaped)) return shaped;
        stop();
    }
    return false;
}

void ShaperProcess::forget(uint64_t font_id) {
    std::lock_guard lock(mutex_);
    if (fonts_sent_.erase(font_id) == 0) return;
    request_.clear();
    write_forget_request(request_, font_id);
    // A failed send is seen by the next run, which starts the program again.
    (void)send_all(socket_, request_.bytes());
}

pid_t ShaperProcess::program_id() {
    std::lock_guard lock(mutex_);
    return child_ ? child_->id() : -1;
}

void ShaperProcess::reset() {
    std::lock_guard lock(mutex_);
    stop();
    starts_ = 0;
    gave_up_ = false;
}

bool ShaperProcess::ensure_started() {
    if (socket_ >= 0) return true;
    if (starts_ == kMaxStarts || !program_) {
        give_up();
        return false;
    }
    ++starts_;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    ProcessSpec spec;
    spec.program = program_->string();
    spec.descriptor_3 = ends[1];
    auto child = start_process(spec);
    ::close(ends[1]);  // only the program holds its end now, so its end is seen when it stops
    if (!child) {
        ::close(ends[0]);
        return false;
    }
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDTIMEO, &kSocketTimeLimit, sizeof kSocketTimeLimit);
    ::setsockopt(ends[0], SOL_SOCKET, SO_RCVTIMEO, &kSocketTimeLimit, sizeof kSocketTimeLimit);
    socket_ = ends[0];
    child_.emplace(std::move(*child));
    return true;
}

bool ShaperProcess::shape_once(uint64_t font_id, const toolkit::FontData& font, float pixels, uint32_t script,
                               std::u32string_view run, std::span<toolkit::ShapedChar> out, bool& shaped) {
    if (!fonts_sent_.contains(font_id)) {
        const int file = sealed_memory_file(font.bytes);
        if (file < 0) {
            shaped = false;  // the program is fine; this font cannot reach it
            return true;
        }
        request_.clear();
        write_font_request(request_, font_id, font);
        const bool sent = send_with_descriptor(socket_, request_.bytes(), file);
        ::close(file);
        if (!sent) return false;
        fonts_sent_.insert(font_id);
    }
    request_.clear();
    write_shape_request(request_, font_id, pixels, script, run);
    return send_all(socket_, request_.bytes()) && read_shape_answer(socket_, out, shaped);
}

void ShaperProcess::stop() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    fonts_sent_.clear();
    if (!child_) return;
    // A program that stopped answering may still run; one that ended is collected all the same.
    ::kill(child_->id(), SIGKILL);
    (void)child_->wait();
    child_.reset();
}

void ShaperProcess::give_up() {
    if (gave_up_) return;
    gave_up_ = true;
    std::fprintf(stderr, "Veltrane: the text shaper program (%s) stopped; text is drawn unshaped from now on\n",
                 program_ ? program_->c_str() : kShaperProgramName);
}

}  // namespace veltrane::plugin
