/*
 * Turns compact integer records into complete Patches, one for each preset. Decoding starts from
 * default_patch, writes the settings of the record's style row as they stand, then converts the
 * record's own integers to units and clamps them to the limits given at each store. Parameters
 * that neither source covers keep their defaults. The name, the record and the decoded patch of a
 * preset share one index, so the order of kRecords is what callers select by. The decoded table is
 * built on the first request and answered by reference from then on.
 */
#include "core/mixbus/factory_presets.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"
#include "base/numbers.h"

namespace veltrane {
namespace {

// The eight frequency and time settings each style shares among its six presets.
struct StyleRow {
    float low_cut_hz;
    float bass_frequency_hz;
    float body_frequency_hz;
    float presence_frequency_hz;
    // Corner of the high-pass ahead of the dynamics stage's envelopes. The compressor's detector
    // and the transient shaper both read that filtered signal, so this value moves both.
    float sidechain_low_cut_hz;
    float mono_bass_hz;
    // This and the hold below go to the limiter; the compressor's attack and release come from
    // each record instead.
    float limiter_release_ms;
    float hold_ms;
};

// A record's style is an index into these rows, so moving a row changes every preset that names
// it. A missing row would still compile, because the array fills up with zeros, and the last style
// would then store 0 for all its settings.
constexpr std::array<StyleRow, kFactoryStyleCount> kStyles = {{
    {22, 102, 330, 2900, 95, 78, 96, 2},
    {25, 118, 425, 2300, 100, 84, 145, 4},
    {23, 68, 260, 3700, 145, 124, 70, 3},
    {20, 57, 190, 2200, 155, 110, 118, 4},
    {21, 82, 390, 2700, 112, 72, 145, 2},
    {28, 135, 480, 3200, 70, 45, 210, 1},
    {0, 68, 290, 1600, 95, 30, 265, 6},
    {29, 91, 340, 4100, 135, 105, 84, 4},
    {0, 120, 550, 2600, 65, 0, 220, 1},
    {22, 75, 360, 3200, 120, 90, 110, 3},
    {24, 86, 380, 4600, 73, 90, 65, 1},
    {0, 100, 300, 3500, 90, 0, 120, 2},
}};

// name, tone tenths (Bass, Body, Presence, Air), Width, Transients, Threshold, Ratio tenths, Attack, Release,
// Compression mix, Bass / Low-mid / Harshness control, Drive, Asymmetry, Saturation mix, Gain tenths, style
constexpr std::array<CompactPreset, kFactoryPresetCount> kRecords = {{
    {"Silk Radio", {17, -21, 12, 30}, 126, 17, -21, 20, 28, 145, 58, 26, 29, 36, 9, 28, 20, 75, 0},
    {"Velvet Hook", {27, 13, -12, -10}, 97, -15, -26, 27, 8, 245, 69, 30, 10, 46, 15, 72, 46, 68, 0},
    {"Glass Chorus", {-8, -24, 18, 38}, 145, 14, -20, 16, 35, 120, 49, 20, 28, 44, 7, 8, 12, 61, 0},
    {"Lead Forward", {-14, -11, 32, 13}, 87, 8, -24, 24, 16, 190, 69, 26, 32, 42, 10, 34, 25, 72, 0},
    {"Neon Heart", {32, -29, 16, 25}, 128, 30, -25, 26, 22, 100, 75, 46, 40, 30, 14, 24, 30, 95, 0},
    {"Bedroom Tape", {10, 25, -12, -32}, 80, -35, -26, 28, 9, 310, 72, 12, 10, 20, 19, 80, 60, 64, 0},
    {"Live Wire", {22, -15, 23, 9}, 110, 42, -23, 26, 32, 163, 68, 30, 31, 36, 14, 30, 32, 79, 1},
    {"Open Road", {2, -18, 4, 28}, 139, 19, -18, 16, 47, 220, 41, 14, 20, 32, 6, 42, 16, 47, 1},
    {"Garage Heat", {14, 29, 24, -20}, 88, 8, -25, 35, 8, 105, 78, 24, 8, 30, 18, 65, 53, 82, 1},
    {"Stadium", {32, -26, 16, 22}, 146, 44, -24, 28, 35, 240, 72, 44, 28, 46, 14, 20, 32, 87, 1},
    {"Clean Grit", {-5, 8, 20, 3}, 104, 10, -18, 19, 12, 148, 55, 36, 22, 49, 12, 45, 33, 37, 1},
    {"Faded Denim", {12, 16, -7, -18}, 101, -14, -22, 20, 27, 315, 62, 20, 14, 31, 18, 83, 38, 41, 1},
    {"After Hours", {37, -26, 5, 24}, 131, 31, -24, 25, 28, 136, 70, 49, 30, 30, 12, 22, 25, 94, 2},
    {"Chrome Kick", {12, -34, 22, 26}, 109, 56, -24, 30, 32, 92, 76, 65, 38, 44, 14, 14, 26, 100, 2},
    {"Sunrise", {14, -18, 18, 40}, 149, 20, -20, 19, 23, 155, 59, 38, 30, 40, 8, 30, 18, 79, 2},
    {"Basement", {39, 12, -13, -20}, 98, 18, -25, 30, 19, 160, 76, 54, 32, 10, 16, 62, 45, 86, 2},
    {"Hard Reset", {18, -27, 24, 19}, 121, 43, -27, 38, 12, 66, 82, 72, 35, 48, 18, 13, 39, 115, 2},
    {"Dub Space", {32, -4, -13, 4}, 131, -10, -19, 17, 46, 320, 55, 40, 16, 18, 14, 58, 33, 48, 2},
    {"Low Rider", {44, -14, 6, 6}, 113, 28, -23, 24, 37, 195, 65, 38, 28, 24, 12, 40, 31, 74, 3},
    {"Dusty Keys", {23, 23, -13, -46}, 78, -32, -27, 34, 8, 240, 64, 16, 5, 42, 18, 88, 58, 70, 3},
    {"808 Pocket", {45, -30, 13, 16}, 120, 44, -22, 27, 40, 142, 66, 60, 37, 34, 14, 32, 27, 86, 3},
    {"Rim Shot", {-5, -13, 22, 21}, 100, 48, -24, 35, 20, 95, 73, 35, 38, 38, 12, 25, 34, 44, 3},
    {"Night Cab", {18, 7, -15, -8}, 127, -16, -21, 17, 12, 340, 62, 20, 15, 45, 11, 64, 36, 40, 3},
    {"Boom Bap", {8, 16, 14, -4}, 87, 37, -27, 42, 19, 118, 68, 19, 20, 22, 16, 42, 42, 62, 3},
    {"Honey", {20, 14, -4, 7}, 105, -12, -25, 21, 14, 300, 65, 22, 18, 38, 15, 72, 38, 60, 4},
    {"Satin Top", {6, -12, -12, 31}, 134, 9, -20, 17, 34, 210, 51, 18, 28, 50, 8, 43, 21, 51, 4},
    {"Candlelight", {20, 12, -10, -12}, 100, -24, -22, 21, 16, 295, 67, 32, 9, 46, 14, 78, 41, 42, 4},
    {"Pocket Brass", {5, -7, 17, 10}, 110, 32, -21, 26, 33, 125, 65, 41, 33, 42, 10, 20, 24, 45, 4},
    {"Choir Lift", {-8, -2, 14, 17}, 135, -5, -25, 23, 27, 245, 52, 16, 18, 52, 8, 59, 20, 41, 4},
    {"Slow Jam", {25, -4, 2, 5}, 118, -11, -27, 27, 17, 370, 77, 36, 22, 23, 13, 56, 30, 52, 4},
    {"Cedar", {11, 13, -12, 7}, 97, -5, -23, 16, 36, 260, 47, 8, 12, 27, 10, 62, 27, 31, 5},
    {"Daylight", {-13, -12, 15, 26}, 122, 21, -17, 14, 45, 182, 34, 15, 26, 28, 4, 12, 7, 29, 5},
    {"Fingerstyle", {8, -13, 20, 7}, 109, -12, -23, 16, 24, 176, 57, 21, 15, 40, 7, 35, 21, 34, 5},
    {"Room Pair", {1, 0, 0, 4}, 134, 5, -16, 13, 57, 350, 22, 5, 10, 8, 3, 15, 4, 14, 5},
    {"Close Mic", {-17, -6, 7, 2}, 97, -3, -24, 21, 15, 210, 54, 43, 19, 36, 10, 41, 17, 31, 5},
    {"Porch", {7, 15, 5, -10}, 102, 13, -22, 17, 32, 280, 50, 11, 16, 42, 14, 76, 27, 28, 5},
    {"Wide Screen", {15, -12, 4, 16}, 153, 7, -19, 15, 55, 420, 36, 11, 15, 12, 5, 28, 8, 35, 6},
    {"Quiet Room", {0, 2, -2, 1}, 103, -6, -12, 12, 72, 580, 20, 0, 6, 14, 3, 10, 4, 8, 6},
    {"Overture", {18, 4, 7, 6}, 118, 23, -19, 19, 48, 335, 51, 22, 20, 22, 7, 46, 21, 29, 6},
    {"Distant Sky", {-9, -13, -2, 24}, 153, -14, -23, 15, 34, 500, 46, 8, 21, 31, 6, 12, 14, 34, 6},
    {"Deep Impact", {35, -12, 16, 6}, 122, 42, -23, 27, 60, 275, 60, 33, 32, 27, 15, 37, 34, 44, 6},
    {"String Bed", {4, 9, -12, 13}, 139, -20, -22, 14, 36, 650, 53, 0, 18, 58, 8, 69, 16, 27, 6},
    {"Iron Spine", {22, -27, 12, 18}, 119, 39, -23, 28, 25, 120, 76, 59, 46, 53, 12, 18, 29, 79, 7},
    {"Tame Fizz", {8, -8, -31, -15}, 114, 14, -18, 19, 34, 140, 49, 30, 32, 81, 9, 43, 26, 45, 7},
    {"Blast Beat", {1, -20, 13, 11}, 105, 48, -22, 36, 12, 62, 69, 74, 45, 60, 14, 16, 32, 60, 7},
    {"Twin Guitars", {9, 3, 7, 5}, 136, 10, -24, 28, 38, 155, 68, 42, 20, 47, 12, 27, 35, 47, 7},
    {"Sludge", {27, 19, -6, -16}, 111, -8, -28, 40, 29, 340, 78, 47, 24, 35, 19, 64, 52, 55, 7},
    {"Fast Chugs", {6, -24, 8, 13}, 118, 37, -21, 32, 17, 78, 79, 82, 51, 52, 15, 22, 30, 53, 7},
    {"Blue Hour", {9, 12, -9, -8}, 101, -7, -19, 15, 52, 320, 37, 9, 10, 19, 9, 61, 24, 26, 8},
    {"Trio", {0, -8, 8, 10}, 112, 14, -19, 16, 40, 215, 40, 16, 17, 14, 5, 34, 10, 24, 8},
    {"Smoky Club", {18, 12, -7, -14}, 95, -10, -23, 22, 24, 330, 61, 23, 13, 39, 15, 85, 39, 36, 8},
    {"Big Band", {5, -9, 5, 11}, 125, 25, -18, 19, 28, 145, 56, 25, 31, 41, 10, 44, 23, 32, 8},
    {"Ballad", {11, 7, -4, 1}, 115, -18, -22, 15, 56, 440, 47, 17, 11, 32, 9, 72, 23, 29, 8},
    {"Upright", {-8, 10, 13, 3}, 99, 23, -20, 18, 42, 205, 43, 42, 8, 23, 8, 46, 28, 27, 8},
    {"Prism", {16, -23, 11, 34}, 148, 21, -21, 19, 29, 138, 55, 37, 27, 34, 9, 17, 21, 72, 9},
    {"Analog", {30, 15, -14, -16}, 102, -22, -25, 26, 19, 225, 69, 27, 21, 42, 17, 73, 49, 69, 9},
    {"Orbit", {9, -19, -4, 26}, 158, -13, -18, 16, 44, 340, 38, 32, 41, 29, 6, 21, 11, 36, 9},
    {"Redline", {28, -23, 22, 16}, 116, 38, -27, 38, 14, 93, 86, 62, 33, 33, 17, 25, 47, 114, 9},
    {"Arcade", {-4, 12, 21, 16}, 123, 19, -23, 25, 12, 100, 74, 18, 23, 48, 13, 50, 41, 47, 9},
    {"Fog", {20, 8, -17, -20}, 143, -29, -26, 23, 31, 410, 59, 29, 17, 48, 14, 87, 51, 42, 9},
    {"Snap", {12, -22, 24, 21}, 106, 65, -24, 32, 22, 105, 63, 24, 22, 38, 12, 13, 30, 61, 10},
    {"Parallel", {24, 11, 6, 9}, 118, 26, -33, 65, 5, 87, 64, 35, 24, 26, 16, 45, 44, 84, 10},
    {"Breaks", {21, -18, 9, 24}, 117, 45, -28, 45, 16, 64, 72, 51, 36, 38, 16, 25, 43, 53, 10},
    {"Fat Room", {16, 18, -7, -9}, 141, -21, -34, 80, 4, 200, 81, 30, 19, 52, 20, 75, 63, 83, 10},
    {"Soft Kit", {5, 7, -13, -18}, 100, -36, -22, 18, 7, 185, 52, 10, 7, 63, 9, 56, 22, 27, 10},
    {"Tom Weight", {25, 9, 12, 4}, 112, 30, -23, 33, 41, 170, 69, 43, 33, 24, 13, 36, 32, 38, 10},
    {"Clean Slate", {0, 0, 0, 0}, 100, 0, -18, 20, 25, 180, 0, 0, 0, 0, 6, 20, 0, 0, 11},
    {"Clear Mud", {-9, -32, 12, 14}, 110, 11, -20, 15, 28, 210, 34, 18, 65, 18, 4, 15, 0, 39, 11},
    {"Soft Edges", {1, 4, -21, -6}, 100, -18, -19, 16, 8, 180, 28, 0, 6, 91, 5, 44, 16, 17, 11},
    {"Lean Bass", {-23, -8, 2, 3}, 100, 9, -15, 14, 35, 180, 32, 79, 18, 9, 3, 15, 0, 14, 11},
    {"Fill Centre", {3, 8, 4, 1}, 69, -3, -20, 17, 18, 180, 37, 9, 8, 10, 7, 36, 19, 23, 11},
    {"Recover Hit", {2, -8, 7, 2}, 102, 62, -10, 12, 65, 90, 10, 18, 14, 19, 3, 15, 0, -9, 11},
}};

// Writes with no range check, so the caller must pass a value that already suits the parameter.
void store(Patch& patch, ParamId id, float value) { patch.values[index_of(id)] = value; }

// Tenths of a unit to the unit, clamped; a non-finite result gives the fallback.
float tenths(int stored, float lo, float hi, float fallback) {
    // A stored 17 becomes 1.7 and −46 becomes −4.6; a tone of 100 would become 10 and be held at
    // 8.
    const float value = static_cast<float>(stored) / 10.0f;
    return std::isfinite(value) ? clampf(value, lo, hi) : fallback;
}

// Needs no lower bound because the argument is unsigned. A negative int passed here would wrap to
// a huge number and come out as hi.
float at_most(unsigned stored, float hi) { return std::min(static_cast<float>(stored), hi); }

// For the signed whole-unit fields, which can leave their range at either end.
float clamped(int stored, float lo, float hi) { return clampf(static_cast<float>(stored), lo, hi); }

}  // namespace

// For Silk Radio, style 0 gives a low cut of 22 and a bass frequency of 102, while its own fields
// 17, 28 and 75 become a bass of 1.7 dB, a ratio of 2.8 and a gain of 7.5 dB.
Patch decode_compact_preset(const CompactPreset& record) {
    // Must come before the lookup, since the index into kStyles is otherwise unchecked; style is
    // unsigned, so the upper end is enough.
    VELTRANE_CHECK(record.style < kFactoryStyleCount);
    const StyleRow& style = kStyles[record.style];
    // Input, Amount, Ceiling, Stereo link, Bypass and the stage switches are not written below, so
    // a change to their defaults changes all the factory presets as well.
    Patch patch = default_patch();
    using P = ParamId;

    // The style settings are not clamped, unlike the record's fields further down: a row must
    // already hold values its parameters accept, and its 0 entries reach the patch as 0.
    store(patch, P::LowCut, style.low_cut_hz);
    store(patch, P::BassFrequency, style.bass_frequency_hz);
    store(patch, P::BodyFrequency, style.body_frequency_hz);
    store(patch, P::PresenceFrequency, style.presence_frequency_hz);
    store(patch, P::SidechainLowCut, style.sidechain_low_cut_hz);
    store(patch, P::MonoBass, style.mono_bass_hz);
    store(patch, P::LimiterRelease, style.limiter_release_ms);
    store(patch, P::Hold, style.hold_ms);

    // Kept in a variable because the side air below is derived from the clamped value: a stored 30
    // gives 3.0 dB of air and 1.05 dB of side air, and the limit of 8 dB gives 2.8 dB.
    const float air = tenths(record.tone_tenths_db[3], -8, 8, 0);
    store(patch, P::Bass, tenths(record.tone_tenths_db[0], -8, 8, 0));
    store(patch, P::Body, tenths(record.tone_tenths_db[1], -8, 8, 0));
    store(patch, P::Presence, tenths(record.tone_tenths_db[2], -8, 8, 0));
    store(patch, P::Air, air);

    // The contour stage turns each control into a depth of control·t·0.0065, so with t = 1 a
    // control of 26 allows a cut of 0.169, and 100 allows 0.65, still under the stage's cap of
    // 0.81.
    store(patch, P::BassControl, at_most(record.bass_control_percent, 100));
    store(patch, P::LowMidControl, at_most(record.low_mid_control_percent, 100));
    store(patch, P::HarshnessControl, at_most(record.harshness_control_percent, 100));

    // The soft knee begins 3 dB lower, so a threshold of −21 dB starts to reduce at −24 dB.
    store(patch, P::Threshold, clamped(record.threshold_db, -48, 0));
    // The lower limit of 1 matters: the compressor's slope is 1 − 1/Ratio, which would divide by
    // zero at 0 and turn negative between 0 and 1. A stored 20 gives 2.0 and a slope of 0.5.
    store(patch, P::Ratio, tenths(record.ratio_tenths, 1, 10, 2));
    // Records hold whole milliseconds, so the limit of 0.2 takes effect only for a stored 0 or a
    // negative number.
    store(patch, P::Attack, clamped(record.attack_ms, 0.2f, 100));
    store(patch, P::Release, clamped(record.release_ms, 20, 1200));
    // At 0, as in Clean Slate, the detector and gain smoothing still run, but the mixed gain stays
    // at 1.
    store(patch, P::CompressionMix, clamped(record.compression_mix_percent, 0, 100));
    // The sign chooses the direction: positive raises attacks, negative lowers them. The shaper
    // adds at most 1.5·4 dB times this fraction, so 65 gives up to 3.9 dB with t = 1.
    store(patch, P::Transients, clamped(record.transients_percent, -100, 100));

    store(patch, P::Drive, at_most(record.drive_db, 24));
    store(patch, P::Asymmetry, at_most(record.asymmetry_percent, 100));
    store(patch, P::SaturationMix, at_most(record.saturation_mix_percent, 100));

    store(patch, P::Width, clamped(record.width_percent, 0, 200));
    // The records carry no side air of their own: it follows the air gain.
    store(patch, P::SideAir, clampf(air * 0.35f, -8, 8));
    // The chain scales this by Amount/100 and uses it as the limiter's pre-gain, so a higher value
    // also drives the limiter harder. The int8 field ends at 12.7 dB, so only the lower limit can
    // take effect.
    store(patch, P::Gain, tenths(record.gain_tenths_db, -12, 18, 0));
    return patch;
}

// Refers to the constant table itself, so the reference and the names in it stay valid for the
// whole process.
const std::array<CompactPreset, kFactoryPresetCount>& compact_factory_presets() { return kRecords; }

const std::array<Patch, kFactoryPresetCount>& factory_preset_patches() {
    // A function-local static is built exactly once; concurrent first callers wait for it.
    static const std::array<Patch, kFactoryPresetCount> table = [] {
        std::array<Patch, kFactoryPresetCount> patches;
        // Every record is decoded at the first request, so one bad style index fails the check
        // whichever preset was asked for.
        for (int i = 0; i < kFactoryPresetCount; ++i) patches[i] = decode_compact_preset(kRecords[i]);
        return patches;
    }();
    return table;
}

// Reads the constant record, so listing names does not build the decoded table. The view points at
// a string literal and needs no owner.
std::string_view factory_preset_name(int index) {
    // The index is signed, so both ends are checked.
    VELTRANE_CHECK(index >= 0 && index < kFactoryPresetCount);
    return kRecords[index].name;
}

}  // namespace veltrane
