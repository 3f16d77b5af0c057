// The summary text and the status line of a result in the window's terms.
#pragma once

#include <QColor>
#include <QString>

namespace kavrok {

struct TRez;
struct TUlaz;
enum class TStatus;

struct TStatusView {
  QColor Color;
  QString Text;
};

// Background of the status line: red for a rejected input, green when every
// check passes (amber with a warning), orange when some check fails.
QColor StatusColour(TStatus s);
// Colour and text of the status line.
TStatusView StatusView(const TUlaz& u, const TRez& r);
// The whole text of the tab "Proračun", lines joined by line breaks.
QString SummaryText(const TRez& r);

}  // namespace kavrok
