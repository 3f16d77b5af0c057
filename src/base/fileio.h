// Whole-file reading and writing.
#pragma once

#include <string>
#include <string_view>

namespace kavrok {

// Writes `data` to a temporary file beside `path`, flushes it and renames it
// over `path`: the target is replaced whole or left as it was. A `path` that
// is a symbolic link is written through it: the file it points to is
// replaced (the temporary file lies beside that one) and the link stays.
// On failure returns false with a Croatian message naming the file in `error`.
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
  std::string name_;  // as the caller named it, for messages
  std::string path_;  // the file replaced: name_ with its links followed
  std::string tmp_;
  int fd_ = -1;
  int slot_ = -1;  // of the temporary file in the table the signal handler reads
};

// The reason of a failed system call (an errno value) in Croatian.
std::string SystemErrorText(int err);

// Reads a whole file; on failure returns false with a message naming the file.
bool ReadFileWhole(const std::string& path, std::string& data, std::string& error);
// Reads a whole regular file of at most `maxBytes` bytes. Anything else (a
// folder, a FIFO, a device such as /dev/zero) and a larger file are refused
// at once, before their contents are read, with a message naming the file.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& data, std::string& error);

// A size as messages give it: "1 MiB", "64 KiB", "300 B".
std::string SizeText(size_t bytes);

// The file a path names once every symbolic link on its last component is
// followed (relative links are taken from the link's folder); the path
// itself when it is no link. A dangling link gives the path it points to.
std::string FollowLinks(const std::string& path);

// The temporary files of TAtomicFile that are not yet committed or dropped
// are removed when the process is ended by SIGINT, SIGTERM or SIGHUP, once
// this has been called (it installs the handlers; the signal then ends the
// process as it would have).
void RemoveTemporaryFilesOnSignals();

}  // namespace kavrok
