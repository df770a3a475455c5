/*
 * Fills an empty set of rows, the selects first and then the panel cells, which also get the
 * page's open flag.
 */
#include "app/dialogs/settings_rows.h"

#include "app/views/preferences/panel_cells.h"
#include "app/views/preferences/preference_selects.h"

namespace veltrane {

SettingsSheetRows program_settings_rows(PageState& page) {
    SettingsSheetRows rows;
    use_preference_selects(rows);
    use_panel_cells(rows, page.settings_open);
    return rows;
}

}  // namespace veltrane
