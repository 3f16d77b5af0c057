/*
 * Turns a result's status and summary lines into the Qt colours and strings the window shows; the
 * wording comes from StatusLine and SummaryLines, and only the colour is chosen here.
 */
#include "app/summary_view.h"

#include <QStringList>

#include "project/summary.h"

namespace kavrok {

QColor StatusColour(TStatus s) {
  switch (s) {
    case TStatus::AllPass:
      return {144, 224, 144};
    case TStatus::SomeFail:
      return {248, 192, 128};
    case TStatus::Rejected:
      // Leaves the switch for the red below, which also covers a value outside the enum.
      break;
  }
  return {240, 144, 144};
}

TStatusView StatusView(const TUlaz& u, const TRez& r) {
  const TStatusLine line = StatusLine(u, r);
  // A design that passes with a warning: amber instead of green.
  const QColor colour =
      line.Warning && line.Status == TStatus::AllPass ? QColor(240, 216, 112) : StatusColour(line.Status);
  return {colour, QString::fromStdString(line.Text)};
}

QString SummaryText(const TRez& r) {
  QStringList lines;
  for (const std::string& s : SummaryLines(r)) lines << QString::fromStdString(s);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace kavrok
