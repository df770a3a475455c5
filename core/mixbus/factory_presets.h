#pragma once
// The 72 factory presets: compact constant records, expanded once into Patches that live for the rest of
// the process.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/mixbus/patch.h"

namespace veltrane {

inline constexpr int kFactoryPresetCount = 72;
// Presets come in twelve styles of six, in table order: preset i has style i / 6.
inline constexpr int kFactoryStyleCount = 12;

struct CompactPreset {
    std::string_view name;
    std::array<int8_t, 4> tone_tenths_db;  // Bass, Body, Presence, Air
    int16_t width_percent;
    int16_t transients_percent;
    int16_t threshold_db;
    int16_t ratio_tenths;
    int16_t attack_ms;
    int16_t release_ms;
    int16_t compression_mix_percent;
    uint8_t bass_control_percent;
    uint8_t low_mid_control_percent;
    uint8_t harshness_control_percent;
    uint8_t drive_db;
    uint8_t asymmetry_percent;
    uint8_t saturation_mix_percent;
    int8_t gain_tenths_db;
    uint8_t style;
};

Patch decode_compact_preset(const CompactPreset& record);

// The records in preset order.
const std::array<CompactPreset, kFactoryPresetCount>& compact_factory_presets();

// The decoded table, built on first use (once, whichever threads ask) and never changed or freed.
const std::array<Patch, kFactoryPresetCount>& factory_preset_patches();

std::string_view factory_preset_name(int index);

}  // namespace veltrane
