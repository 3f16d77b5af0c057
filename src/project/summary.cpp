#include "project/summary.h"

#include <cmath>

#include "base/numbers.h"
#include "design/design.h"
#include "design/figures.h"

namespace kavrok {

namespace {

TStatusLine ChecksStatus(const TRez& r) {
  if (AllChecksPass(r))
    return {TStatus::AllPass,
            "  Sve provjere su zadovoljene. Armatura ukupno " + FormatNum(1, r.Masa) + " kg."};
  const TProvjera* first = nullptr;
  int others = 0;
  for (const TProvjera& p : r.Provjere) {
    if (p.Zadovoljava) continue;
    if (first)
      ++others;
    else
      first = &p;
  }
  std::string text = "  Nije zadovoljeno: " + (first ? CheckName(*first) : std::string());
  if (others > 0) text += " (i još " + std::to_string(others) + ")";
  return {TStatus::SomeFail, text};
}

}  // namespace

TStatusLine StatusLine(const TUlaz& u, const TRez& r) {
  if (!r.OK)
    return {TStatus::Rejected, "  " + (r.Greske.empty() ? std::string() : MarkupToAscii(r.Greske.front()))};
  TStatusLine s = ChecksStatus(r);
  if (HorizontalShareLow(u)) {
    s.Warning = true;
    s.Text += "  Upozorenje: HEd = " + FormatNum(1, 100 * r.UdioH) + " % FEd,1, manje od 0,2·FEd,1.";
  }
  return s;
}

std::string CheckName(const TProvjera& p) {
  const std::string all = MarkupToAscii(p.Opis);
  const size_t colon = all.find(':');
  return colon == std::string::npos ? all : all.substr(0, colon);
}

namespace {

// Symbols as Unicode, sub- and superscript braces dropped: "σc", "FEd,1".
std::string PlainSymbols(std::string_view markup) {
  const std::string u = MarkupToUnicodeUtf8(markup);
  std::string out;
  out.reserve(u.size());
  for (size_t i = 0; i < u.size(); ++i) {
    if ((u[i] == '_' || u[i] == '^') && i + 1 < u.size() && u[i + 1] == '{') {
      ++i;
      continue;
    }
    if (u[i] != '}') out += u[i];
  }
  return out;
}

std::string UtilisationText(const TProvjera& p) {
  const double u = Utilisation(p);
  return std::isfinite(u) ? FormatNum(1, 100 * u) + " %" : std::string("-");
}

}  // namespace

std::vector<TCheckRow> CheckRows(const TRez& r) {
  std::vector<TCheckRow> rows;
  if (!r.OK) return rows;
  for (const TProvjera& p : r.Provjere) {
    const std::string unit = PlainSymbols(p.Jedinica);
    TCheckRow row;
    row.Opis = PlainSymbols(p.Opis);
    row.Clanak = p.Clanak;
    row.Ed = FormatNum(2, p.Ed) + " " + unit;
    row.Relation = p.Manje ? "\u2264" : "\u2265";
    row.Rd = FormatNum(2, p.Rd) + " " + unit;
    row.Utilisation = UtilisationText(p);
    row.Passes = p.Zadovoljava;
    row.Status = p.Zadovoljava ? "zadovoljava" : "ne zadovoljava";
    rows.push_back(std::move(row));
  }
  const int governing = GoverningCheck(r);
  if (governing >= 0) rows[static_cast<size_t>(governing)].Governing = true;
  return rows;
}

TNizStr SummaryLines(const TRez& r, bool relations) {
  TNizStr lines;
  if (!r.OK) {
    for (const std::string& e : r.Greske) lines.push_back(MarkupToAscii(e));
    return lines;
  }
  auto f = [](int decimals, double x) { return FormatNum(decimals, x); };
  lines.push_back("Sile: V=" + f(1, r.VEd) + "  Zh=" + f(1, r.ZhEd) + "  Zv=" + f(1, r.ZvEd) +
                  "  Zvk=" + f(1, r.ZvkEd) + "  D=" + f(1, r.DEd) + "  Z=" + f(1, r.ZEd) + " kN");
  lines.push_back("Model: a=" + f(0, r.Geo.a) + "  zk=" + f(0, r.Geo.zk) + "  zm=" + f(0, r.Geo.zm) +
                  " mm   theta=" + f(1, DegreesShown(r.Theta)) + " st");
  lines.emplace_back();
  lines.push_back("Provjere:");
  for (const TProvjera& p : r.Provjere) {
    const std::string head = std::string(p.Zadovoljava ? "[OK] " : "[NE] ") + MarkupToAscii(p.Opis) + " : ";
    const std::string unit = MarkupToAscii(p.Jedinica);
    if (relations)
      lines.push_back(head + "Ed " + f(2, p.Ed) + (p.Manje ? " <= " : " >= ") + "Rd " + f(2, p.Rd) + " " +
                      unit + "  (" + UtilisationText(p) + ")");
    else
      lines.push_back(head + f(2, p.Ed) + " / " + f(2, p.Rd) + " " + unit);
  }
  lines.emplace_back();
  lines.push_back("Iskaz:");
  for (const TPozicija& p : r.Pozicije)
    lines.push_back("Poz " + std::to_string(p.Poz) + ": " + std::to_string(p.Kom) + " fi" +
                    std::to_string(p.Phi) + "  L=" + f(0, p.Duljina) + " mm  " + p.Naziv);
  lines.push_back("Ukupno armature: " + f(1, r.Masa) + " kg");
  for (const std::string& n : r.Napomene) lines.push_back("Napomena: " + MarkupToAscii(n));
  return lines;
}

}  // namespace kavrok
