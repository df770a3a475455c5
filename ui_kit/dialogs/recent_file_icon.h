#pragma once
// The kit icon that stands for a file by the ending of its name: audio, music notation, settings data,
// documents, and a general mark for everything else.

#include <string_view>

#include "ui_kit/icons/icon_id.h"

namespace veltrane::ui_kit {

// FileAudio for audio (".wav", ".mp3", ".flac", ".m4a", ".ogg", ".aiff"), Music for MIDI and MusicXML
// (".mid", ".midi", ".mxl", ".musicxml"), FileCode for ".json", FileText for ".pdf", ".md" and ".txt", else
// Clock. Endings are compared with ASCII letters lower-cased only.
IconId recent_file_icon(std::string_view path);

}  // namespace veltrane::ui_kit
