/*
 * Turns a finished result into user-facing text: one status line and a longer list of lines. Both
 * look at OK first, so a rejected result shows errors and none of its numbers. Otherwise the
 * status depends on AllChecksPass, while the list prints forces, model, checks, schedule, mass and
 * notes in that order.
 */
#include "core/summary.h"

#include "core/numbers.h"

namespace kavrok {

TStatusLine StatusLine(const TRez& r) {
  // Only the first error fits here; with no errors recorded, the text is just the two blanks.
  if (!r.OK) return {TStatus::Rejected, "  " + (r.Greske.empty() ? std::string() : MarkupToAscii(r.Greske.front()))};
  if (AllChecksPass(r))
    return {TStatus::AllPass, "  Sve provjere su zadovoljene. Armatura ukupno " + FormatNum(1, r.Masa) + " kg."};
  return {TStatus::SomeFail, "  Neke provjere nisu zadovoljene - vidi karticu Proračun."};
}

TNizStr SummaryLines(const TRez& r) {
  TNizStr lines;
  if (!r.OK) {
    for (const std::string& e : r.Greske) lines.push_back(MarkupToAscii(e));
    return lines;
  }
  auto f = [](int decimals, double x) { return FormatNum(decimals, x); };
  lines.push_back("Sile: V=" + f(1, r.VEd) + "  Zh=" + f(1, r.ZhEd) + "  Zv=" + f(1, r.ZvEd) + "  Zvk=" +
                  f(1, r.ZvkEd) + "  D=" + f(1, r.DEd) + "  Z=" + f(1, r.ZEd) + " kN");
  // Theta is held in radians and converted to degrees for print, so 0.7854 shows as about 45.
  lines.push_back("Model: a=" + f(0, r.a) + "  zk=" + f(0, r.zk) + "  zm=" + f(0, r.zm) +
                  " mm   theta=" + f(1, r.Theta * 180 / 3.14159265358979) + " st");
  lines.emplace_back();
  lines.push_back("Provjere:");
  for (const TProvjera& p : r.Provjere)
    lines.push_back(std::string(p.Zadovoljava ? "[OK] " : "[NE] ") + MarkupToAscii(p.Opis) + " : " + f(2, p.Ed) +
                    " / " + f(2, p.Rd) + " " + MarkupToAscii(p.Jedinica));
  lines.emplace_back();
  lines.push_back("Iskaz:");
  for (const TPozicija& p : r.Pozicije)
    lines.push_back("Poz " + std::to_string(p.Poz) + ": " + std::to_string(p.Kom) + " fi" + std::to_string(p.Phi) +
                    "  L=" + f(0, p.Duljina) + " mm  " + p.Naziv);
  lines.push_back("Ukupno armature: " + f(1, r.Masa) + " kg");
  for (const std::string& n : r.Napomene) lines.push_back("Napomena: " + MarkupToAscii(n));
  return lines;
}

}  // namespace kavrok
