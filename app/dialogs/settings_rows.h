#pragma once
// The Settings sheet's rows as the program fills them: the preference selects, the "Audio devices" head
// over the device status line, the live input and demo buttons, and "Reset mix". A button that starts
// something closes the sheet through `page`, which must outlive the rows. UI thread.
#include "app/state/page_state.h"
#include "app/views/preferences/settings_sheet_body.h"

namespace veltrane {

SettingsSheetRows program_settings_rows(PageState& page);

}  // namespace veltrane
