#pragma once
// The desktop's own open and save dialogs through the XDG desktop portal's FileChooser interface on the
// session bus (sd-bus). A dialog runs on a thread of its own, so nothing here ever waits on the caller's
// thread: it asks for the portal in a way that lets D-Bus start it, makes the call, then waits for the
// Response signal of its request (the only answer taken) or for the portal to leave the bus. The answer
// arrives on that thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace veltrane {

struct PortalFileRequest {
    std::string parent_window;  // "x11:<id in hex>", or empty
    std::string title;
    bool save = false;
    std::string filter_label;
    std::vector<std::string> extensions;  // lower case, without "."
    std::string current_name;             // save: the proposed file name
    std::string current_folder;           // the absolute folder the dialog starts in; empty: the portal's own
    std::string current_file;             // save: the existing file the proposal names, absolute; empty: none
};

struct PortalAnswer {
    // Unavailable: no portal with FileChooser answered (no session bus, nobody owns or can start the name,
    // or it did not answer in time); the caller shows its own dialog instead.
    enum Kind { Chosen, Cancelled, Failed, Unavailable };
    Kind kind = Failed;
    std::string path;   // Chosen: the absolute local path
    std::string cause;  // Failed and Unavailable: what went wrong, in the bus's or this layer's words
};

// The glob that matches the extension in any letter case: "wav" gives "*.[wW][aA][vV]".
std::string extension_glob(const std::string& extension);

// The local path of a "file://" URI (empty host or "localhost"), percent-decoded; empty for anything else:
// another scheme or host, a query or fragment, a bad or NUL escape, a path that is not absolute.
std::string local_path_of_file_uri(const std::string& uri);

class PortalFileDialog {
public:
    // Starts the dialog; `answer` is called once on the dialog's thread, unless the dialog is dropped
    // first. A thread that cannot be started answers Failed at once, on the calling thread.
    PortalFileDialog(PortalFileRequest request, std::function<void(PortalAnswer)> answer);
    // Closes a dialog still open on the desktop and joins the thread; `answer` is not called after.
    ~PortalFileDialog();
    PortalFileDialog(const PortalFileDialog&) = delete;
    PortalFileDialog& operator=(const PortalFileDialog&) = delete;

private:
    struct Run;
    std::shared_ptr<Run> run_;
};

}  // namespace veltrane
