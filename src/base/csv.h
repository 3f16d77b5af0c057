// Reading and writing CSV as spreadsheets write it: separator ';' or ','
// (or a tab), fields in double quotes where needed, UTF-8 with or without a
// byte-order mark or code page 1250, lines ended by CR LF or LF.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace kavrok {

enum class TCsvKodiranje { Nepoznato, Utf8, Cp1250 };

struct TCsvDijalekt {
  char Separator = ';';
  bool Bom = false;                                    // the text began with a UTF-8 byte-order mark
  TCsvKodiranje Kodiranje = TCsvKodiranje::Nepoznato;  // decided by the first non-ASCII record
};

// One record: its cells as UTF-8 and the line it starts on (from 1).
struct TCsvZapis {
  uint64_t Redak = 0;
  std::vector<std::string> Polja;
  bool Prazan = false;  // an empty line
  std::string Greska;   // why the record cannot be read (Croatian), else empty
};

// Reads records one at a time through a buffer of fixed size, so that a text
// of any length is read in bounded memory. The separator is chosen from the
// first line: the most frequent of ';', ',' and tab outside quotes.
class TCsvCitac {
 public:
  // Longest record; a longer one is reported and skipped to its line's end.
  static constexpr size_t kMaxZapis = 1 << 16;

  explicit TCsvCitac(std::istream& in);
  // The next record; false at the end of the text.
  bool Next(TCsvZapis& z);
  const TCsvDijalekt& Dijalekt() const { return d_; }
  // Bytes read so far.
  uint64_t Procitano() const { return consumed_; }
  // A message when the text cannot be CSV at all (UTF-16), else empty.
  const std::string& Greska() const { return fatal_; }

 private:
  int Get();
  int Peek();
  bool Fill();
  void Start();
  void Decode(TCsvZapis& z);

  std::istream& in_;
  std::vector<char> buf_;
  size_t pos_ = 0, end_ = 0;
  uint64_t consumed_ = 0, line_ = 1;
  bool started_ = false;
  TCsvDijalekt d_;
  std::string fatal_;
};

// Appends one field, in quotes when it holds the separator, a quote, a line
// break or blanks at its ends.
void AppendCsvField(std::string& out, std::string_view field, char separator);

// UTF-8 text in the dialect's code page (a character code page 1250 lacks
// becomes '?').
std::string EncodeCsv(std::string_view utf8, const TCsvDijalekt& d);
// The same appended to `out`.
void AppendEncoded(std::string& out, std::string_view utf8, const TCsvDijalekt& d);

}  // namespace kavrok
