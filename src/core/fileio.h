// Whole-file reading and writing.
#pragma once

#include <string>
#include <string_view>

namespace kavrok {

// Writes `data` to a temporary file beside `path`, flushes it and renames it
// over `path`: the target is replaced whole or left as it was. On failure
// returns false with a Croatian message naming the file in `error`.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error);

// The reason of a failed system call (an errno value) in Croatian.
std::string SystemErrorText(int err);

// Reads a whole file; on failure returns false with a message naming the file.
bool ReadFileWhole(const std::string& path, std::string& data, std::string& error);

}  // namespace kavrok
