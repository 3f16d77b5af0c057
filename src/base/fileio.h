// Whole-file reading and writing.
#pragma once

#include <string>
#include <string_view>

namespace kavrok {

// Writes `data` to a temporary file beside `path`, flushes it and renames it
// over `path`: the target is replaced whole or left as it was. On failure
// returns false with a Croatian message naming the file in `error`.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error);

// A file written piece by piece to a temporary file beside its target and
// renamed over it by Commit: the target is replaced whole or left as it was.
// Dropped without Commit, the temporary file is removed.
class TAtomicFile {
 public:
  TAtomicFile() = default;
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;
  // Creates the temporary file; false with a message naming `path`.
  bool Open(const std::string& path, std::string& error);
  bool Write(std::string_view data, std::string& error);
  // Flushes, closes and renames; false with a message, the target unchanged.
  bool Commit(std::string& error);

 private:
  bool Fail(int err, std::string& error);
  std::string path_, tmp_;
  int fd_ = -1;
};

// The reason of a failed system call (an errno value) in Croatian.
std::string SystemErrorText(int err);

// Reads a whole file; on failure returns false with a message naming the file.
bool ReadFileWhole(const std::string& path, std::string& data, std::string& error);

}  // namespace kavrok
