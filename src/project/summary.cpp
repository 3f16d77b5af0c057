/*
 * Turns a finished calculation into the Croatian text the user reads: status line, table rows,
 * plain summary, load line and the question about failing checks. The functions take their input
 * by const reference and return new text, so they share no state and need no call order. A result
 * with OK false is dealt with before its checks are read, and its reasons come from Greske. Table
 * and summary both take the order of a check's two sides from CheckRelation and the percentage
 * from UtilisationPercent, so they agree.
 */
#include "project/summary.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "design/actions.h"
#include "design/design.h"
#include "design/figures.h"

namespace kavrok {

namespace {

// The caller has already ruled out a rejected result. With three failing checks the text names the
// first in list order and ends in "(i još 2)".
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
  if (r.ProsirenaPretraga) s.Text += std::string("  ") + kWiderSearchText + ".";
  // Independent of the checks: the warning is added to a passing and a failing design alike and
  // leaves Status as it was. UdioH is a fraction, so 0.15 is shown as 15 percent.
  if (HorizontalShareLow(u)) {
    s.Warning = true;
    s.Text += "  Upozorenje: HEd = " + FormatNum(1, 100 * r.UdioH) + " % FEd,1, manje od 0,2·FEd,1.";
  }
  return s;
}

std::string DesignLoadsText(const TUlaz& u) {
  if (!ActionsGiven(u))
    return "Sile su proračunske vrijednosti; provjere uporabivosti traže karakteristična djelovanja.";
  EExpression used = EExpression::Given;
  // Must come before the text is built, because ExpressionName reads the expression this call
  // leaves in used.
  const TLoads l = UltimateLoads(u, used);
  return "Proračunske vrijednosti (" + std::string(ExpressionName(used)) +
         "): FEd,1 = " + FormatNum(1, l.F1) + " kN, FEd,2 = " + FormatNum(1, l.F2) +
         " kN, HEd = " + FormatNum(1, l.H) + " kN";
}

std::string NoSheetText(int sheet, const TRez& r) {
  if (r.OK || (sheet != 1 && sheet != 2)) return std::string();
  return std::string(sheet == 1 ? "Nema štapnog modela: " : "Nema nacrta armature: ") +
         "proračun nije uspio - " +
         (r.Greske.empty() ? std::string("ispravite ulazne podatke.") : MarkupToAscii(r.Greske.front()));
}

std::string FailingChecksQuestion(const TRez& r, const std::string& question) {
  if (!r.OK || AllChecksPass(r)) return std::string();
  std::string text = "Proračun ne zadovoljava sve provjere. Nisu zadovoljene:";
  for (const TProvjera& p : r.Provjere)
    if (!p.Zadovoljava) text += "\r\n- " + MarkupToAscii(p.Opis);
  return text + "\r\n\r\n" + question;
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
  // Going byte by byte is sound in UTF-8, where ASCII bytes do not occur inside a multi-byte
  // character. In F_{Ed} the extra ++i steps over the opening brace and the closing one is dropped
  // below, which leaves FEd; an underscore or caret without a brace stays.
  for (size_t i = 0; i < u.size(); ++i) {
    if ((u[i] == '_' || u[i] == '^') && i + 1 < u.size() && u[i + 1] == '{') {
      ++i;
      continue;
    }
    if (u[i] != '}') out += u[i];
  }
  return out;
}

}  // namespace

// npos is the largest size_t, so an absent mark loses the comparison, and with neither mark Ed
// stays on the left. Example: "l1+lkuka @> lbd" with Manje true has no '<' after the '@', so
// EdLeft and AtMost both become false and the line reads Rd ≥ Ed.
TRelation CheckRelation(const TProvjera& p) {
  // The first relation the text names ("@<" ≤, "@>" ≥); a text that asks
  // the other sense than Ed against Rd has Rd on its left.
  const size_t at = p.Opis.find("@<") < p.Opis.find("@>") ? p.Opis.find("@<") : p.Opis.find("@>");
  TRelation r;
  if (at != std::string::npos) r.EdLeft = (p.Opis[at + 1] == '<') == p.Manje;
  r.AtMost = r.EdLeft ? p.Manje : !p.Manje;
  r.Left = r.EdLeft ? p.Ed : p.Rd;
  r.Right = r.EdLeft ? p.Rd : p.Ed;
  return r;
}

