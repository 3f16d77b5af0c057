// CSV as spreadsheets write it: separators, quotes, code pages, broken text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/csv.h"

using namespace kavrok;

namespace {

// Feeds byte strings to the CSV reader through a string stream and compares records, detected
// dialect and error texts with tables of expected results. ReadAll drains the reader into a TRead,
// so the tests compare plain values after the reader is gone. Errors have two levels: one text in
// each record and one for the whole input. The last test also goes the other way, writing a field
// and reading it back.
struct TRead {
  TCsvDijalekt Dijalekt;
  std::vector<TCsvZapis> Zapisi;
  std::string Greska;
};

TRead ReadAll(const std::string& bytes) {
  std::istringstream in(bytes);
  TCsvCitac reader(in);
  TRead r;
  TCsvZapis z;
  while (reader.Next(z)) r.Zapisi.push_back(z);
  // Dialect and error are fetched after Next has returned false, so they describe the reader's
  // state at its end and not after the first record.
  r.Dijalekt = reader.Dijalekt();
  r.Greska = reader.Greska();
  return r;
}

using Cells = std::vector<std::string>;

}  // namespace

// A text without a separator is expected to report the semicolon. In the quoted header the
// semicolon belongs to the cell a;b, so the comma must win. The line ;; gives three empty cells,
// and a last line without a line end is still a record.
TEST(Csv, SeparatorQuotesAndLineEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    char separator;
    std::vector<Cells> records;
  } cases[] = {
      {"semicolon, decimal comma", "h;F1\r\n800;350,5\r\n", ';', {{"h", "F1"}, {"800", "350,5"}}},
      {"comma, quoted decimal comma", "h,F1\n800,\"350,5\"\n", ',', {{"h", "F1"}, {"800", "350,5"}}},
      {"tab", "h\tF1\n1\t2", '\t', {{"h", "F1"}, {"1", "2"}}},
      {"one column", "h\n800\n", ';', {{"h"}, {"800"}}},
      {"separator inside quotes in the header",
       "\"a;b\",c,d\n1,2,3\n",
       ',',
       {{"a;b", "c", "d"}, {"1", "2", "3"}}},
      {"doubled quotes and a line break in a field",
       "Pozicija;h\n\"POS \"\"A\"\"\nrub\";800\n",
       ';',
       {{"Pozicija", "h"}, {"POS \"A\"\nrub", "800"}}},
      {"empty fields", "a;b;c\n;;\n", ';', {{"a", "b", "c"}, {"", "", ""}}},
      {"no line end at the end", "a;b\n1;2", ';', {{"a", "b"}, {"1", "2"}}},
      {"CR only", "a;b\r1;2\r", ';', {{"a", "b"}, {"1", "2"}}},
  };
  for (const Case& c : cases) {
    TRead r = ReadAll(c.bytes);
    EXPECT_EQ(r.Dijalekt.Separator, c.separator) << c.name;
    // ASSERT, because the loop below indexes the records by the expected count and would run past
    // the end of a shorter result.
    ASSERT_EQ(r.Zapisi.size(), c.records.size()) << c.name;
    for (size_t i = 0; i < c.records.size(); ++i) {
      EXPECT_EQ(r.Zapisi[i].Polja, c.records[i]) << c.name << " record " << i;
      EXPECT_EQ(r.Zapisi[i].Greska, "") << c.name;
    }
  }
}

TEST(Csv, LineNumbersCountPhysicalLines) {
  TRead r = ReadAll("a;b\n\n\"x\ny\";1\n2;3\n");
  ASSERT_EQ(r.Zapisi.size(), 4u);
  EXPECT_EQ(r.Zapisi[0].Redak, 1u);
  // An empty line is delivered as a record marked Prazan, not skipped, which is why four records
  // are expected.
  EXPECT_TRUE(r.Zapisi[1].Prazan);
  EXPECT_EQ(r.Zapisi[1].Redak, 2u);
  EXPECT_EQ(r.Zapisi[2].Redak, 3u);  // the record spans lines 3 and 4
  EXPECT_EQ(r.Zapisi[3].Redak, 5u);
}

