#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "base/encoding.h"
#include "design/input.h"
#include "design/result.h"
#include "report/document.h"
#include "report/html.h"
#include "report/html_reader.h"
#include "report/report.h"
#include "report/rtf.h"
#include "report/rtf_reader.h"
#include "support/example.h"

namespace kavrok {
namespace {

using testsupport::Calc;
using testsupport::ExampleInput;

const TDatum kDate{5, 3, 2025};

struct TCase {
  const char* Markup;
  const char* Html;
};

TEST(HtmlText, RunsSymbolsAndEscapes) {
  const TCase cases[] = {
      {"h_{k}", "h<sub>k</sub>"},
      {"mm^{2}", "mm<sup>2</sup>"},
      {"@a_{cc}@xf_{ck}", "α<sub>cc</sub>·f<sub>ck</sub>"},
      {"x_{@s}", "x<sub>σ</sub>"},
      {"30,0@o", "30,0°"},
      // The groups as the RTF writer reads them: closed at the end, not
      // nested, two side by side stay two.
      {"A_{s,lnk", "A<sub>s,lnk</sub>"},
      {"x_{", "x<sub></sub>"},
      {"a_{b_{c}d", "a<sub>b_{c</sub>d"},
      {"_{a}_{b}", "<sub>a</sub><sub>b</sub>"},
      {"a_b^c", "a_b^c"},
      {"50@", "50@"},
      {"@@", "@"},
      {"@z", "?"},
      {"a@_{b}", "a?{b}"},
      // Every character HTML gives a meaning, in the line and in a group.
      {"<b>&amp;\"'", "&lt;b&gt;&amp;amp;&quot;&#39;"},
      {"x_{<i>}", "x<sub>&lt;i&gt;</sub>"},
      // Characters HTML does not allow become U+FFFD, malformed UTF-8 too.
      {"a\x01"
       "b\x7f"
       "c\xc2\x85"
       "d\xef\xbf\xbe",
       "a\uFFFDb\uFFFDc\uFFFDd\uFFFD"},
      {"\xff\xfe", "\uFFFD\uFFFD"},
      // Tabs, line ends and anything else pass as UTF-8.
      {"a\tb\nc", "a\tb\nc"},
      {"Čađavica 中 😀", "Čađavica 中 😀"},
      {"", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(HtmlText(ParseMarkup(c.Markup)), c.Html) << c.Markup;
}

// Groups `{\pict ...}` and `{\footer ...}` as a reader leaves them: the
// picture as the word PICTURE, the footer out.
std::string WithoutPicturesAndFooter(const std::string& rtf) {
  std::string out;
  size_t i = 0;
  while (i < rtf.size()) {
    const bool pict = rtf.compare(i, 6, "{\\pict") == 0;
    if (!pict && rtf.compare(i, 8, "{\\footer") != 0) {
      out += rtf[i++];
      continue;
    }
    int depth = 0;
    do {
      if (rtf[i] == '\\')
        ++i;  // an escaped brace is no group
      else if (rtf[i] == '{')
        ++depth;
      else if (rtf[i] == '}')
        --depth;
      ++i;
    } while (i < rtf.size() && depth > 0);
    if (pict) out += "PICTURE";
  }
  return out;
}

struct TReport {
  TDocument Doc;
  rtfread::TLayout Rtf;
  std::string RtfText;
  std::string Html;
  htmlread::TPage Page;
};

TReport Both(const TUlaz& u, const TRez& r) {
  TReport t;
  t.Doc = BuildReport(u, r, kDate);
  TRtf rtf;
  rtf.Document(t.Doc);
  t.RtfText = rtf.Text();
  t.Rtf = rtfread::Layout(WithoutPicturesAndFooter(t.RtfText));
  t.Html = HtmlDocument(t.Doc);
  t.Page = htmlread::Read(t.Html);
  return t;
}

struct TDesignCase {
  const char* Name;
  TUlaz In;
  void (*Change)(TRez&);  // a result made to fail, or nothing
};

std::vector<TDesignCase> Designs() {
  std::vector<TDesignCase> c;
  c.push_back({"primjer", ExampleInput(), nullptr});
  TUlaz kosi = ExampleInput();
  kosi.Kosi = true;
  c.push_back({"kosi, provjera ne zadovoljava, napomene", kosi, [](TRez& r) {
                 r.Provjere[3].Zadovoljava = false;
                 r.Napomene = {"HEd < 0,2@xFEd,1", "druga"};
               }});
  TUlaz deep = ExampleInput();
  deep.h = 1600;
  deep.b = 300;
  deep.bp = 250;
  c.push_back({"visoka greda, nacrt smanjen", deep, nullptr});
  TUlaz invalid = ExampleInput();
  invalid.F1 = 0;
  invalid.F2 = 0;
  c.push_back({"proracun nije proveden", invalid, nullptr});
  return c;
}

// The HTML page holds what the RTF report holds: read back by their own
// readers, the same paragraphs in the same order, the same table rows with
// the same header rows, the same pictures at the same widths.
TEST(HtmlReport, HoldsWhatTheRtfHolds) {
  for (const TDesignCase& c : Designs()) {
    SCOPED_TRACE(c.Name);
    TRez r = Calc(c.In);
    if (c.Change) c.Change(r);
    const TReport t = Both(c.In, r);
    EXPECT_EQ(t.Page.Errors, std::vector<std::string>{});
    EXPECT_TRUE(IsUtf8(t.Html));

    std::vector<std::string> rtfTexts, htmlTexts;
    for (const rtfread::TBlock& p : t.Rtf.Paragraphs) rtfTexts.push_back(p.Text);
    for (const htmlread::TBlock& b : t.Page.Blocks) htmlTexts.push_back(b.Tag == "svg" ? "PICTURE" : b.Text);
    EXPECT_EQ(htmlTexts, rtfTexts);

    ASSERT_EQ(t.Page.Rows.size(), t.Rtf.Rows.size());
    for (size_t i = 0; i < t.Rtf.Rows.size(); ++i) {
      const auto& rtfRow = t.Rtf.Rows[i];
      const auto& htmlRow = t.Page.Rows[i].Cells;
      ASSERT_EQ(htmlRow.size(), rtfRow.size()) << i;
      for (size_t k = 0; k < rtfRow.size(); ++k) {
        EXPECT_EQ(htmlRow[k].Text, rtfRow[k].Text);
        EXPECT_EQ(htmlRow[k].Header, rtfRow[k].Shaded && rtfRow[k].Bold) << htmlRow[k].Text;
      }
    }

    // Pictures: one per \pict, each as wide as the RTF's goal width.
    std::vector<double> rtfWidths;
    for (size_t p = t.RtfText.find("\\picwgoal"); p != std::string::npos;
         p = t.RtfText.find("\\picwgoal", p + 1))
      rtfWidths.push_back(std::atof(t.RtfText.c_str() + p + 9) / kTwipsPerMm);
    ASSERT_EQ(t.Page.Pictures.size(), rtfWidths.size());
    ASSERT_EQ(rtfWidths.size(), r.OK ? 3u : 2u);
    for (size_t k = 0; k < rtfWidths.size(); ++k) {
      EXPECT_TRUE(t.Page.Pictures[k].InFigure);
      EXPECT_NEAR(std::atof(t.Page.Pictures[k].Width.c_str()), rtfWidths[k], 0.5 / kTwipsPerMm);
      EXPECT_EQ(t.Page.Pictures[k].Width.substr(t.Page.Pictures[k].Width.size() - 2), "mm");
    }

    // Pages: a landscape section where the RTF turns the page.
    const bool turned = t.RtfText.find("\\sect\\sectd\\lndscpsxn") != std::string::npos;
    EXPECT_EQ(turned, r.OK);
    std::vector<std::string> sections = {"sheet-page"};
    if (turned) sections.push_back("sheet-page landscape");
    EXPECT_EQ(t.Page.SectionClasses, sections);
    if (turned) {
      EXPECT_EQ(t.Page.Pictures.back().Section, 1u);
      EXPECT_EQ(t.Page.Blocks[t.Page.Blocks.size() - 2].Text, "6. Nacrt armature i iskaz materijala");
      EXPECT_EQ(t.Page.Blocks[t.Page.Blocks.size() - 2].Section, 1u);
    }
  }
}

// Every block of the model as the HTML marks it: headings by level, indented
// paragraphs, header rows in the table's head as column headers, captions.
TEST(HtmlReport, MarksEveryBlockOfTheModel) {
  for (const TDesignCase& c : Designs()) {
    SCOPED_TRACE(c.Name);
    TRez r = Calc(c.In);
    if (c.Change) c.Change(r);
    const TReport t = Both(c.In, r);
    size_t block = 0, row = 0, table = 0, section = 0;
    auto next = [&]() -> const htmlread::TBlock& {
      static const htmlread::TBlock none;
      return block < t.Page.Blocks.size() ? t.Page.Blocks[block++] : none;
    };
    for (const TBlock& b : t.Doc.Blocks) {
      if (const auto* h = std::get_if<THeading>(&b)) {
        const htmlread::TBlock& e = next();
        EXPECT_EQ(e.Tag, "h" + std::to_string(h->Level + 1));
        EXPECT_EQ(e.Text, PlainText(h->Text));
      } else if (const auto* p = std::get_if<TParagraph>(&b)) {
        const htmlread::TBlock& e = next();
        EXPECT_EQ(e.Tag, "p");
        EXPECT_EQ(e.Class, p->Indented ? "indent" : "");
        EXPECT_EQ(e.Text, PlainText(p->Text));
      } else if (const auto* pic = std::get_if<TPicture>(&b)) {
        EXPECT_EQ(next().Tag, "svg");
        if (!pic->Caption.empty()) {
          const htmlread::TBlock& e = next();
          EXPECT_EQ(e.Tag, "figcaption");
          EXPECT_EQ(e.Text, PlainText(pic->Caption));
        }
      } else if (const auto* tab = std::get_if<TTable>(&b)) {
        ASSERT_FALSE(tab->Rows.empty());
        EXPECT_TRUE(tab->Rows.front().Header);
        for (const TTableRow& want : tab->Rows) {
          ASSERT_LT(row, t.Page.Rows.size());
          const htmlread::TRow& got = t.Page.Rows[row++];
          EXPECT_EQ(got.Table, table);
          EXPECT_EQ(got.InHead, want.Header);
          ASSERT_EQ(got.Cells.size(), want.Cells.size());
          for (size_t k = 0; k < want.Cells.size(); ++k) {
            EXPECT_EQ(got.Cells[k].Header, want.Header);
            EXPECT_EQ(got.Cells[k].Scope, want.Header ? "col" : "");
            EXPECT_EQ(got.Cells[k].Text, PlainText(want.Cells[k]));
          }
        }
        ++table;
      } else if (const auto* s = std::get_if<TSection>(&b)) {
        ++section;
        ASSERT_LT(section, t.Page.SectionClasses.size());
        EXPECT_EQ(t.Page.SectionClasses[section], s->Landscape ? "sheet-page landscape" : "sheet-page");
      }
    }
    EXPECT_EQ(block, t.Page.Blocks.size());
    EXPECT_EQ(row, t.Page.Rows.size());
    EXPECT_EQ(section + 1, t.Page.SectionClasses.size());
    EXPECT_EQ(t.Page.Title,
              PlainText(ParseMarkup("PRORAČUN KAVROČENOG OSLONCA AB GREDE - " + c.In.Pozicija)));

    // Every check of the result has its row in the last table, with its status.
    if (!r.OK) continue;
    std::vector<const htmlread::TRow*> checks;
    for (const htmlread::TRow& x : t.Page.Rows)
      if (x.Table == table - 1 && !x.InHead) checks.push_back(&x);
    ASSERT_EQ(checks.size(), r.Provjere.size());
    for (size_t k = 0; k < checks.size(); ++k) {
      const TProvjera& p = r.Provjere[k];
      EXPECT_EQ(checks[k]->Cells.front().Text.rfind(PlainText(ParseMarkup(p.Opis)), 0), 0u) << p.Opis;
      EXPECT_EQ(checks[k]->Cells.back().Text, p.Zadovoljava ? "ZADOVOLJAVA" : "NE ZADOVOLJAVA");
    }
  }
}

// What the user types is text, never markup of the page: <, &, quotes and
// characters HTML does not allow, in every text of the title block.
TEST(HtmlReport, UserTextsAreEscaped) {
  TUlaz u = ExampleInput();
  u.Projekt = "<script>alert(\"x\")</script> & 'y' &amp;";
  u.Pozicija = "\"><img src=x onerror=alert(1)> A_{<b>}";
  u.Projektant = "Ivo\x01 Ivić </p><p>";
  const TReport t = Both(u, Calc(u));
  EXPECT_EQ(t.Page.Errors, std::vector<std::string>{});
  for (const char* raw : {"<script", "<img", "</p><p>", "'y'", "\"x\""})
    EXPECT_EQ(t.Html.find(raw), std::string::npos) << raw;

  std::vector<std::string> texts;
  for (const htmlread::TBlock& b : t.Page.Blocks) texts.push_back(b.Text);
  auto has = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) != texts.end(); };
  EXPECT_TRUE(has("Projekt: <script>alert(\"x\")</script> & 'y' &amp;"));
  EXPECT_TRUE(has("Pozicija: \"><img src=x onerror=alert(1)> A<b>"));
  EXPECT_TRUE(has("Projektant: Ivo\uFFFD Ivić </p><p>"));
  EXPECT_EQ(t.Page.Title, "PRORAČUN KAVROČENOG OSLONCA AB GREDE - \"><img src=x onerror=alert(1)> A<b>");
  // The subscript stays a subscript, its text escaped.
  EXPECT_NE(t.Html.find("Pozicija: &quot;&gt;&lt;img src=x onerror=alert(1)&gt; A<sub>&lt;b&gt;</sub></p>"),
            std::string::npos);
}

// Printed, every page carries the RTF report's footer line: the position,
// " - str. " and the page's number (an @page margin box), or "str. N" alone
// without a position. The text before the number is the body's data-footer
// too; in the style sheet it is a CSS string that nothing typed can leave.
TEST(HtmlReport, FooterLineAsTheRtfFooter) {
  struct TFooterCase {
    const char* Pozicija;
    const char* Lead;     // the line before the page's number
    const char* Css;      // as the @page rule holds it
    const char* RtfLead;  // as the RTF footer holds it
  };
  const TFooterCase cases[] = {
      {"POS 1 - kavrok grede", "POS 1 - kavrok grede - str. ", "POS 1 - kavrok grede - str. ",
       "POS 1 - kavrok grede - "},
      {"", "str. ", "str. ", ""},
      {"Greda Č_{2}", "Greda Č2 - str. ", "Greda Č2 - str. ", "Greda \\'c8{\\sub 2} - "},
      {"a\"b\\c</style><p>\td", "a\"b\\c</style><p>\td - str. ",
       "a\\\"b\\\\c\\3c /style\\3e \\3c p\\3e \\09 d - str. ", nullptr},
  };
  for (const TFooterCase& c : cases) {
    SCOPED_TRACE(c.Pozicija);
    TUlaz u = ExampleInput();
    u.Pozicija = c.Pozicija;
    const TReport t = Both(u, Calc(u));
    EXPECT_EQ(t.Page.Errors, std::vector<std::string>{});
    EXPECT_EQ(FooterLead(t.Doc), c.Lead);
    if (c.RtfLead) {
      EXPECT_NE(t.RtfText.find(std::string("{\\footer\\pard\\qr\\f0\\fs16 ") + c.RtfLead +
                               "str. {\\field{\\*\\fldinst PAGE}"),
                std::string::npos);
    }
    EXPECT_NE(t.Html.find(std::string("@page { @bottom-right { content: \"") + c.Css + "\" counter(page);"),
              std::string::npos);
    const size_t body = t.Html.find("<body data-footer=\"");
    ASSERT_NE(body, std::string::npos);
    std::vector<std::string> errors;
    const size_t from = body + 19;
    EXPECT_EQ(
        htmlread::Unescape(std::string_view(t.Html).substr(from, t.Html.find('"', from) - from), errors),
        c.Lead);
    EXPECT_EQ(errors, std::vector<std::string>{});
    // The style element ends only where it should.
    EXPECT_EQ(t.Html.find("</style>"), t.Html.rfind("</style>"));
  }
}

}  // namespace
}  // namespace kavrok
