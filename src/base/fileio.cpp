#include "base/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  std::snprintf(buf, sizeof buf, ".%08llx.tmp", static_cast<unsigned long long>(rng() & 0xffffffffULL));
  return path + buf;
}

}  // namespace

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

TAtomicFile::~TAtomicFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(tmp_.c_str());
}

bool TAtomicFile::Fail(int err, std::string& error) {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(tmp_.c_str());
    fd_ = -1;
  }
  error = "Datoteka \"" + path_ + "\" ne može se zapisati: " + Reason(err);
  return false;
}

bool TAtomicFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    tmp_ = TempNameBeside(path);
    fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  return fd_ >= 0 || Fail(errno, error);
}

bool TAtomicFile::Write(std::string_view data, std::string& error) {
  if (fd_ < 0) return Fail(EBADF, error);
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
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
  fd_ = -1;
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
  if (::stat(path_.c_str(), &st) == 0) ::chmod(tmp_.c_str(), st.st_mode & 07777);
  if (::rename(tmp_.c_str(), path_.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp_.c_str());
    return Fail(err, error);
  }
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error) {
  TAtomicFile f;
  return f.Open(path, error) && f.Write(data, error) && f.Commit(error);
}

bool ReadFileWhole(const std::string& path, std::string& data, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Datoteka \"" + path + "\" ne može se otvoriti: " + Reason(errno);
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = "Datoteka \"" + path + "\" ne može se pročitati.";
    return false;
  }
  data = ss.str();
  return true;
}

}  // namespace kavrok
