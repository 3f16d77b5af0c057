#include "runs/batch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/csv.h"
#include "base/numbers.h"
#include "design/design.h"
#include "design/figures.h"
#include "design/markup.h"
#include "project/project.h"
#include "project/summary.h"

namespace kavrok {

namespace {

const char* const kForceNames[] = {"VEd", "ZhEd", "ZvEd", "ZvkEd", "DEd", "ZEd", "Zv2Ed", "CEd"};
constexpr double TRez::*kForces[] = {&TRez::VEd, &TRez::ZhEd, &TRez::ZvEd,  &TRez::ZvkEd,
                                     &TRez::DEd, &TRez::ZEd,  &TRez::Zv2Ed, &TRez::CEd};

// The columns of the input: the key of each, and what is wrong with the header.
struct TZaglavlje {
  std::vector<std::string> Imena;  // as written, blanks removed
  std::vector<int> Kljucevi;       // project-file key index of each column
  int Pozicija = -1;               // the column of Pozicija, -1 when none
  std::string Greska;              // unknown or repeated keys, else empty
};

// One row handed to a thread.
struct TPosao {
  uint64_t Redak = 0;
  std::vector<std::string> Polja;
  std::string Greska;  // why the record cannot be read
  std::string Ime;     // name of its files, with --files
};

// What a thread gives back for a block of rows.
struct TBlokIshod {
  std::string Csv, Poruke;
  int Status = 0;
  uint64_t Redaka = 0, Losih = 0;
  bool GreskaDatoteke = false;
};

// The threads that design the blocks of a batch, started once for the whole
// batch: each keeps what it has warmed (the remembered values of the
// elementary functions, the list elements a result reuses) from block to
// block, and no thread is started per block. Blocks are taken in the order
// they come; each one's result arrives through its future. The destructor
// lets the queued blocks finish and joins the threads.
class TRadnici {
 public:
  explicit TRadnici(int n) {
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
  }
  ~TRadnici() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  TRadnici(const TRadnici&) = delete;
  TRadnici& operator=(const TRadnici&) = delete;

  std::future<TBlokIshod> Submit(std::function<TBlokIshod()> work) {
    std::packaged_task<TBlokIshod()> task(std::move(work));
    std::future<TBlokIshod> result = task.get_future();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(task));
    }
    ready_.notify_one();
    return result;
  }

