/*
 * Reads CSV records one at a time from a stream through a block buffer, and writes fields back
 * with quoting and encoding. The first call of Next runs Start, which looks at the first block for
 * a byte-order mark, the encoding and the separator; Get and Peek then feed the parser, and Decode
 * turns the finished cells into UTF-8. The dialect found is kept in d_ for later records, and an
 * encoding still unknown is settled by the first record with a non-ASCII byte. A malformed record
 * carries its own error and reading goes on, while UTF-16 stops it.
 */
#include "base/csv.h"

#include "base/encoding.h"

namespace kavrok {

namespace {

constexpr size_t kBlock = 1 << 16;

bool HasHighByte(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The code page of a text from its start: UTF-8 when its non-ASCII bytes are
// well-formed UTF-8 (a sequence cut by the end of a full block excepted),
// code page 1250 otherwise; undecided for plain ASCII.
TCsvKodiranje GuessEncoding(std::string_view head, bool cut) {
  if (!HasHighByte(head)) return TCsvKodiranje::Nepoznato;
  if (cut) {
    // A full block may end inside a character: of the two bytes C4 8D only C4 may be there, and
    // the text would fail as UTF-8. A lead byte among the last three is cut off with what follows
    // it.
    for (size_t back = 1; back <= 3 && back <= head.size(); ++back) {
      unsigned char c = static_cast<unsigned char>(head[head.size() - back]);
      if ((c & 0xC0) == 0xC0) {
        head.remove_suffix(back);
        break;
      }
      if ((c & 0xC0) != 0x80) break;
    }
  }
  return IsUtf8(head) ? TCsvKodiranje::Utf8 : TCsvKodiranje::Cp1250;
}

}  // namespace

TCsvCitac::TCsvCitac(std::istream& in) : in_(in), buf_(kBlock) {}

bool TCsvCitac::Fill() {
  if (pos_ < end_) return true;
  if (!in_) return false;
  in_.read(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  end_ = static_cast<size_t>(in_.gcount());
  pos_ = 0;
  return end_ > 0;
}

int TCsvCitac::Get() {
  if (!Fill()) return -1;
  ++consumed_;
  // Through unsigned char, so byte 0xFF gives 255 and not the -1 that marks the end.
  return static_cast<unsigned char>(buf_[pos_++]);
}

int TCsvCitac::Peek() { return Fill() ? static_cast<unsigned char>(buf_[pos_]) : -1; }

// Byte-order mark and separator, from the start of the text. The first line
// must lie within one block for its separators to be counted; a header is
// far shorter.
void TCsvCitac::Start() {
  started_ = true;
  if (!Fill()) return;
  // A stream's read fills the whole block unless the text ends first.
  std::string_view head(buf_.data() + pos_, end_ - pos_);
  if (head.substr(0, 3) == "\xEF\xBB\xBF") {
    d_.Bom = true;
    d_.Kodiranje = TCsvKodiranje::Utf8;
    pos_ += 3;
    consumed_ += 3;
    head.remove_prefix(3);
  } else if (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF") {
    fatal_ = "tekst je u kodiranju UTF-16; spremite ga kao CSV u UTF-8 ili u kodnoj stranici 1250.";
    return;
  }
  if (d_.Kodiranje == TCsvKodiranje::Nepoznato) d_.Kodiranje = GuessEncoding(head, end_ == buf_.size());
  size_t counts[3] = {0, 0, 0};
  const char seps[3] = {';', ',', '\t'};
  bool quoted = false;
  for (char c : head) {
    // Separators inside quotes do not count: "1,5";"2,5";3 has two semicolons and no commas. On a
    // tie the earlier one in seps wins, so a single column gets the semicolon.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    for (int k = 0; k < 3; ++k) counts[k] += c == seps[k];
  }
  int best = 0;
  for (int k = 1; k < 3; ++k)
    if (counts[k] > counts[best]) best = k;
  d_.Separator = seps[best];
}

// Cells to UTF-8; the code page is decided by the first record that needs it.
void TCsvCitac::Decode(TCsvZapis& z) {
  bool high = false;
  for (const std::string& f : z.Polja) high = high || HasHighByte(f);
  if (!high) return;
  if (d_.Kodiranje == TCsvKodiranje::Nepoznato) {
    bool utf8 = true;
    for (const std::string& f : z.Polja) utf8 = utf8 && IsUtf8(f);
    d_.Kodiranje = utf8 ? TCsvKodiranje::Utf8 : TCsvKodiranje::Cp1250;
  }
  for (std::string& f : z.Polja) {
    if (!HasHighByte(f)) continue;
    if (d_.Kodiranje == TCsvKodiranje::Cp1250)
      f = Cp1250ToUtf8(f);
    else if (!IsUtf8(f))
      f = Utf32ToUtf8(Utf8ToUtf32(f));  // broken bytes become U+FFFD
  }
}

// False means the end of the text or a fatal_ error; a record with an error of its own still
// returns true, with the message in Greska.
bool TCsvCitac::Next(TCsvZapis& z) {
  if (!started_) Start();
  z.Polja.clear();
  z.Greska.clear();
  z.Prazan = false;
  if (!fatal_.empty() || Peek() < 0) return false;
  z.Redak = line_;
  std::string cell;
  bool inQuotes = false, wasQuoted = false, any = false;
  size_t bytes = 0;
  for (;;) {
    int c = Get();
    if (c < 0) {
      if (inQuotes) z.Greska = "navodnik otvoren u retku " + std::to_string(z.Redak) + " nije zatvoren.";
      break;
    }
    if (++bytes > kMaxZapis) {
      z.Greska = "zapis je dulji od " + std::to_string(kMaxZapis) + " bajtova.";
      // Skip to the end of the physical line.
      while (c >= 0 && c != '\n') c = Get();
      ++line_;
      z.Polja.clear();
      return true;
    }
    if (inQuotes) {
      if (c == '"') {
        // Two quotes inside a quoted cell stand for one: "a""b" reads as a"b.
        if (Peek() == '"') {
          Get();
          cell += '"';
        } else {
          inQuotes = false;
        }
      } else {
        if (c == '\n') ++line_;
        cell += static_cast<char>(c);
      }
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && Peek() == '\n') Get();
      break;
    }
    any = true;
    if (c == d_.Separator) {
      z.Polja.push_back(std::move(cell));
      cell.clear();
      wasQuoted = false;
    } else if (c == '"' && cell.empty() && !wasQuoted) {
      // Only a quote at the very start of a cell opens quoting; wasQuoted stops a second opening
      // after an empty pair of quotes.
      inQuotes = wasQuoted = true;
    } else if (wasQuoted && c != ' ' && c != '\t') {
      if (z.Greska.empty()) z.Greska = "iza zatvorenog navodnika slijedi tekst u istom polju.";
      cell += static_cast<char>(c);
    } else if (c == '"') {
      if (z.Greska.empty()) z.Greska = "navodnik usred polja bez navodnika.";
      cell += static_cast<char>(c);
    } else {
      cell += static_cast<char>(c);
    }
  }
  ++line_;
  z.Polja.push_back(std::move(cell));
  // A blank line yields one empty cell and is marked Prazan; a line holding just "" or a separator
  // is not, as a byte was read before its end.
  z.Prazan = !any && !wasQuoted && z.Polja.size() == 1;
  Decode(z);
  return true;
}

void AppendCsvField(std::string& out, std::string_view field, char separator) {
  // Outer blanks are quoted too, so that a reader that trims bare cells keeps them.
  bool quote = !field.empty() && (field.front() == ' ' || field.back() == ' ');
  for (char c : field) quote = quote || c == separator || c == '"' || c == '\n' || c == '\r';
  if (!quote) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // Doubled, as Next expects: a"b is written "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string EncodeCsv(std::string_view utf8, const TCsvDijalekt& d) {
  std::string out;
  AppendEncoded(out, utf8, d);
  return out;
}

void AppendEncoded(std::string& out, std::string_view utf8, const TCsvDijalekt& d) {
  // An undecided encoding is written as UTF-8, and plain ASCII needs no conversion in either case.
  if (d.Kodiranje != TCsvKodiranje::Cp1250 || !HasHighByte(utf8))
    out += utf8;
  else
    out += Utf8ToCp1250(utf8);
}

}  // namespace kavrok