std::string UtilisationText(double u, bool passes, int decimals, double scale, const char* unit, char point) {
  if (std::isnan(u)) return "-";
  if (std::isinf(u)) return passes ? "nema zahtjeva" : "beskonačna";
  double shown = u * scale;
  if (!passes) {
    // Up to the next shown digit (a last bit of rounding error aside), and
    // above the limit whatever the rounding: n / 10^d is the double nearest
    // to its decimal, which the text then shows.
    const double ten = PowerOfTen(decimals);
    // With scale 100 and one decimal, u = 1.0004 gives 1000.4, raised to 1001 and shown as 100.1.
    // For u a hair above 1 the 1e-9 would let ceil return 1000, and the second operand, 1001,
    // still keeps the text above the limit.
    const double n = std::max(std::ceil(shown * ten - 1e-9), scale * ten + 1);
    shown = n / ten;
  }
  std::string text = FormatFixed(decimals, shown);
  for (char& c : text)
    if (c == '.') c = point;
  return text + unit;
}

std::string UtilisationText(const TProvjera& p, int decimals, double scale, const char* unit, char point) {
  const double divisor = p.Manje ? p.Rd : p.Ed;
  // Written as a negation so that a NaN divisor takes this branch too.
  if (!(divisor > 0)) return p.Zadovoljava ? "nema zahtjeva" : "beskonačna";
  return UtilisationText(Utilisation(p), p.Zadovoljava, decimals, scale, unit, point);
}

std::string UtilisationPercent(const TProvjera& p) { return UtilisationText(p, 1, 100, " %", ','); }

std::vector<TCheckRow> CheckRows(const TRez& r) {
  std::vector<TCheckRow> rows;
  if (!r.OK) return rows;
  for (const TProvjera& p : r.Provjere) {
    const std::string unit = PlainSymbols(p.Jedinica);
    TCheckRow row;
    row.Opis = PlainSymbols(p.Opis);
    row.Clanak = p.Clanak;
    const TRelation rel = CheckRelation(p);
    row.Left = FormatNum(2, rel.Left) + " " + unit;
    row.Relation = rel.AtMost ? "\u2264" : "\u2265";
    row.Right = FormatNum(2, rel.Right) + " " + unit;
    row.EdLeft = rel.EdLeft;
    row.Utilisation = UtilisationPercent(p);
    row.Passes = p.Zadovoljava;
    row.Status = p.Zadovoljava ? "zadovoljava" : "ne zadovoljava";
    rows.push_back(std::move(row));
  }
  const int governing = GoverningCheck(r);
  // The index into the checks also fits rows, because the loop adds one row per check without
  // skipping; a negative index marks no row.
  if (governing >= 0) rows[static_cast<size_t>(governing)].Governing = true;
  return rows;
}

TNizStr SummaryLines(const TRez& r, bool relations) {
  TNizStr lines;
  // Leaves before the forces and geometry are read, so a rejected result lists its reasons alone.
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
    const TRelation rel = CheckRelation(p);
    const char* const sign = rel.AtMost ? " <= " : " >= ";
    if (relations)
      lines.push_back(head + (rel.EdLeft ? "Ed " : "Rd ") + f(2, rel.Left) + sign +
                      (rel.EdLeft ? "Rd " : "Ed ") + f(2, rel.Right) + " " + unit + "  (" +
                      UtilisationPercent(p) + ")");
    else
      lines.push_back(head + f(2, rel.Left) + sign + f(2, rel.Right) + " " + unit);
  }
  lines.emplace_back();
  lines.push_back("Iskaz:");
  for (const TPozicija& p : r.Pozicije)
    lines.push_back("Poz " + std::to_string(p.Poz) + ": " + std::to_string(p.Kom) + " fi" +
                    std::to_string(p.Phi) + "  L=" + f(0, p.Duljina) + " mm  " + p.Naziv);
  lines.push_back("Ukupno armature: " + f(1, r.Masa) + " kg");
  if (r.ProsirenaPretraga) lines.push_back(std::string(kWiderSearchText) + ".");
  for (const std::string& n : r.Napomene) lines.push_back("Napomena: " + MarkupToAscii(n));
  return lines;
}

}  // namespace kavrok
