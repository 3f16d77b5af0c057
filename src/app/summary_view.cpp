#include "app/summary_view.h"

#include <QStringList>

#include "core/summary.h"

namespace kavrok {

TStatusView StatusView(const TRez& r) {
  const TStatusLine line = StatusLine(r);
  const auto c = StatusRgb(line.Colour);
  return {QColor(c.R, c.G, c.B), QString::fromStdString(line.Text)};
}

QString SummaryText(const TRez& r) {
  QStringList lines;
  for (const std::string& s : SummaryLines(r)) lines << QString::fromStdString(s);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace kavrok
