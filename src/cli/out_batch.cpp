// --batch IN.csv [--out OUT.csv] [--files DIR]: one design per row of a CSV
// file (or of standard input with "-"), written as CSV to OUT.csv or to
// standard output; with --files each row's project file, report, DXF and IFC
// go to DIR.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>

#include "base/fileio.h"
#include "cli/args.h"
#include "cli/registry.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"
#include "project/project.h"
#include "report/report.h"
#include "runs/batch.h"

namespace kavrok::cli {
namespace {

namespace fs = std::filesystem;

// An output stream into a file that replaces its target only when committed.
class TAtomicBuf : public std::streambuf {
 public:
  explicit TAtomicBuf(TAtomicFile& f) : f_(f) {}
  const std::string& Error() const { return error_; }

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (!error_.empty() || !f_.Write(std::string_view(s, static_cast<size_t>(n)), error_)) return 0;
    return n;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }

 private:
  TAtomicFile& f_;
  std::string error_;
};

// The files of one row, named `name` in `dir`; a message when one fails.
std::string WriteRowFiles(const std::string& dir, const TUlaz& u, const TRez& r, const std::string& name) {
  const std::string base = (fs::path(dir) / name).string();
  std::string error;
  if (!WriteProject(base + ".kav", u, error)) return error;
  if (!r.OK) return {};  // the report and the exports need a valid design
  if (!WriteReport(base + ".rtf", u, r, error)) return error;
  TCrtez reinforcement, model;
  BuildReinforcementSheet(reinforcement, u, r);
  BuildModelSheet(model, u, r);
  if (!WriteDxfFile(base + ".dxf", reinforcement, model, error)) return error;
  if (!ExportIfc(base + ".ifc", u, r, error)) return error;
  return {};
}

// A bar on standard error: rows written, and the share of the file read
// when its size is known. At most ten times a second.
class TProgress {
 public:
  explicit TProgress(uint64_t total) : total_(total) {}
  void Show(uint64_t rows, uint64_t bytes) {
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    Draw(rows, bytes);
  }
  void Finish(uint64_t rows, uint64_t bytes) {
    if (drawn_) {
      Draw(rows, bytes);
      std::cerr << '\n';
    }
  }

