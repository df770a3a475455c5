/*
 * Picks an icon by comparing the end of a lower-cased path with a table and taking the first
 * match, or a general icon when none fits.
 */
#include "ui_kit/dialogs/recent_file_icon.h"

#include <string>

#include "base/unicode_text.h"

namespace veltrane::ui_kit {
namespace {

struct KindEnding {
    std::string_view ending;
    IconId icon;
};

// Endings must be in lower case, as the path is lowered before the comparison. The dot is part of
// each, so "notes.midi" matches ".midi" but not ".mid", and "mymp3" matches nothing.
constexpr KindEnding kEndings[] = {
    {".wav", IconId::FileAudio},  {".mp3", IconId::FileAudio}, {".flac", IconId::FileAudio},
    {".m4a", IconId::FileAudio},  {".ogg", IconId::FileAudio}, {".aiff", IconId::FileAudio},
    {".mid", IconId::Music},      {".midi", IconId::Music},    {".mxl", IconId::Music},
    {".musicxml", IconId::Music}, {".json", IconId::FileCode}, {".pdf", IconId::FileText},
    {".md", IconId::FileText},    {".txt", IconId::FileText},
};

// The general mark for files of any other kind, project bundles among them.
constexpr IconId kOtherFile = IconId::Clock;

}  // namespace

IconId recent_file_icon(std::string_view path) {
    const std::string lower = to_ascii_lower_case(path);
    for (const KindEnding& kind : kEndings) {
        if (lower.ends_with(kind.ending)) return kind.icon;
    }
    return kOtherFile;
}

}  // namespace veltrane::ui_kit
