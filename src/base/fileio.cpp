/*
 * Writes files so that a reader of the target path sees either the old content or the complete new
 * one, and reads files whole, with or without a size limit. A write goes through Open, any number
 * of Write calls and Commit: the data collects in a temporary file beside the target, which a
 * rename then puts in place. Each temporary name is also held in a global table, from which a
 * signal handler removes leftovers before the process dies. Failures come back as false with a
 * Croatian message built from the errno value.
 */
#include "base/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace kavrok {

namespace {

std::string Reason(int err) { return SystemErrorText(err); }

std::string TempNameBeside(const std::string& path) {
  // One generator per thread: files are written from several at once.
  thread_local std::mt19937_64 rng(std::random_device{}());
  char buf[32];
  // The name stays in the target's directory because rename cannot cross file systems. The mask
  // leaves 32 bits, so the suffix has eight hex digits.
  std::snprintf(buf, sizeof buf, ".%08llx.tmp", static_cast<unsigned long long>(rng() & 0xffffffffULL));
  return path + buf;
}

// The names of the temporary files that exist now, for the signal handler:
// a fixed table that it can read without a lock. A slot is 0 free, 1 taken
// while its name is written or cleared, 2 holding a name.
constexpr size_t kTempSlots = 128;
struct TTempSlot {
  std::atomic<int> State{0};
  char Path[PATH_MAX];
};
TTempSlot gTempSlots[kTempSlots];
// A lock would hang the handler if the signal interrupted the thread holding it.
static_assert(std::atomic<int>::is_always_lock_free);

// The slot now holding `path`, -1 when every slot is taken (the file is then
// not removed on a signal) or the name is too long.
int RememberTemp(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (size_t i = 0; i < kTempSlots; ++i) {
    // Set anew for each slot, because a failed exchange overwrites it with the state it found.
    int expected = 0;
    if (!gTempSlots[i].State.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(gTempSlots[i].Path, path.c_str(), path.size() + 1);
    // Only now may the handler read the name; state 1 kept it and other threads away during the
    // copy.
    gTempSlots[i].State.store(2);
    return static_cast<int>(i);
  }
  return -1;
}

// Call it once the file is removed, renamed or was never created; a signal after this no longer
// cleans it up. A slot of -1 is ignored, so it may follow a failed RememberTemp.
void ForgetTemp(int slot) {
  if (slot < 0) return;
  gTempSlots[slot].State.store(1);
  gTempSlots[slot].State.store(0);
}

extern "C" void RemoveTempsAndDie(int sig) {
  for (TTempSlot& slot : gTempSlots)
    if (slot.State.load() == 2) ::unlink(slot.Path);
  // Restoring the default action and raising the signal again makes the process end by that
  // signal, as its parent expects to see. The signal is blocked while its handler runs, so it
  // takes effect on return.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

// Uses the larger unit only when it divides evenly: 2048 gives "2 KiB", 1536 stays "1536 B".
std::string SizeText(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " B";
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = RemoveTempsAndDie;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old;
    // A signal the caller's parent ignores stays ignored (nohup).
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
}

// Renaming onto a symbolic link would replace the link itself, so the file it leads to is sought
// first. A link whose target does not exist yields that target's path, where the file is then
// created. The hop limit ends a cycle of links with the path reached so far.
std::string FollowLinks(const std::string& path) {
  std::string p = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return p;
    std::string target(buf, static_cast<size_t>(n));
    // A relative target counts from the link's own directory: link "a/b" to "c" leads to "a/c".
    if (target.front() != '/') {
      const size_t slash = p.rfind('/');
      if (slash != std::string::npos) target = p.substr(0, slash + 1) + target;
    }
    p = std::move(target);
  }
  return p;
}

std::string SystemErrorText(int err) {
  switch (err) {
    case ENOENT:
      return "datoteka ili mapa ne postoji.";
    case EACCES:
    case EPERM:
      return "pristup nije dopušten.";
    case EROFS:
      return "disk je zaštićen od pisanja.";
    case ENOSPC:
    case EDQUOT:
      return "na disku nema dovoljno mjesta.";
    case EISDIR:
      return "to je mapa, a ne datoteka.";
    case ENOTDIR:
      return "dio putanje nije mapa.";
    case ENAMETOOLONG:
      return "ime je predugo.";
    case EIO:
      return "greška ulaza/izlaza.";
    case EEXIST:
      return "datoteka već postoji.";
    case EMFILE:
    case ENFILE:
      return "otvoreno je previše datoteka.";
    default:
      return std::string("greška sustava ") + std::to_string(err) + " (" + std::strerror(err) + ").";
  }
}

// An open descriptor here means that Commit was not reached, so the unfinished file is dropped and
// the target stays as it was.
TAtomicFile::~TAtomicFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(tmp_.c_str());
  ForgetTemp(slot_);
}

// Takes the error number as an argument because close and unlink may change errno. Returns false
// so that callers can return its result directly. Afterwards the object is closed, and a further
// Write or Commit fails with EBADF.
bool TAtomicFile::Fail(int err, std::string& error) {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(tmp_.c_str());
    fd_ = -1;
  }
  ForgetTemp(slot_);
  slot_ = -1;
  error = "Datoteka \"" + name_ + "\" ne može se zapisati: " + Reason(err);
  return false;
}

