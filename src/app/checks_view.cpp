// The tab "Proračun": the checks as a table, the summary text below it and
// "Kopiraj", which copies the summary text.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/formmain.h"
#include "project/summary.h"

namespace kavrok {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The order here is the order of the header labels, of `widths` and of `cells` in FillChecks, so a
// new column must be added to all of them at the same place, before ColCount, which sizes the
// arrays. ColEd and ColRd are the left and right side of the relation, whichever value stands
// there.
enum TColumn { ColOpis, ColClanak, ColEd, ColRelation, ColRd, ColUtil, ColStatus, ColCount };

}  // namespace

// Creates the widgets without any results: the table starts with no rows, and FillChecks adds
// them. It must therefore run before the first FillChecks. The page goes behind the tabs already
// added, so the order of these calls decides its index.
void TFormMain::BuildChecksTab() {
  auto* page = new QWidget(PageTabs);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* split = new QSplitter(Qt::Vertical, page);

  ChecksTable = new QTableWidget(0, ColCount, split);
  // The relation reads as the check's text does ("l1+lkuka ≥ lbd"): the
  // value the design has on the left, the limit it is held to on the right.
  ChecksTable->setHorizontalHeaderLabels({QString::fromUtf8("Provjera"), QString::fromUtf8("Članak"),
                                          QString::fromUtf8("Vrijednost"), QString::fromUtf8("Odnos"),
                                          QString::fromUtf8("Granica"), QString::fromUtf8("Iskorištenost"),
                                          QString::fromUtf8("Stanje")});
  const QString sides = QString::fromUtf8(
      "Strane odnosa redom kao u tekstu provjere; u opisu ćelije piše koja je računska vrijednost Ed, "
      "a koja otpornost Rd.");
  ChecksTable->horizontalHeaderItem(ColEd)->setToolTip(sides);
  ChecksTable->horizontalHeaderItem(ColRd)->setToolTip(sides);
  ChecksTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ChecksTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  ChecksTable->verticalHeader()->setVisible(false);
  // Fixed widths: measuring the contents again at every keystroke costs more
  // than the calculation.
  ChecksTable->horizontalHeader()->setSectionResizeMode(ColOpis, QHeaderView::Stretch);
  // The zero belongs to the stretched description column, which the loop skips by starting at
  // ColClanak.
  const int widths[ColCount] = {0, 80, 150, 50, 150, 100, 170};
  for (int c = ColClanak; c < ColCount; ++c) {
    ChecksTable->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Interactive);
    ChecksTable->setColumnWidth(c, widths[c]);
  }

  SummaryMemo = new QPlainTextEdit(split);
  SummaryMemo->setReadOnly(true);
  SummaryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SummaryMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont mono(QStringLiteral("Courier New"));
  // Where Courier New is not installed, the hint makes Qt look for another typewriter font, so
  // that text aligned with spaces keeps its columns.
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSize(9);
  SummaryMemo->setFont(mono);
  split->addWidget(ChecksTable);
  split->addWidget(SummaryMemo);
  // The indexes follow the order in the splitter: 0 is the table, 1 the summary, sharing the
  // height about 3 to 2.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  layout->addWidget(split, 1);

  CopyButton = new QPushButton(QString::fromUtf8("Kopiraj"), page);
  CopyButton->setToolTip(QString::fromUtf8("Kopira tekst sažetka u međuspremnik"));
  // The text is read at the click, so it is the summary shown at that moment.
  connect(CopyButton, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(SummaryMemo->toPlainText()); });
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(CopyButton);
  layout->addLayout(row);
  PageTabs->addTab(page, QString::fromUtf8("Proračun"));
}

// Brings the table in line with Result, reusing the cells of the previous call. Since a cell may
// have held another check before, text, tooltip, alignment, colour and weight are each compared
// and set again where they differ.
void TFormMain::FillChecks() {
  const std::vector<TCheckRow> rows = CheckRows(Result);
  ChecksTable->setVisible(Result.OK);
  // Shrinking deletes the surplus cells; growing adds rows whose cells are still null until the
  // loop creates them.
  ChecksTable->setRowCount(static_cast<int>(rows.size()));
  const QColor failing(240, 144, 144);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const TCheckRow& r = rows[static_cast<size_t>(i)];
    const std::string status = r.Governing ? r.Status + " (mjerodavno)" : r.Status;
    const std::string cells[ColCount] = {r.Opis,  r.Clanak,      r.Left, r.Relation,
                                         r.Right, r.Utilisation, status};
    for (int c = 0; c < ColCount; ++c) {
      QTableWidgetItem* item = ChecksTable->item(i, c);
      if (!item) {
        item = new QTableWidgetItem();
        // The table owns the item from here on and deletes it with its row.
        ChecksTable->setItem(i, c, item);
      }
      // Only what changed, so that an unchanged table costs nothing to repaint.
      const QString text = Q(cells[c]);
      if (item->text() != text) item->setText(text);
      if (c == ColEd || c == ColRd) {
        // True when this cell holds Ed. With EdLeft false, the left cell gives true == false and
        // is labelled Rd, while the right one gives false == false and is labelled Ed.
        const QString tip =
            QString::fromUtf8((c == ColEd) == r.EdLeft ? "Računska vrijednost Ed" : "Otpornost Rd");
        if (item->toolTip() != tip) item->setToolTip(tip);
      }
      // The relation is centred between its two sides; columns 2, 4 and 5 (both sides and the
      // utilisation) are set to the right, the texts to the left.
      const Qt::Alignment align = c == ColRelation                 ? Qt::Alignment(Qt::AlignCenter)
                                  : (c >= ColEd && c != ColStatus) ? Qt::AlignRight | Qt::AlignVCenter
                                                                   : Qt::AlignLeft | Qt::AlignVCenter;
      if (item->textAlignment() != static_cast<int>(align.toInt())) item->setTextAlignment(align);
      // The empty brush matters as much as the red one: it clears the colour of a row whose check
      // failed before and passes now.
      const QBrush brush = r.Passes ? QBrush() : QBrush(failing);
      if (item->background() != brush) item->setBackground(brush);
      if (item->font().bold() != r.Governing) {
        // Starting from the cell's own font changes the weight alone, and also takes the bold away
        // when another row becomes the governing one.
        QFont f = item->font();
        f.setBold(r.Governing);
        item->setFont(f);
      }
    }
  }
}

}  // namespace kavrok