TEST(Csv, CodePages) {
  // "Čvor" and "Šipka": UTF-8 with and without a byte-order mark, code page 1250.
  struct Case {
    const char* name;
    std::string bytes;
    TCsvKodiranje kodiranje;
    bool bom;
  } cases[] = {
      {"UTF-8 with BOM", "\xEF\xBB\xBFPozicija\n\xC4\x8Cvor\n\xC5\xA0ipka\n", TCsvKodiranje::Utf8, true},
      {"UTF-8", "Pozicija\n\xC4\x8Cvor\n\xC5\xA0ipka\n", TCsvKodiranje::Utf8, false},
      {"code page 1250", "Pozicija\n\xC8vor\n\x8Aipka\n", TCsvKodiranje::Cp1250, false},
  };
  for (const Case& c : cases) {
    TRead r = ReadAll(c.bytes);
    // The third text cannot be UTF-8: C8 opens a two-byte sequence but v does not continue one,
    // and 8A cannot start a character. The cells are expected as UTF-8 in all three cases.
    EXPECT_EQ(r.Dijalekt.Kodiranje, c.kodiranje) << c.name;
    EXPECT_EQ(r.Dijalekt.Bom, c.bom) << c.name;
    ASSERT_EQ(r.Zapisi.size(), 3u) << c.name;
    EXPECT_EQ(r.Zapisi[0].Polja, Cells{"Pozicija"}) << c.name;  // no BOM left in the first key
    EXPECT_EQ(r.Zapisi[1].Polja, Cells{"Čvor"}) << c.name;
    EXPECT_EQ(r.Zapisi[2].Polja, Cells{"Šipka"}) << c.name;
    EXPECT_EQ(EncodeCsv("Čvor", r.Dijalekt), c.kodiranje == TCsvKodiranje::Cp1250 ? "\xC8vor" : "Čvor");
  }
  // Code page 1250 that appears only after the first block is still read as such.
  std::string late = "Pozicija\n" + std::string(70000, 'a') + "\n\xC8vor\n";
  // 70010 plain ASCII bytes come before C8, the first byte that tells the encodings apart.
  TRead r = ReadAll(late);
  EXPECT_EQ(r.Zapisi.back().Polja, Cells{"Čvor"});
}

TEST(Csv, BrokenText) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t record;
    const char* error;
  } cases[] = {
      {"unclosed quote", "a;b\n\"x;1\n", 1, "navodnik otvoren u retku 2 nije zatvoren."},
      {"text after a closing quote", "a;b\n\"x\"y;1\n", 1,
       "iza zatvorenog navodnika slijedi tekst u istom polju."},
      {"stray quote", "a;b\nx\"y;1\n", 1, "navodnik usred polja bez navodnika."},
  };
  for (const Case& c : cases) {
    TRead r = ReadAll(c.bytes);
    // Record 0 is the header, so index 1 is the broken line.
    ASSERT_GT(r.Zapisi.size(), c.record) << c.name;
    EXPECT_EQ(r.Zapisi[c.record].Greska, c.error) << c.name;
  }
  // A record longer than the limit is reported and the next line read again.
  TRead big = ReadAll("a;b\n" + std::string(TCsvCitac::kMaxZapis + 10, 'x') + "\n1;2\n");
  ASSERT_EQ(big.Zapisi.size(), 3u);
  EXPECT_NE(big.Zapisi[1].Greska, "");
  EXPECT_EQ(big.Zapisi[2].Polja, (Cells{"1", "2"}));
  EXPECT_EQ(big.Zapisi[2].Redak, 3u);
  // UTF-16 is refused as a whole.
  TRead wide = ReadAll(std::string("\xFF\xFEh\0;\0", 6));
  // The length 6 is passed with the text above because it holds NUL bytes, where a plain literal
  // would be cut. With no record to carry the error, it has to come from the reader itself.
  EXPECT_TRUE(wide.Zapisi.empty());
  EXPECT_NE(wide.Greska, "");
  EXPECT_TRUE(ReadAll("").Zapisi.empty());
}

TEST(Csv, FieldsWrittenBack) {
  struct Case {
    const char* field;
    char separator;
    const char* written;
  } cases[] = {
      {"800", ';', "800"},
      {"350,5", ';', "350,5"},
      {"350,5", ',', "\"350,5\""},
      {"a \"b\"", ';', "\"a \"\"b\"\"\""},
      {"x\ny", ';', "\"x\ny\""},
      {" lead", ';', "\" lead\""},
      {"", ';', ""},
  };
  // Quoting depends on the separator: 350,5 stays bare between semicolons but needs quotes between
  // commas.
  for (const Case& c : cases) {
    std::string out;
    AppendCsvField(out, c.field, c.separator);
    EXPECT_EQ(out, c.written) << c.field;
    // And read back as it was.
    TRead r = ReadAll(std::string("h") + c.separator + "x\n" + out + c.separator + "1\n");
    // The header holds the separator for the reader to detect, and the trailing 1 keeps an empty
    // field from turning the line into a blank one.
    ASSERT_EQ(r.Zapisi.size(), 2u) << c.field;
    EXPECT_EQ(r.Zapisi[1].Polja[0], c.field);
  }
}
