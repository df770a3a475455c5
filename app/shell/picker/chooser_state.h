#pragma once
// The program's own file chooser, as state and the steps a person takes in it, apart from drawing: the
// folder shown with a parent-folder row above its entries, the selected row, the typed name of a save
// dialog, the refusal shown under it, and the question before saving over an existing file. UI thread.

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
    std::string name;                // save dialogs: the file name being typed
    FileNameProblem name_problem = FileNameProblem::Fine;  // why the last choice of the name was refused
    std::optional<std::string> replace_path;  // asking whether to save over this existing file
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

// Lists `folder` in place of the current one; nothing is selected then.
void enter_folder(ChooserState& chooser, const std::string& folder);

// A click on a row: selects it; in a save chooser a file row's name fills the name field.
void select_row(ChooserState& chooser, size_t row);

// A double click on a row: enters a folder (or the parent), chooses a file.
std::optional<DialogOutcome> activate_row(ChooserState& chooser, size_t row);

// The chooser's main button, or Enter: enters a selected folder (or the parent). Otherwise, open: chooses
// the selected file; save: refuses an empty name or one holding "/" (kept in `name_problem`), enters a folder of that name,
// asks first when a file of that name exists, else chooses the path.
std::optional<DialogOutcome> choose(ChooserState& chooser);

// The answer to the replace question: the path when replacing; otherwise back to the chooser.
std::optional<DialogOutcome> answer_replace(ChooserState& chooser, bool replace);

}  // namespace veltrane
