#pragma once
// The preset library pane's header row (the pane's buttons, then the search field while the search is
// open, else the group select) and its empty state (a button and a caption offering to save a preset or to
// clear the search). The pane owns the query, the `search_open` flag and the group index; the header only
// closes the search and writes the select's pick back. UI thread.
#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "app/state/ui_action.h"
#include "toolkit/ui/response.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/components/select/select.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {

struct LibraryHeader {
    std::string placeholder;  // the search field's hint and accessible label
    std::string clear_label;  // the search field's clear button
    std::string* query = nullptr;
    bool* search_open = nullptr;
    std::span<const ui_kit::SelectOption> groups;
    size_t* group = nullptr;  // the chosen group; one past the list is taken back to the first
    bool bordered = false;    // the select's bordered variant, else the quiet one
    std::function<void(toolkit::Ui&)> button_row;  // the pane's buttons
};

struct LibraryHeaderResult {
    toolkit::Response response;  // of the search field or the select; the button row's region without either
    bool group_changed = false;
};

// The group select's options for `available` points of width: as wide as that but at least 72, its popup
// 184 to 244 wide, 452 high at most, keyboard cursor, a filter icon.
ui_kit::SelectOptions group_select_options(float available, bool bordered);

LibraryHeaderResult library_header_row(toolkit::Ui& region, const LibraryHeader& header);

// With `save_form`: a "Save preset" button that queues `OpenPresetSheet` in mode 0 (save new); else a
// "Clear search" button, whose click is answered (the caller resets its filter). Then the caption ("Save
// preset" or "No results").
bool library_empty_state(toolkit::Ui& region, bool save_form, ui_kit::LanguageCode language, UiActions& actions);

}  // namespace veltrane
