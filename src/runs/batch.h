// A batch: one design per row of a CSV text whose header names project-file
// keys. Rows are designed on several threads and written in input order, in
// the dialect of the input; memory stays bounded however long the text is.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "design/input.h"
#include "design/result.h"

namespace kavrok {

struct TBatch {
  // Threads that design rows; 0: one per core.
  int Niti = 0;
  // Rows handed to a thread at once.
  int Blok = 256;
  // Put before every message on the error stream, e.g. "kavrok-cli: ulaz.csv: ".
  std::string Prefiks;
  // When set, each row gets a name for its files, from Pozicija made safe for
  // a file name and numbered on a clash, and this is called for every row
  // that could be read, on the thread that designed it. It returns an error
  // message, empty when the files were written.
  std::function<std::string(const TUlaz& u, const TRez& r, const std::string& ime)> Datoteke;
  // Called on the reading thread after every written block: rows written and
  // bytes read so far.
  std::function<void(uint64_t redaka, uint64_t bajtova)> Napredak;
};

struct TBatchOutcome {
  int Status = 0;               // the worst status of the rows: 0, 1 or 2
  uint64_t Redaka = 0;          // data rows
  uint64_t Losih = 0;           // rows that could not be read
  bool GreskaDatoteke = false;  // some row's files could not be written
  bool GreskaIzlaza = false;    // the output stream failed
  std::string Greska;           // why nothing could be done (no header, UTF-16), else empty
};

// Reads `in`, writes one output row per data row to `out` and a message for
// every row that cannot be read (with its line number) to `err`. Nothing is
// written to `out` when Greska is set.
TBatchOutcome RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const TBatch& s);

// A text made safe as a file name: no path separators, reserved or control
// characters, no blanks or dots at the ends, at most 100 bytes; `zamjena`
// when nothing is left.
std::string SafeFileName(const std::string& text, const std::string& zamjena);

}  // namespace kavrok