 private:
  void Draw(uint64_t rows, uint64_t bytes) {
    drawn_ = true;
    std::string line = "\r";
    if (total_ > 0) {
      const size_t width = 30;
      const size_t done = static_cast<size_t>(std::min<uint64_t>(bytes, total_) * width / total_);
      line += "[" + std::string(done, '#') + std::string(width - done, '.') + "] " +
              std::to_string(std::min<uint64_t>(bytes, total_) * 100 / total_) + " %  ";
    }
    line += std::to_string(rows) + " redaka";
    std::cerr << line << std::flush;
  }
  uint64_t total_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

// Whether an --out file would be one of the files a row writes into the
// folder of --files (the folder itself, any of the rows' extensions).
bool LandsOnRowFile(const std::string& out, const std::string& dir) {
  const fs::path o = fs::path(FollowLinks(out));
  std::error_code ec;
  const fs::path parent = o.has_parent_path() ? o.parent_path() : fs::path(".");
  if (!fs::equivalent(parent, dir, ec)) return false;
  std::string ext = o.extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".kav" || ext == ".rtf" || ext == ".dxf" || ext == ".ifc";
}

int RunBatchOption(const TCommandLine& cl, std::ostream& out, std::ostream& err) {
  const std::string in = cl.Find("--batch")->Argument;
  const TRequest* outReq = cl.Find("--out");
  const TRequest* filesReq = cl.Find("--files");
  const bool fromStdin = in == "-";
  const std::string prefix = "kavrok-cli: " + (fromStdin ? std::string("standardni ulaz") : in) + ": ";
  if (!cl.File.empty()) {
    err << "kavrok-cli: --batch ne prima projektnu datoteku (\"" << cl.File
        << "\"); ključevi se zadaju u zaglavlju CSV-a.\n";
    return ExitUsage;
  }

  std::ifstream file;
  uint64_t size = 0;
  if (!fromStdin) {
    struct stat st;
    if (::stat(in.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      err << "kavrok-cli: Datoteka \"" << in << "\" ne može se otvoriti: to je mapa.\n";
      return ExitFile;
    }
    file.open(in, std::ios::binary);
    if (!file) {
      err << "kavrok-cli: Datoteka \"" << in << "\" ne može se otvoriti: " << SystemErrorText(errno) << '\n';
      return ExitFile;
    }
    if (::stat(in.c_str(), &st) == 0 && S_ISREG(st.st_mode)) size = static_cast<uint64_t>(st.st_size);
  }
  std::istream& input = fromStdin ? std::cin : static_cast<std::istream&>(file);

  TBatch s;
  s.Prefiks = prefix;
  int filesLock = -1;
  struct TCloser {
    int& fd;
    ~TCloser() {
      if (fd >= 0) ::close(fd);
    }
  } closeLock{filesLock};
  if (filesReq) {
    const std::string dir = filesReq->Argument;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
      err << "kavrok-cli: --files: mapa \"" << dir << "\" ne može se napraviti"
          << (ec ? ": " + SystemErrorText(ec.value()) : std::string(".")) << '\n';
      return ExitFile;
    }
    // One batch at a time writes into a folder: two would replace each
    // other's files row by row. The lock goes with the process, however it ends.
    filesLock = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (filesLock < 0 || ::flock(filesLock, LOCK_EX | LOCK_NB) != 0) {
      const int why = errno;
      err << "kavrok-cli: --files: "
          << (why == EWOULDBLOCK
                  ? "u mapu \"" + dir + "\" već piše drugi skupni proračun; ovaj nije pokrenut."
                  : "mapa \"" + dir + "\" ne može se zaključati: " + SystemErrorText(why))
          << '\n';
      return ExitFile;
    }
    if (outReq && LandsOnRowFile(outReq->Argument, dir)) {
      err << "kavrok-cli: --out: \"" << outReq->Argument
          << "\" leži u mapi --files i mogao bi zamijeniti datoteku retka (.kav, .rtf, .dxf, .ifc); "
             "izaberite drugo ime ili mapu.\n";
      return ExitUsage;
    }
    s.Datoteke = [dir](const TUlaz& u, const TRez& r, const std::string& name) {
      return WriteRowFiles(dir, u, r, name);
    };
  }
  TProgress progress(size);
  if (::isatty(STDERR_FILENO))
    s.Napredak = [&progress](uint64_t rows, uint64_t bytes) { progress.Show(rows, bytes); };

  TAtomicFile target;
  TAtomicBuf buffer(target);
  std::ostream toFile(&buffer);
  std::string error;
  if (outReq && !target.Open(outReq->Argument, error)) {
    err << "kavrok-cli: --out: " << error << '\n';
    return ExitFile;
  }
  std::ostream& output = outReq ? toFile : out;

  const TBatchOutcome result = RunBatch(input, output, err, s);
  if (s.Napredak) progress.Finish(result.Redaka, size);
  if (!result.Greska.empty()) {
    err << prefix << result.Greska << '\n';
    return ExitInvalid;
  }
  if (result.GreskaIzlaza) {
    err << "kavrok-cli: " << (outReq ? buffer.Error() : std::string("standardni izlaz se ne može zapisati."))
        << '\n';
    return ExitFile;
  }
  if (fromStdin ? std::cin.bad() : file.bad()) {
    err << prefix << "čitanje nije uspjelo.\n";
    return ExitFile;
  }
  if (outReq && !target.Commit(error)) {
    err << "kavrok-cli: --out: " << error << '\n';
    return ExitFile;
  }
  return result.GreskaDatoteke ? ExitFile : result.Status;
}

std::string CheckName(const std::string& path) {
  return path.empty() ? std::string("ime ne smije biti prazno") : std::string();
}

const bool registeredBatch =
    RegisterOutput({"--batch",
                    "IN.csv",
                    "jedan proračun po retku CSV-a (\"-\" = standardni ulaz); izlaz CSV",
                    /*NeedsValid=*/false,
                    CheckName,
                    nullptr,
                    {},
                    RunBatchOption});
const bool registeredOut =
    RegisterOutput({"--out", "OUT.csv", "uz --batch: izlazni CSV u datoteku umjesto na standardni izlaz",
                    /*NeedsValid=*/false, CheckName, nullptr, "--batch"});
const bool registeredFiles =
    RegisterOutput({"--files", "DIR", "uz --batch: projekt, izvještaj, DXF i IFC svakog retka u mapu DIR",
                    /*NeedsValid=*/false, CheckName, nullptr, "--batch"});

}  // namespace
}  // namespace kavrok::cli
