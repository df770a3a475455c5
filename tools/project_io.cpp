// Opens audio and projects the way the program's file jobs do, without a window, so that their speed and
// memory can be measured from outside (time, /usr/bin/time -v) and their results compared between builds.
//
//   veltrane_project_io decode FILE              load FILE as a track; print its rate, frames and samples' SHA-256
//   veltrane_project_io save RAW RATE OUT [REF]  save a project of RAW (interleaved stereo f32le at RATE Hz, and
//                                                REF at the same rate as its reference) to OUT; print the path
//   veltrane_project_io open BUNDLE              open the project; print each track as `decode` does
// --no-digest before the command leaves the digests out.
// Each prints the time its job took (the load, the save or the open alone) on stderr.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bundle/sha256.h"
#include "engine/jobs/project_jobs.h"
#include "engine/tracks/track_loading.h"

namespace {

using namespace veltrane;

const ProgressSink kGoOn = [](float) { return true; };

// Set by --no-digest, for timing a job from outside without the digest's own pass over the samples.
bool print_digests = true;

void print_track(const char* role, const std::string& name, const Track& track) {
    const std::span<const float> samples = track.samples();
    if (!print_digests) {
        std::printf("%s %s rate %u frames %zu\n", role, name.c_str(), track.rate(), track.frames());
        return;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(samples.data()), samples.size_bytes());
    std::printf("%s %s rate %u frames %zu sha256 %s\n", role, name.c_str(), track.rate(), track.frames(),
                sha256_hex(bytes).c_str());
}

// The time the job itself took, on stderr, apart from reading input and printing digests.
void report_time(const char* job, std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "%s job %.3f s\n", job, took.count());
}

int fail_with(const std::string& what) {
    std::fprintf(stderr, "veltrane_project_io: %s\n", what.c_str());
    return 1;
}

// A Track of a raw file of interleaved stereo little-endian floats.
Result<SharedTrack, EngineError> raw_track(const char* path, uint32_t rate) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return fail(EngineError::Invalid);
    std::vector<float> samples(static_cast<size_t>(in.tellg()) / sizeof(float));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return track_from_interleaved(rate, std::move(samples));
}

int decode(const char* path) {
    const auto start = std::chrono::steady_clock::now();
    auto track = load_audio_track(path);
    report_time("decode", start);
    if (!track) return fail_with(std::string(engine_error_message(track.error().error)) + " " + track.error().cause);
    print_track("track", path, **track);
    return 0;
}

int save(const char* raw, const char* rate_text, const char* out, const char* reference) {
    const auto rate = static_cast<uint32_t>(std::stoul(rate_text));
    ProjectSnapshot snapshot;
    snapshot.program = default_program();
    auto source = raw_track(raw, rate);
    if (!source) return fail_with("cannot read " + std::string(raw));
    snapshot.source = {"source", *source};
    if (reference != nullptr) {
        auto second = raw_track(reference, rate);
        if (!second) return fail_with("cannot read " + std::string(reference));
        snapshot.reference = SnapshotAudio{"reference", *second};
    }
    const auto start = std::chrono::steady_clock::now();
    auto saved = save_project_job(out, snapshot, kGoOn);
    report_time("save", start);
    if (!saved) return fail_with(std::string(engine_error_message(saved.error().error)) + " " + saved.error().cause);
    std::printf("saved %s\n", saved->c_str());
    return 0;
}

int open(const char* path) {
    const auto start = std::chrono::steady_clock::now();
    auto opened = open_project_job(path, kGoOn);
    report_time("open", start);
    if (!opened) return fail_with(std::string(engine_error_message(opened.error().error)) + " " + opened.error().cause);
    print_track("source", opened->source.name, *opened->source.audio);
    if (opened->reference) print_track("reference", opened->reference->name, *opened->reference->audio);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--no-digest") {
        print_digests = false;
        --argc;
        ++argv;
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "decode") return decode(argv[2]);
    if ((args.size() == 4 || args.size() == 5) && args[0] == "save") {
        return save(argv[2], argv[3], argv[4], args.size() == 5 ? argv[5] : nullptr);
    }
    if (args.size() == 2 && args[0] == "open") return open(argv[2]);
    std::fputs("usage: veltrane_project_io [--no-digest] decode FILE | save RAW RATE OUT [REF] | open BUNDLE\n",
               stderr);
    return 2;
}
