#pragma once
// The kit icon that stands for a file by the ending of its name: audio, music notation, settings data,
// documents, and a general mark for everything else.

#include <cstdint>
#include <string_view>

namespace veltrane::ui_kit {

// 57 for audio (".wav", ".mp3", ".flac", ".m4a", ".ogg", ".aiff"), 115 for MIDI and MusicXML (".mid",
// ".midi", ".mxl", ".musicxml"), 56 for ".json", 54 for ".pdf", ".md" and ".txt", else 197. Endings are
// compared with ASCII letters lower-cased only.
uint8_t recent_file_icon(std::string_view path);

}  // namespace veltrane::ui_kit
