#pragma once
// The program's own file chooser, as state and the steps a person takes in it, apart from drawing: the
// folder shown with a parent-folder row above its entries, the selected row, the typed name or path, the
// refusal shown under it, whether hidden entries show, and the question before saving over an existing
// file. UI thread.

#include <cstddef>
#include <optional>
#include <string>

#include "app/shell/picker/dialog_backend.h"
#include "app/shell/picker/folder_listing.h"

namespace veltrane {

struct ChooserState {
    DialogRequest request;
    FolderListing listing;
    std::optional<size_t> selected;  // a row: with a parent row it is row 0, and the entries follow
    // The name or path being typed: a save chooser starts with the default name, an open chooser empty.
    std::string name;
    FileNameProblem name_problem = FileNameProblem::Fine;  // why the last choice of the name was refused
    bool show_hidden = false;                 // entries whose names start with "." are listed
    std::optional<std::string> replace_path;  // asking whether to save over this existing file
    bool name_needs_focus = true;  // the chooser puts the keyboard in its name field once, at the start
    std::optional<size_t> row_needs_focus;  // the list row the keyboard moves to in the next frame
};

// The chooser for a request in `start_folder` (see chooser_start_folder), the name field holding the
// default name of a save request.
ChooserState open_chooser(DialogRequest request, const std::string& start_folder);

bool is_save_chooser(const ChooserState& chooser);
// Whether the folder has a parent row (every folder but "/").
bool has_parent_row(const ChooserState& chooser);
size_t chooser_row_count(const ChooserState& chooser);
// The entry of a row; none for the parent row or a row past the end.
const FolderEntry* chooser_row_entry(const ChooserState& chooser, size_t row);

// Lists `folder` in place of the current one; nothing is selected then. An open chooser's typed text is
// cleared, a save chooser's name kept.
void enter_folder(ChooserState& chooser, const std::string& folder);

// Lists the folder again with or without its hidden entries.
void show_hidden_entries(ChooserState& chooser, bool show);

// The row that takes the keyboard when the list shows another folder in place of `left`: the row of `left`
// when the list went up from it, so the person keeps their place (Return goes back down); else the first
// entry, or the parent row in an empty folder, as a person entering a folder wants what it holds.
size_t row_after_leaving(const ChooserState& chooser, const std::string& left);

// A click on a row: selects it; a file row's name fills the name field.
void select_row(ChooserState& chooser, size_t row);

// A double click on a row: enters a folder (or the parent), chooses a file.
std::optional<DialogOutcome> activate_row(ChooserState& chooser, size_t row);

// The chooser's main button, or Return: activates a selected folder row (or the parent), and in an open
// chooser a selected file row. Otherwise it reads the typed name or path (see resolve_typed_path) from the
// folder shown: an existing folder is entered (a save chooser's name goes back to the default); an open
// chooser chooses an existing file; a save chooser asks first when the file exists, else chooses the path
// when its folder exists. A refusal is kept in `name_problem`.
std::optional<DialogOutcome> choose(ChooserState& chooser);

// The answer to the replace question: the path when replacing; otherwise back to the chooser.
std::optional<DialogOutcome> answer_replace(ChooserState& chooser, bool replace);

}  // namespace veltrane