bool TAtomicFile::Open(const std::string& path, std::string& error) {
  name_ = path;
  path_ = FollowLinks(path);
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    tmp_ = TempNameBeside(path_);
    // Known to the signal handler before it exists, so that no moment
    // leaves it behind.
    slot_ = RememberTemp(tmp_);
    fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    const int err = errno;
    ForgetTemp(slot_);
    slot_ = -1;
    // Only a name already in use is worth another try with a new random one; other errors would
    // recur.
    if (err != EEXIST) return Fail(err, error);
  }
  return fd_ >= 0 || Fail(EEXIST, error);
}

bool TAtomicFile::Write(std::string_view data, std::string& error) {
  if (fd_ < 0) return Fail(EBADF, error);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      // Interrupted before anything was written, so the same bytes are tried again. A short write
      // is continued by the loop.
      if (errno == EINTR) continue;
      return Fail(errno, error);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool TAtomicFile::Commit(std::string& error) {
  if (fd_ < 0) return Fail(EBADF, error);
  const int fd = fd_;
  // Ownership moves to the local `fd`, so neither Fail nor the destructor closes it a second time.
  // The error paths below must therefore remove the temporary file themselves.
  fd_ = -1;
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp_.c_str());
    return Fail(err, error);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp_.c_str());
    return Fail(err, error);
  }
  // Keep the permissions of a file that is replaced.
  struct stat st;
  // Must precede the rename, so that the file never appears under its final name with other
  // permissions. With no old file, the mode from Open stands.
  if (::stat(path_.c_str(), &st) == 0) ::chmod(tmp_.c_str(), st.st_mode & 07777);
  if (::rename(tmp_.c_str(), path_.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp_.c_str());
    return Fail(err, error);
  }
  ForgetTemp(slot_);
  slot_ = -1;
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error) {
  TAtomicFile f;
  return f.Open(path, error) && f.Write(data, error) && f.Commit(error);
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& data, std::string& error) {
  // Without blocking: a FIFO is refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "Datoteka \"" + path + "\" ne može se otvoriti: " + Reason(errno);
    return false;
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error = "Datoteka \"" + path + "\" ne može se pročitati: " + Reason(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "Datoteka \"" + path + "\" ne može se otvoriti: to je mapa.";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "Datoteka \"" + path +
            "\" ne može se otvoriti: to nije obična datoteka (nego uređaj, cijev ili utičnica).";
    return false;
  }
  const auto tooLarge = [&] {
    error = "Datoteka \"" + path + "\" nije učitana: veća je od " + SizeText(maxBytes) + ".";
    return false;
  };
  // Refuses by the reported size before the buffer is allocated.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  // The file may grow while it is read: never more than one byte too many.
  std::string buf(maxBytes + 1, '\0');
  size_t got = 0;
  while (got < buf.size()) {
    const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "Datoteka \"" + path + "\" ne može se pročitati: " + Reason(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // The spare byte tells a file of exactly `maxBytes`, which is accepted, from one that grew
  // beyond it. `data` is assigned only on success.
  if (got > maxBytes) return tooLarge();
  buf.resize(got);
  data = std::move(buf);
  return true;
}

bool ReadFileWhole(const std::string& path, std::string& data, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Datoteka \"" + path + "\" ne može se otvoriti: " + Reason(errno);
    return false;
  }
  std::ostringstream ss;
  // An empty file sets the fail bit on `ss`, not the bad bit on `in`, so it still succeeds with
  // empty data.
  ss << in.rdbuf();
  if (in.bad()) {
    error = "Datoteka \"" + path + "\" ne može se pročitati.";
    return false;
  }
  data = ss.str();
  return true;
}

}  // namespace kavrok