 private:
  void Run() {
    for (;;) {
      std::packaged_task<TBlokIshod()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();  // an exception goes to the block's future
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::packaged_task<TBlokIshod()>> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

TZaglavlje ReadHeader(const std::vector<std::string>& cells) {
  TZaglavlje h;
  std::vector<bool> seen(static_cast<size_t>(ProjectKeyCount()), false);
  for (size_t i = 0; i < cells.size(); ++i) {
    std::string name = Trim(cells[i]);
    int key = ProjectKeyIndex(name);
    std::string wrong;
    if (key < 0)
      wrong = "nepoznat ključ \"" + name + "\" u stupcu " + std::to_string(i + 1);
    else if (seen[static_cast<size_t>(key)])
      wrong = "ključ \"" + name + "\" ponavlja se u stupcu " + std::to_string(i + 1);
    else
      seen[static_cast<size_t>(key)] = true;
    if (!wrong.empty()) h.Greska += (h.Greska.empty() ? "" : "; ") + wrong;
    if (name == "Pozicija") h.Pozicija = static_cast<int>(i);
    h.Imena.push_back(std::move(name));
    h.Kljucevi.push_back(key);
  }
  if (!h.Greska.empty()) h.Greska = "zaglavlje: " + h.Greska + ".";
  return h;
}

// The names of the columns that follow the input's.
std::vector<std::string> ResultColumns() {
  std::vector<std::string> c = {"Status", "Poruke"};
  for (const char* f : kForceNames) c.emplace_back(f);
  for (const TBarGroup& g : BarGroups(TRez{})) {
    c.push_back(std::string(g.Naziv) + " fi");
    c.push_back(std::string(g.Naziv) + " kom");
  }
  c.emplace_back("Masa");
  c.emplace_back("Mjerodavna provjera");
  c.emplace_back("Iskoristenost");
  c.emplace_back("Prosirena");  // 1: the bars come from the wider search
  return c;
}

class TRedak {
 public:
  explicit TRedak(char sep) : sep_(sep) {}
  void Field(std::string_view text) {
    if (!first_) line_ += sep_;
    first_ = false;
    AppendCsvField(line_, text, sep_);
  }
  // A number never needs quotes: its decimal point is a comma only where
  // the separator is a semicolon.
  void Number(double x, int decimals) {
    if (!first_) line_ += sep_;
    first_ = false;
    const size_t at = line_.size();
    AppendFixed(line_, decimals, x);
    if (sep_ == ';') std::replace(line_.begin() + static_cast<std::ptrdiff_t>(at), line_.end(), '.', ',');
  }
  // The decimal sign of the dialect.
  char Point() const { return sep_ == ';' ? ',' : '.'; }
  void Empty(int n) {
    for (int i = 0; i < n; ++i) Field("");
  }
  // The line with its end, appended to `out` in the dialect's code page;
  // the row is empty again, its room kept for the next.
  void AppendTo(std::string& out, const TCsvDijalekt& d) {
    line_ += "\r\n";
    AppendEncoded(out, line_, d);
    line_.clear();
    first_ = true;
  }
  std::string Done() { return std::move(line_) + "\r\n"; }

 private:
  char sep_;
  bool first_ = true;
  std::string line_;
};

// Markup as plain text, remembered: a batch meets the same few texts of
// checks, notes and messages in row after row.
class TPlainTexts {
 public:
  const std::string& operator()(const std::string& markup) {
    auto it = known_.find(markup);
    if (it == known_.end()) it = known_.emplace(markup, MarkupToAscii(markup)).first;
    return it->second;
  }

 private:
  std::unordered_map<std::string, std::string> known_;
};

std::string Messages(const TRez& r, TPlainTexts& plain) {
  std::string m;
  auto add = [&m](const char* prefix, const std::string& text) {
    if (!m.empty()) m += " | ";
    m += prefix;
    m += text;
  };
  if (!r.OK) {
    for (const std::string& e : r.Greske) add("", plain(e));
    return m;
  }
  for (const TProvjera& p : r.Provjere)
    if (!p.Zadovoljava) add("NE: ", plain(p.Opis));
  for (const std::string& n : r.Napomene) add("Napomena: ", plain(n));
  return m;
}

// The figures of a design after the input's columns.
void ResultCells(const TRez& r, TRedak& row, TPlainTexts& plain) {
  row.Field(std::to_string(DesignStatus(r)));
  row.Field(Messages(r, plain));
  if (!r.OK) {
    row.Empty(static_cast<int>(std::size(kForces)) + 2 * kBarGroups + 4);
    return;
  }
  for (auto f : kForces) row.Number(r.*f, 2);
  for (const TBarGroup& g : BarGroups(r)) {
    row.Field(std::to_string(g.Phi));
    row.Field(std::to_string(g.Kom));
  }
  row.Number(r.Masa, 2);
  int gov = GoverningCheck(r);
  row.Field(gov >= 0 ? std::string_view(plain(r.Provjere[static_cast<size_t>(gov)].Opis))
                     : std::string_view());
  if (gov >= 0)
    row.Field(UtilisationText(r.Provjere[static_cast<size_t>(gov)], 3, 1, "", row.Point()));
  else
    row.Field("");
  row.Field(r.ProsirenaPretraga ? "1" : "0");
}

// Reads the cells of a row into `u`; a message for every value that cannot be read.
std::string ReadRow(const TZaglavlje& h, const std::vector<std::string>& cells, TUlaz& u) {
  SetDefaultInput(u);
  std::string wrong;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (Trim(cells[i]).empty()) continue;  // the example's value
    if (!SetProjectKey(h.Kljucevi[i], cells[i], u))
      wrong += (wrong.empty() ? "" : "; ") + std::string("vrijednost \"") + cells[i] + "\" ključa " +
               h.Imena[i] + " ne može se pročitati";
  }
  return wrong.empty() ? wrong : wrong + ".";
}

void DesignBlock(const TZaglavlje& h, const TCsvDijalekt& d, const TBatch& s, const std::vector<TPosao>& jobs,
                 TBlokIshod& out) {
  TUlaz u;
  TRez r;
  TPlainTexts plain;
  out.Csv.reserve(jobs.size() * 320);
  TRedak row(d.Separator);
  for (const TPosao& job : jobs) {
    ++out.Redaka;
    std::string wrong = !job.Greska.empty() ? job.Greska : h.Greska;
    if (wrong.empty() && job.Polja.size() != h.Imena.size())
      wrong = "ima " + std::to_string(job.Polja.size()) + " polja, a zaglavlje " +
              std::to_string(h.Imena.size()) + ".";
    if (wrong.empty()) wrong = ReadRow(h, job.Polja, u);
    if (!wrong.empty()) {
      // Reported with its line; the input's cells as they came.
      ++out.Losih;
      out.Status = 2;
      const std::string message = "redak " + std::to_string(job.Redak) + ": " + wrong;
      if (h.Greska.empty() || wrong != h.Greska) out.Poruke += s.Prefiks + message + "\n";
      for (size_t i = 0; i < h.Imena.size(); ++i) row.Field(i < job.Polja.size() ? job.Polja[i] : "");
      row.Field("2");
      row.Field(message);
      row.Empty(static_cast<int>(std::size(kForces)) + 2 * kBarGroups + 4);
      row.AppendTo(out.Csv, d);
      continue;
    }
    NormalizeLikeControls(u);  // as a single run reads a project file
    Calculate(u, r);
    out.Status = std::max(out.Status, DesignStatus(r));
    for (int key : h.Kljucevi) row.Field(ProjectKeyText(key, u, d.Separator == ';'));
    ResultCells(r, row, plain);
    row.AppendTo(out.Csv, d);
    if (s.Datoteke) {
      std::string failed = s.Datoteke(u, r, job.Ime);
      if (!failed.empty()) {
        out.GreskaDatoteke = true;
        out.Poruke += s.Prefiks + "redak " + std::to_string(job.Redak) + ": " + failed + "\n";
      }
    }
  }
}

std::string FoldCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Names of the rows' files: safe, and unique whatever the letter case.
class TImena {
 public:
  std::string Next(const std::string& wanted) {
    std::string name = wanted;
    for (int n = 2; !used_.insert(FoldCase(name)).second; ++n) name = wanted + "-" + std::to_string(n);
    return name;
  }

 private:
  std::set<std::string> used_;
};

}  // namespace

std::string SafeFileName(const std::string& text, const std::string& zamjena) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    bool bad = c < 0x20 || c == 0x7F ||
               std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
    out += bad ? '_' : static_cast<char>(c);
  }
  // At most 100 bytes, not inside a UTF-8 sequence.
  if (out.size() > 100) {
    size_t cut = 100;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  size_t lead = out.find_first_not_of(" .");
  out.erase(0, lead == std::string::npos ? out.size() : lead);
  if (out.empty()) return zamjena;
  // Names that Windows keeps for devices, with or without an extension.
  std::string stem = FoldCase(out.substr(0, out.find('.')));
  static const std::set<std::string> reserved = {
      "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
      "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  if (reserved.count(stem)) out = "_" + out;
  return out;
}

TBatchOutcome RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const TBatch& s) {
  TBatchOutcome ishod;
  TCsvCitac reader(in);
  TCsvZapis z;
  bool haveHeader = false;
  while (reader.Next(z))
    if (!z.Prazan) {
      haveHeader = true;
      break;
    }
  if (!reader.Greska().empty()) {
    ishod.Greska = reader.Greska();
    return ishod;
  }
  if (!haveHeader) {
    ishod.Greska = "nema zaglavlja: tekst je prazan.";
    return ishod;
  }
  if (!z.Greska.empty()) {
    ishod.Greska = "zaglavlje u retku " + std::to_string(z.Redak) + ": " + z.Greska;
    return ishod;
  }
  const TZaglavlje header = ReadHeader(z.Polja);
  // Every row follows the dialect of the start of the text.
  const TCsvDijalekt dialect = reader.Dijalekt();
  if (!header.Greska.empty()) err << s.Prefiks << "redak " << z.Redak << ": " << header.Greska << '\n';

  TRedak top(dialect.Separator);
  for (const std::string& name : header.Imena) top.Field(name);
  for (const std::string& name : ResultColumns()) top.Field(name);
  out << (dialect.Bom ? "\xEF\xBB\xBF" : "") << EncodeCsv(top.Done(), dialect);

  const int threads =
      s.Niti > 0 ? s.Niti : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const size_t block = static_cast<size_t>(std::max(1, s.Blok));
  std::deque<std::future<TBlokIshod>> running;
  std::optional<TRadnici> workers;
  if (threads > 1) workers.emplace(threads);
  uint64_t written = 0;
  auto write = [&](TBlokIshod b) {
    out.write(b.Csv.data(), static_cast<std::streamsize>(b.Csv.size()));
    err << b.Poruke;
    ishod.Status = std::max(ishod.Status, b.Status);
    ishod.Redaka += b.Redaka;
    ishod.Losih += b.Losih;
    ishod.GreskaDatoteke = ishod.GreskaDatoteke || b.GreskaDatoteke;
    ishod.GreskaIzlaza = ishod.GreskaIzlaza || !out;
    written += b.Redaka;
    if (s.Napredak) s.Napredak(written, reader.Procitano());
  };
  auto submit = [&](std::vector<TPosao> jobs) {
    if (threads == 1) {
      TBlokIshod b;
      DesignBlock(header, dialect, s, jobs, b);
      write(std::move(b));
      return;
    }
    // At most two blocks per thread wait to be written.
    if (running.size() >= 2 * static_cast<size_t>(threads)) {
      write(running.front().get());
      running.pop_front();
    }
    running.push_back(workers->Submit([&header, &dialect, &s, jobs = std::move(jobs)] {
      TBlokIshod b;
      DesignBlock(header, dialect, s, jobs, b);
      return b;
    }));
  };

  TImena names;
  std::vector<TPosao> jobs;
  while (!ishod.GreskaIzlaza && reader.Next(z)) {
    if (z.Prazan && z.Greska.empty()) continue;
    TPosao job;
    job.Redak = z.Redak;
    job.Greska = z.Greska;
    job.Polja = std::move(z.Polja);
    z.Polja.reserve(job.Polja.size());  // the next row has as many cells
    if (s.Datoteke) {
      std::string pozicija = header.Pozicija >= 0 && static_cast<size_t>(header.Pozicija) < job.Polja.size()
                                 ? Trim(job.Polja[static_cast<size_t>(header.Pozicija)])
                                 : std::string();
      job.Ime = names.Next(SafeFileName(pozicija, "redak-" + std::to_string(job.Redak)));
    }
    jobs.push_back(std::move(job));
    if (jobs.size() >= block) {
      submit(std::move(jobs));
      jobs.clear();
    }
  }
  if (!jobs.empty() && !ishod.GreskaIzlaza) submit(std::move(jobs));
  while (!running.empty()) {
    write(running.front().get());
    running.pop_front();
  }
  out.flush();
  ishod.GreskaIzlaza = ishod.GreskaIzlaza || !out;
  return ishod;
}

}  // namespace kavrok
