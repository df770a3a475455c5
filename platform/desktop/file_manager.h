#pragma once
// Showing a file selected in the desktop's file manager through the session bus: the
// org.freedesktop.FileManager1 interface most file managers offer (ShowItems with the file's URI). The bus
// client is sd-bus (libsystemd); a connection lives only for the one request, on the calling thread.

#include <string>
#include <string_view>

#include "base/result.h"

namespace veltrane {

enum class FileManagerAnswer {
    shown,            // a file manager took the request
    no_file_manager,  // no session bus, or nobody owns the file manager's name
};

// Blocks for at most a few seconds. An error carries the bus's or the file manager's text.
Result<FileManagerAnswer, std::string> show_in_file_manager(const std::string& file_uri);

// "file://" and the absolute path with every byte but unreserved characters and "/" percent-encoded.
std::string file_uri(std::string_view absolute_path);

}  // namespace veltrane
