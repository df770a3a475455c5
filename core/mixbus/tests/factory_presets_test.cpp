/*
 * Checks the built-in presets from their compact records to finished patches. A CSV of expected
 * values is read and compared with the shared table from factory_preset_patches; two presets are
 * also checked for parameters that have no column and come from a style or from the defaults.
 * Decoding is fed a record with values outside the parameter ranges, and several threads ask for
 * the table at once. The CSV is read by column position, so its order and kColumns must change
 * together.
 */
#include "core/mixbus/factory_presets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace veltrane {
namespace {

using P = ParamId;

// The decoded table as printed for users, kept apart from the compact records so that one typo cannot
// sit in both.
struct DecodedRow {
    int index;
    std::string name;
    int style;
    std::vector<float> values;  // in the file's column order after the style
};

// A file that cannot be opened yields no rows instead of an error here; the row count check in the
// calling test then fails.
std::vector<DecodedRow> read_decoded_table() {
    std::ifstream file(VELTRANE_SOURCE_DIR "/core/mixbus/tests/factory_presets_decoded.csv");
    std::vector<DecodedRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream cells(line);
        std::string cell;
        DecodedRow row;
        std::getline(cells, cell, ',');
        row.index = std::stoi(cell);
        std::getline(cells, row.name, ',');
        std::getline(cells, cell, ',');
        row.style = std::stoi(cell);
        while (std::getline(cells, cell, ',')) row.values.push_back(std::stof(cell));
        rows.push_back(row);
    }
    return rows;
}

// The columns of the printed table, in order.
constexpr ParamId kColumns[] = {
    P::Bass,      P::Body,    P::Presence,       P::Air,        P::BassControl, P::LowMidControl,
    P::HarshnessControl, P::Threshold, P::Ratio, P::Attack,     P::Release,     P::CompressionMix,
    P::Transients, P::Drive,  P::Asymmetry,      P::SaturationMix, P::Width,    P::Gain,
};

TEST(FactoryPresets, EveryPresetDecodesAsPrinted) {
    const std::vector<DecodedRow> rows = read_decoded_table();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kFactoryPresetCount));
    const auto& table = factory_preset_patches();
    for (const DecodedRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Stops the test before row.values is indexed past its end when a line has too few cells;
        // 18 values are expected after the style.
        ASSERT_EQ(row.values.size(), std::size(kColumns));
        EXPECT_EQ(factory_preset_name(row.index), row.name);
        EXPECT_EQ(compact_factory_presets()[row.index].style, row.style);
        // Integer division puts six consecutive presets in each style: 66 to 71 all give 11.
        EXPECT_EQ(row.style, row.index / 6);
        const Patch& patch = table[row.index];
        for (size_t c = 0; c < std::size(kColumns); ++c)
            EXPECT_NEAR(patch_value(patch, kColumns[c]), row.values[c], 1e-5f) << param_spec(kColumns[c]).name;
        // SideAir has no column because it follows from Air: an Air of 3 dB gives 3 × 0.35 = 1.05.
        EXPECT_FLOAT_EQ(patch_value(patch, P::SideAir), patch_value(patch, P::Air) * 0.35f);
        EXPECT_TRUE(validate_patch(patch));
    }
}

TEST(FactoryPresets, SilkRadioTakesItsStyleAndKeepsTheUntouchedDefaults) {
    const Patch& silk = factory_preset_patches()[0];
    struct Expect {
        ParamId id;
        float value;
    };
    const Expect expected[] = {
        {P::LowCut, 22},          {P::BassFrequency, 102}, {P::BodyFrequency, 330}, {P::PresenceFrequency, 2900},
        {P::SidechainLowCut, 95}, {P::MonoBass, 78},       {P::LimiterRelease, 96}, {P::Hold, 2},
        {P::SideAir, 1.05f},      {P::Amount, 100},        {P::Input, 0},           {P::Balance, 0},
        {P::Ceiling, -1},         {P::StereoLink, 100},    {P::Bypass, 0},          {P::ToneEnabled, 1},
        {P::LimiterEnabled, 1},
    };
    for (const Expect& e : expected) EXPECT_NEAR(patch_value(silk, e.id), e.value, 1e-6f) << param_spec(e.id).name;
}

TEST(FactoryPresets, CleanSlateDiffersFromDefaultsOnlyByItsStyle) {
    const Patch& clean = factory_preset_patches()[66];
    EXPECT_EQ(factory_preset_name(66), "Clean Slate");
    Patch expected = default_patch();
    set_patch_value(expected, P::BassFrequency, 100);
    set_patch_value(expected, P::BodyFrequency, 300);
    set_patch_value(expected, P::PresenceFrequency, 3500);
    set_patch_value(expected, P::SidechainLowCut, 90);
    set_patch_value(expected, P::LimiterRelease, 120);
    set_patch_value(expected, P::Hold, 2);
    // Compares whole patches, so a parameter outside this list that moved away from its default
    // fails too.
    EXPECT_EQ(clean, expected);
    EXPECT_FLOAT_EQ(patch_value(factory_preset_patches()[71], P::Gain), -0.9f);
}

TEST(FactoryPresets, DecodingClampsOutOfRangeRecords) {
    CompactPreset wild = compact_factory_presets()[0];
    // Tenths of a dB: 127 means 12.7 and is cut to 8, −128 means −12.8 and is cut to −8.
    wild.tone_tenths_db = {127, -128, 90, -90};
    wild.width_percent = 900;
    wild.threshold_db = -99;
    wild.ratio_tenths = 0;
    wild.attack_ms = 0;
    wild.release_ms = 5000;
    wild.bass_control_percent = 255;
    wild.drive_db = 200;
    wild.gain_tenths_db = 127;
    const Patch patch = decode_compact_preset(wild);
    EXPECT_TRUE(validate_patch(patch));
    EXPECT_EQ(patch_value(patch, P::Bass), 8.0f);
    EXPECT_EQ(patch_value(patch, P::Body), -8.0f);
    // Follows the clamped Air: −9.0 is cut to −8, and −8 × 0.35 = −2.8. The raw value would give
    // −3.15.
    EXPECT_EQ(patch_value(patch, P::SideAir), -2.8f);
    EXPECT_EQ(patch_value(patch, P::Width), 200.0f);
    EXPECT_EQ(patch_value(patch, P::Ratio), 1.0f);
    EXPECT_EQ(patch_value(patch, P::Attack), 0.2f);
    EXPECT_EQ(patch_value(patch, P::Drive), 24.0f);
    // 12.7 lies inside the range of Gain, so it passes unchanged, unlike the same raw 127 in Bass.
    EXPECT_EQ(patch_value(patch, P::Gain), 12.7f);
}

TEST(FactoryPresets, ConcurrentFirstCallersShareOneTable) {
    const std::array<Patch, kFactoryPresetCount>* seen[8] = {};
    std::vector<std::thread> threads;
    // Each thread writes its own slot of a fixed array, so the captured reference stays valid and
    // no lock is needed; the slots are read only after the joins.
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &factory_preset_patches(); });
    for (auto& thread : threads) thread.join();
    for (const auto* table : seen) EXPECT_EQ(table, seen[0]);
    EXPECT_EQ((*seen[0])[19], decode_compact_preset(compact_factory_presets()[19]));
}

}  // namespace
}  // namespace veltrane
