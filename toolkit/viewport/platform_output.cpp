/*
 * Merges two passes' output for one frame, with lists and copied text accumulating and single
 * values replaced.
 */
#include "toolkit/viewport/platform_output.h"

#include <iterator>

namespace veltrane::toolkit {

void PlatformOutput::append(PlatformOutput later) {
    commands.insert(commands.end(), std::make_move_iterator(later.commands.begin()),
                    std::make_move_iterator(later.commands.end()));
    open_urls.insert(open_urls.end(), std::make_move_iterator(later.open_urls.begin()),
                     std::make_move_iterator(later.open_urls.end()));
    copied_text += later.copied_text;
    // Taken even when it is Default, so a shape set by the earlier pass does not linger.
    cursor = later.cursor;
    ime = std::move(later.ime);
}

}  // namespace veltrane::toolkit
