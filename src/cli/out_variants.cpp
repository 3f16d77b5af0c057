// --variants: the sixteen variants of the search as a table on standard
// output; with --json they are written into its object instead.
#include <cmath>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "cli/args.h"
#include "cli/registry.h"
#include "design/markup.h"
#include "project/summary.h"
#include "runs/variants.h"

namespace kavrok::cli {
namespace {

// Characters, not bytes, so that Croatian letters keep the columns.
size_t Width(const std::string& s) { return Utf8ToUtf32(s).size(); }

// Width counts characters, and a text already at or over the width comes back whole, so a long
// cell pushes the rest of its row right instead of being cut. The same test keeps the unsigned
// width - w from wrapping round.
std::string PadRight(const std::string& s, size_t width) {
  size_t w = Width(s);
  return w >= width ? s : s + std::string(width - w, ' ');
}

std::string PadLeft(const std::string& s, size_t width) {
  size_t w = Width(s);
  return w >= width ? s : std::string(width - w, ' ') + s;
}

// OK is tested first: Prolazi decides the text only for a variant that did not fail.
std::string StateText(const TVariant& v) {
  if (!v.OK) return "neispravna";
  return v.Prolazi ? "zadovoljava" : "ne zadovoljava";
}

// The kavrok:: prefix is needed because the plain name would find this one-argument function
// first.
std::string UtilisationText(const TVariant& v) {
  if (!v.OK) return "-";
  return kavrok::UtilisationText(v.Iskoristenost, v.MjerodavnaProlazi, 2, 1, "", ',');
}

// Columns of the table: header, width, right-aligned, the cell.
struct TColumn {
  const char* Header;
  // Least width in characters; 0 leaves the cell unpadded, which suits the last, free-text column.
  size_t Width;
  bool Right;
  // A plain function pointer, so a cell can depend only on the variant and its zero-based index.
  std::string (*Cell)(const TVariant& v, int index);
};

// Header and data rows both take width and alignment from here by position, so a column is added
// or moved in this table alone. A row with Prosirena set shows "-" in the first three columns and
// never uses its index.
const TColumn kColumns[] = {
    {"Br.", 3, true,
     [](const TVariant& v, int i) { return v.Prosirena ? std::string("-") : std::to_string(i + 1); }},
    {"Petlje", 6, true,
     [](const TVariant& v, int) { return v.Prosirena ? std::string("-") : std::to_string(v.MinPetlji); }},
    {"Maks.fi", 7, true,
     [](const TVariant& v, int) { return v.Prosirena ? std::string("-") : std::to_string(v.MaxPhiM); }},
    {"Stanje", 14, false, [](const TVariant& v, int) { return StateText(v); }},
    {"U-petlje", 8, false, [](const TVariant& v, int) { return BarsText(v.Skupine[0]); }},
    {"Vilice", 7, false, [](const TVariant& v, int) { return BarsText(v.Skupine[1]); }},
    {"Glavna", 7, false, [](const TVariant& v, int) { return BarsText(v.Skupine[2]); }},
    {"Neisp.", 6, true, [](const TVariant& v, int) { return v.OK ? std::to_string(v.Neispunjene) : "-"; }},
    {"Iskor.", 6, true, [](const TVariant& v, int) { return UtilisationText(v); }},
    {"Masa kg", 7, true, [](const TVariant& v, int) { return v.OK ? FormatNum(1, v.Masa) : "-"; }},
    {"Mjerodavna provjera / poruka", 0, false,
     [](const TVariant& v, int) {
       // A failed variant shows its message in place of the governing check.
       return (v.Prosirena ? std::string(kWiderRowText) + ": " : std::string()) +
              MarkupToAscii(v.OK ? v.MjerodavnaOpis : v.Poruka);
     }},
};

// Cell c is laid out by kColumns[c], so there must be no more cells than columns. With mark '*'
// and "3" as the first cell, padded to width 3, the line starts "*   3".
std::string Row(const std::vector<std::string>& cells, char mark) {
  std::string line(1, mark);
  for (size_t c = 0; c < cells.size(); ++c) {
    const TColumn& col = kColumns[c];
    line += ' ';
    line += col.Right ? PadLeft(cells[c], col.Width) : PadRight(cells[c], col.Width);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

int WriteVariants(const TDesign& d, const std::string&, std::ostream& out, std::ostream&) {
  // Both options write to standard output, where a table would spoil the single JSON object.
  if (d.Call && d.Call->Find("--json")) return ExitOk;  // --json writes them
  std::vector<TVariant> v = CalculateVariants(d.Ulaz);
  TVariant wider;
  const bool withWider = WiderVariant(d.Ulaz, v, wider);
  out << "Varijante pretrage (* = varijanta koju daje proračun):\n";
  std::vector<std::string> cells;
  auto row = [&](const TVariant& x, int index) {
    cells.clear();
    for (const TColumn& col : kColumns) cells.push_back(col.Cell(x, index));
    out << Row(cells, x.Odabrana ? '*' : ' ') << '\n';
  };
  // The headers are appended without clearing, so this must come before the first call of row,
  // which empties and refills the same vector.
  for (const TColumn& col : kColumns) cells.emplace_back(col.Header);
  out << Row(cells, ' ') << '\n';
  for (size_t i = 0; i < v.size(); ++i) row(v[i], static_cast<int>(i));
  // The wider variant is not an element of v, so it has no index to pass.
  if (withWider) row(wider, -1);
  // A zero-based index into v, negative when none passes; it is printed plus one to match the
  // "Br." column, so index 4 reads as 5.
  int lightest = LightestPassingVariant(v);
  if (lightest < 0)
    out << "Nijedna varijanta ne zadovoljava sve provjere.\n";
  else
    out << "Najlakša varijanta koja zadovoljava sve provjere: " << lightest + 1 << " ("
        << FormatNum(1, v[static_cast<size_t>(lightest)].Masa) << " kg).\n";
  if (withWider && !wider.Odabrana) out << WiderOfferText(wider, v[static_cast<size_t>(lightest)]) << '\n';
  return ExitOk;
}

// With NeedsValid false the table is also printed for a design whose result is invalid, where the
// failed variants' messages help most.
const bool registered =
    RegisterOutput({"--variants", "", "svih 16 varijanti pretrage kao tablica (uz --json u JSON-u)",
                    /*NeedsValid=*/false, nullptr, WriteVariants});

}  // namespace
}  // namespace kavrok::cli
