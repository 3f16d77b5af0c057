// The calculation report through real LibreOffice (conversion) and poppler
// (pdftotext, pdfinfo): what a reader of the converted documents gets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "base/numbers.h"
#include "design/design.h"
#include "design/input.h"
#include "design/markup.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"
#include "report/convert.h"
#include "report/export.h"
#include "support/process.h"

namespace kavrok {
namespace {

namespace fs = std::filesystem;

using testsupport::Slurp;

// Asked by the fixture's SetUp only. The ReportCli test at the end is no part of the fixture and
// runs without these tools too.
bool ToolsPresent() {
  return !FindProgram("soffice").empty() && !FindProgram("pdftotext").empty() &&
         !FindProgram("pdfinfo").empty();
}

// Runs a tool and returns what it printed; fails the test when it cannot run.
std::string Tool(const std::vector<std::string>& argv, const fs::path& scratch) {
  // Calls with the same scratch directory share this log name, so the output is returned as a
  // string and not left to be read later.
  const fs::path log = scratch / "tool.log";
  const TRunResult r = RunProgram(argv, 300, log.string());
  // An EXPECT, since the function returns a value: after a failure the caller goes on with
  // whatever the log holds.
  EXPECT_TRUE(r.Started && r.ExitCode == 0) << argv[0] << ": " << r.Error << Slurp(log);
  return Slurp(log);
}

// Sizes in points, as pdfinfo prints them. A square page counts as portrait, because the
// comparison is strict.
struct TPage {
  double W = 0, H = 0;
  bool Landscape() const { return W > H; }
};

std::vector<TPage> Pages(const fs::path& pdf, const fs::path& scratch) {
  // Given a page range, pdfinfo prints a size line for each page instead of a single one for the
  // document. The high last page just means up to the end.
  const std::string info = Tool({"pdfinfo", "-f", "1", "-l", "9999", pdf.string()}, scratch);
  std::vector<TPage> pages;
  // A line such as "Page    3 size: 841.89 x 595.28 (A4)" gives W = 841.89 and H = 595.28, a
  // landscape page.
  static const std::regex re(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+))");
  for (auto it = std::sregex_iterator(info.begin(), info.end(), re); it != std::sregex_iterator(); ++it)
    pages.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  return pages;
}

// With first left at 0 the whole document is read and last is ignored; otherwise pages first to
// last, counted from 1. The text goes through text.txt in the scratch directory, which the next
// call writes again.
std::string PdfText(const fs::path& pdf, const fs::path& scratch, int first = 0, int last = 0) {
  const fs::path txt = scratch / "text.txt";
  std::vector<std::string> argv = {"pdftotext"};
  if (first > 0) argv.insert(argv.end(), {"-f", std::to_string(first), "-l", std::to_string(last)});
  argv.insert(argv.end(), {pdf.string(), txt.string()});
  Tool(argv, scratch);
  return Slurp(txt);
}

// The line breaks and gaps in pdftotext's output depend on the page layout. Comparisons of long
// texts therefore strip the blanks from both sides, so a sentence wrapped in a table cell is still
// found. The cast is needed because the bytes of č or ž can be negative as char, which isspace
// doesn't allow.
std::string NoSpace(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// What a reader sees of a markup text: symbols, with sub- and superscripts inline.
std::string Seen(const std::string& markup) {
  // The symbols are converted first, then the script marks are dropped: "f_{cd}" becomes "fcd".
  // The extra ++i steps over the opening brace; an underscore or caret without a brace stays. Each
  // closing brace is dropped, so this suits only texts whose braces are markup.
  std::string s = MarkupToUnicodeUtf8(markup), out;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((s[i] == '_' || s[i] == '^') && i + 1 < s.size() && s[i + 1] == '{') {
      ++i;
      continue;
    }
    if (s[i] == '}') continue;
    out += s[i];
  }
  return out;
}

// Counts plain substrings, so "NE ZADOVOLJAVA" is also a hit for "ZADOVOLJAVA". The tests that
// need to tell them apart count both.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// File names of a ZIP archive, from its central directory.
std::vector<std::string> ZipNames(const std::string& zip) {
  // ZIP numbers are little-endian: the bytes 50 4B read as 0x4B50. The casts keep bytes above 127
  // from turning negative. Neither lambda checks the range, so the caller must.
  auto u16 = [&](size_t o) {
    return static_cast<uint32_t>(static_cast<unsigned char>(zip[o]) | static_cast<unsigned char>(zip[o + 1])
                                                                          << 8);
  };
  auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
  std::vector<std::string> names;
  // The end record stands last in the archive, hence the search from the back. It has at least 22
  // bytes, with the number of entries at offset 10 and the start of the central directory at
  // offset 16.
  size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos || end + 22 > zip.size()) return names;
  const uint32_t count = u16(end + 10);
  size_t p = u32(end + 16);
  for (uint32_t k = 0; k < count && p + 46 <= zip.size(); ++k) {
    // Each directory entry starts with this signature. On anything else the walk stops and the
    // names found so far are returned.
    if (u32(p) != 0x02014b50) break;
    const uint32_t n = u16(p + 28), extra = u16(p + 30), comment = u16(p + 32);
    names.push_back(zip.substr(p + 46, n));
    // The fixed part of an entry is 46 bytes, followed by name, extra field and comment. For
    // "word/document.xml", 17 bytes long with the other two empty, the next entry is 63 bytes on.
    p += 46 + n + extra + comment;
  }
  return names;
}

