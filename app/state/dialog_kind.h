#pragma once
// What a file dialog is opened for: views name it in their `OpenDialog` actions, the shell's file dialogs
// give each kind its title, filters and default name.

#include <cstdint>

namespace veltrane {

enum class DialogKind : uint8_t {
    ExportWav16 = 0,
    ExportWav24 = 1,
    ExportWavFloat32 = 2,
    OpenAudio = 3,
    OpenProject = 4,
    SaveProject = 5,
    Reference = 6,
    LoadPreset = 7,
    SavePreset = 8,
};

}  // namespace veltrane