// Shares one temporary directory between the tests and gives each a subdirectory of its own. It is
// removed once, after the last test.
class ReportInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dir_ = testsupport::MakeTempDir("kavrok-interop"); }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so a machine without the tools reports
    // skipped tests and not failed ones.
    if (!ToolsPresent()) GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    ASSERT_FALSE(dir_.empty());
    // Named after the test, so the tests can use equal file names such as text.txt, and one of
    // them can list its directory and expect only its own files.
    scratch_ = dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(scratch_);
  }
  static TUlaz Example() {
    TUlaz u;
    // Defaults first, then the two names over them. Their Croatian letters and the dash must
    // survive each conversion, and the tests look for them in the result.
    SetDefaultInput(u);
    u.Projekt = "Most Čađavica – Ćuprija";
    u.Projektant = "Šime Žužić";
    return u;
  }
  static fs::path dir_;
  fs::path scratch_;
};

fs::path ReportInterop::dir_;

TEST_F(ReportInterop, ExamplePdfReadsBack) {
  const TUlaz u = Example();
  TRez r;
  Calculate(u, r);
  ASSERT_TRUE(r.OK);
  const fs::path pdf = scratch_ / "izvještaj.pdf";
  const TReportOutcome o = ExportReport(pdf.string(), u, r);
  ASSERT_EQ(o.Status, TReportStatus::Ok) << o.Error;
  // On success RtfName still names the intermediate RTF, but the file itself must be gone.
  EXPECT_FALSE(fs::exists(o.RtfName));
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(Slurp(pdf).rfind("%PDF", 0), 0u);

  const std::string text = PdfText(pdf, scratch_);
  const std::string flat = NoSpace(text);
  for (const char* s : {"PRORAČUN KAVROČENOG OSLONCA AB GREDE",
                        "1. Ulazni podaci",
                        "2. Materijali",
                        "3. Model tlačnih i vlačnih štapova",
                        "3.1 Geometrija modela",
                        "3.2 Sile u štapovima",
                        "4. Potrebna i odabrana armatura",
                        "Sidrenje (8.4)",
                        "5. Provjere",
                        "Pretpostavke modela",
                        "6. Nacrt armature i iskaz materijala",
                        "Slika 1. Geometrija i djelovanja (mjere u mm)",
                        "Slika 2. Model kavroka i sile u štapovima [kN]",
                        "Projekt: Most Čađavica – Ćuprija",
                        "Projektant: Šime Žužić",
                        "Granično stanje nosivosti prema HRN EN 1992-1-1 – model",
                        "cot θ (polje uz kavrok)",
                        "Sve provjere su zadovoljene.",
                        "tešište U-petlji",
                        "određuje",
                        "širina ležaja"})
    EXPECT_NE(flat.find(NoSpace(s)), std::string::npos) << s;
  // The check rows with their values and status.
  ASSERT_EQ(r.Provjere.size(), kCheckCount);
  for (const TProvjera& p : r.Provjere) {
    // Description and clause are markup in the result but plain symbols in the PDF, so Seen
    // converts them before the blanks go.
    EXPECT_NE(flat.find(NoSpace(Seen(p.Opis + " [" + p.Clanak + "]"))), std::string::npos) << p.Opis;
    EXPECT_NE(flat.find(NoSpace(Seen(FormatNum(2, p.Ed) + " " + p.Jedinica))), std::string::npos);
  }
  // Counted in text and not in flat, because without blanks the second phrase would never match.
  // Together the two counts say that each check appears once and none has failed.
  EXPECT_EQ(Count(text, "ZADOVOLJAVA"), kCheckCount);
  EXPECT_EQ(Count(text, "NE ZADOVOLJAVA"), 0u);
  // Symbols as symbols.
  for (const char* s : {"θ", "≤", "≥", "Ø", "σ", "ν", "γ", "α", "·", "°"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
  EXPECT_NE(flat.find(NoSpace(Seen(std::to_string(r.nH) + " U @d" + std::to_string(r.PhiH)))),
            std::string::npos);

  // Portrait pages, then one landscape page at the end.
  const std::vector<TPage> pages = Pages(pdf, scratch_);
  // With at least two pages, back() is valid and the loop below has a portrait page to look at.
  ASSERT_GE(pages.size(), 2u);
  EXPECT_TRUE(pages.back().Landscape());
  for (size_t k = 0; k + 1 < pages.size(); ++k) EXPECT_FALSE(pages[k].Landscape()) << k;
  const int last = static_cast<int>(pages.size());
  const std::string lastText = PdfText(pdf, scratch_, last, last);
  EXPECT_NE(lastText.find("6. Nacrt armature i iskaz materijala"), std::string::npos);
  EXPECT_NE(lastText.find("REKAPITULACIJA"), std::string::npos);
}

// DOCX and DOC at the same time: each call has its own profile.
TEST_F(ReportInterop, DocxAndDocInParallel) {
  const TUlaz u = Example();
  TRez r;
  Calculate(u, r);
  ASSERT_TRUE(r.OK);
  const fs::path docx = scratch_ / "izvještaj.docx", doc = scratch_ / "izvještaj.doc";
  TReportOutcome a, b;
  // Both exports only read u and r, and each writes its own outcome, so the threads need no lock.
  // The join must come before the assertions: an ASSERT returning early would destroy a joinable
  // thread, which ends the whole program.
  std::thread t([&] { a = ExportReport(docx.string(), u, r); });
  b = ExportReport(doc.string(), u, r);
  t.join();
  ASSERT_EQ(a.Status, TReportStatus::Ok) << a.Error;
  ASSERT_EQ(b.Status, TReportStatus::Ok) << b.Error;

  // Exactly the three pictures, each an enhanced metafile.
  const std::string zip = Slurp(docx);
  std::vector<std::string> media;
  for (const std::string& n : ZipNames(zip))
    if (n.rfind("word/media/", 0) == 0) media.push_back(n);
  EXPECT_EQ(media.size(), 3u);
  // ZIP keeps entry names uncompressed, so the name can be found in the raw bytes.
  EXPECT_NE(Count(zip, "word/document.xml"), 0u);

  // The DOC opens again: LibreOffice reads it back into a PDF with the text.
  const fs::path back = scratch_ / "natrag";
  fs::create_directories(back);
  // A profile under the scratch directory keeps this run apart from a LibreOffice already open for
  // the user, which could otherwise take over the job or block it.
  const TRunResult run =
      RunProgram({"soffice", "-env:UserInstallation=file://" + (scratch_ / "profil").string(), "--headless",
                  "--convert-to", "pdf", "--outdir", back.string(), doc.string()},
                 kConversionTimeoutSec, (scratch_ / "soffice.log").string());
  ASSERT_TRUE(run.Started);
  const fs::path pdf = back / "izvještaj.pdf";
  // The PDF on disk decides whether the conversion worked; the exit status isn't looked at, and
  // the log is printed when the file is missing.
  ASSERT_TRUE(fs::exists(pdf)) << Slurp(scratch_ / "soffice.log");
  const std::string text = PdfText(pdf, scratch_);
  EXPECT_NE(text.find("PRORAČUN KAVROČENOG OSLONCA AB GREDE"), std::string::npos);
  EXPECT_NE(text.find("Šime Žužić"), std::string::npos);
  EXPECT_EQ(Count(text, "ZADOVOLJAVA"), kCheckCount);
  EXPECT_TRUE(Pages(pdf, scratch_).back().Landscape());
}

// A target name with blanks, quotes and a semicolon, beside an unrelated RTF
// of the same base name, which stays as it was.
TEST_F(ReportInterop, OddTargetNameBesideAnUnrelatedRtf) {
  const TUlaz u = Example();
  TRez r;
  Calculate(u, r);
  const fs::path target = scratch_ / "moj 'izvještaj'; \"v2\".pdf";
  const fs::path theirs = scratch_ / "moj 'izvještaj'; \"v2\".rtf";
  std::ofstream(theirs) << "tuđi dokument";
  const TReportOutcome o = ExportReport(target.string(), u, r);
  ASSERT_EQ(o.Status, TReportStatus::Ok) << o.Error;
  // The plain RTF name is taken, so the export picks the one with "(2)". The listing below shows
  // that this file is removed again while the other document stays.
  EXPECT_EQ(o.RtfName, (scratch_ / "moj 'izvještaj'; \"v2\" (2).rtf").string());
  EXPECT_EQ(Slurp(theirs), "tuđi dokument");
  EXPECT_EQ(Slurp(target).rfind("%PDF", 0), 0u);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(scratch_)) names.push_back(e.path().filename());
  // directory_iterator has no fixed order. Sorted, the .pdf comes before the .rtf, as in the
  // expected list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{target.filename(), theirs.filename()}));
}

// A deep, narrow beam: the reinforcement sheet is scaled to its page, and
// every text of the bar schedule lies on the page above the footer.
TEST_F(ReportInterop, DeepBeamScheduleStaysOnItsPage) {
  TUlaz u = Example();
  u.h = 1200;
  u.b = 300;
  u.bp = 250;
  TRez r;
  Calculate(u, r);
  ASSERT_TRUE(r.OK);
  const fs::path pdf = scratch_ / "duboka.pdf";
  const TReportOutcome o = ExportReport(pdf.string(), u, r);
  ASSERT_EQ(o.Status, TReportStatus::Ok) << o.Error;
  const std::vector<TPage> pages = Pages(pdf, scratch_);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_TRUE(pages.back().Landscape());
  EXPECT_FALSE(pages[pages.size() - 2].Landscape());  // heading and sheet share one page
  const int last = static_cast<int>(pages.size());

  // Words of the last page with their boxes.
  const fs::path html = scratch_ / "bbox.html";
  // The -bbox option writes an HTML file with the box of every word. Its y grows downwards from
  // the top of the page, so a larger yMax lies lower.
  Tool({"pdftotext", "-bbox", "-f", std::to_string(last), "-l", std::to_string(last), pdf.string(),
        html.string()},
       scratch_);
  struct TWord {
    double YMin, YMax;
    std::string Text;
  };
  std::vector<TWord> words;
  const std::string box = Slurp(html);
  static const std::regex re(
      R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
  // The page height stands for "no footer found": it stays unless the word "str." turns up, and
  // the ASSERT_LT below then fails.
  double footerTop = pages.back().H;
  for (auto it = std::sregex_iterator(box.begin(), box.end(), re); it != std::sregex_iterator(); ++it) {
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    if ((*it)[3] == "str.") footerTop = std::stod((*it)[1]);
  }
  ASSERT_LT(footerTop, pages.back().H);
  std::vector<std::string> onPage;
  for (const TWord& w : words) {
    // Words starting within one point of "str." belong to the footer line. Any other word must end
    // above it; one that runs into the footer or past it is reported by name.
    if (std::abs(w.YMin - footerTop) < 1) continue;  // the footer line itself
    EXPECT_LE(w.YMax, footerTop) << "below the text area: " << w.Text;
    onPage.push_back(w.Text);
  }
  // Every word of the schedule and recapitulation is there.
  TCrtez d;
  // Builds the same sheet directly from u and r, which gives the expected texts without a second
  // list to maintain. Only texts on the Iskaz layer are compared, split at blanks because
  // pdftotext also reports single words.
  BuildReinforcementSheet(d, u, r);
  // Collects the missing words, so one failure shows them all.
  std::string missing;
  for (const TElement& e : d.Elements) {
    if (e.Kind != TElementKind::Text || e.Layer != TLayer::Iskaz) continue;
    std::istringstream in(MarkupToUnicodeUtf8(e.Text));
    for (std::string w; in >> w;)
      if (std::find(onPage.begin(), onPage.end(), w) == onPage.end()) missing += " " + w;
  }
  EXPECT_EQ(missing, "");
}

// kavrok-cli --report as a process: exit 3 with the RTF named when the
// conversion fails, exit 2 and no file for an invalid design.
TEST(ReportCli, ExitStatusAndFiles) {
  // Runs the program as a child process, so it sees what a script would see: the exit status, the
  // messages and the files left behind.
  const fs::path dir = testsupport::MakeTempDir("kavrok-cli-report");
  ASSERT_FALSE(dir.empty());
  fs::create_directories(dir / "bin");
  const std::string cli = testsupport::KavrokCli();
  const fs::path log = dir / "cli.log";
  const char* oldPath = std::getenv("PATH");
  // A copy is needed, since setenv may invalidate the pointer that getenv returned.
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", (dir / "bin").c_str(), 1);  // no LibreOffice
  // The child inherits a PATH holding nothing but the empty bin directory, so it can't find
  // soffice. The blank in "a b.docx" also tests that the name passes through whole.
  const TRunResult noLo = RunProgram({cli, "--report", (dir / "a b.docx").string()}, 120, log.string());
  // Read at once, because the runs below write to the same log. PATH is restored before the first
  // check, so a failure can't leave it changed for later tests.
  const std::string noLoErr = Slurp(log);
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(noLo.ExitCode, 3);
  EXPECT_NE(noLoErr.find("LibreOffice"), std::string::npos) << noLoErr;
  EXPECT_NE(noLoErr.find((dir / "a b.rtf").string()), std::string::npos) << noLoErr;
  // The fallback: the RTF stays beside the missing DOCX and has to be a real one, not an empty
  // file.
  EXPECT_EQ(Slurp(dir / "a b.rtf").rfind("{\\rtf1", 0), 0u);
  EXPECT_FALSE(fs::exists(dir / "a b.docx"));

  std::ofstream(dir / "los.kav") << "[Ulaz]\r\nh=0\r\n";
  // The last argument is the input file; the other two runs name none and still get a design. With
  // h=0 nothing may be written, not even the intermediate RTF.
  const TRunResult invalid = RunProgram(
      {cli, "--report", (dir / "los.pdf").string(), (dir / "los.kav").string()}, 120, log.string());
  EXPECT_EQ(invalid.ExitCode, 2);
  EXPECT_FALSE(fs::exists(dir / "los.pdf"));
  EXPECT_FALSE(fs::exists(dir / "los.rtf"));

  // An RTF target must succeed whether or not LibreOffice is installed, as this test isn't skipped
  // without it.
  const TRunResult rtf = RunProgram({cli, "--report", (dir / "c.rtf").string()}, 120, log.string());
  EXPECT_EQ(rtf.ExitCode, 0) << Slurp(log);
  EXPECT_EQ(Slurp(dir / "c.rtf").rfind("{\\rtf1", 0), 0u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavrok
