/*
 * Shows the bar variants calculated for the current input in a sortable table and writes the
 * chosen one back to the input. Refresh calculates the variants and the wider search's row, and
 * Fill turns them into table rows. Since sorting moves rows, a variant is identified by an index
 * stored in the cells, not by its row; the wider row's index is Variants.size(). SelectedVariant
 * reads that index, RowVariant resolves it, and Apply hands the diameters to the window and then
 * compares the new design with the variant.
 */
#include "app/variants_tab.h"

#include "project/summary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "app/formmain.h"
#include "base/numbers.h"
#include "design/markup.h"

namespace kavrok {

namespace {

QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A cell that sorts by a number of its own, not by its text.
class TCell : public QTableWidgetItem {
 public:
  // The key lies under Qt::UserRole, apart from the display text; as text, 100 would sort before
  // 20.
  TCell(const QString& text, double key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
  bool operator<(const QTableWidgetItem& other) const override {
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
  }
};

const char* const kHeaders[] = {"Br.",
                                "Min. U-petlji",
                                "Najveći Ø glavne",
                                "Stanje",
                                "U-petlje",
                                "Vilice",
                                "Glavna",
                                "Neispunjeno",
                                "Iskorištenost",
                                "Masa [kg]",
                                "Mjerodavna provjera / poruka"};

// 4 bars of 12 read as 4 Ø12; a group without bars shows a dash.
QString Bars(const TBarGroup& s) {
  return s.Kom > 0 ? QString("%1 Ø%2").arg(s.Kom).arg(s.Phi) : QString("-");
}

// State sorts passing first, then failing, then rejected.
int StateRank(const TVariant& v) { return v.Prolazi ? 0 : v.OK ? 1 : 2; }

const QColor kLightest{198, 239, 198};

}  // namespace

TVariantsTab::TVariantsTab(TFormMain* form, QWidget* parent) : TLazyTab(parent), form_(form) {
  auto* layout = new QVBoxLayout(this);
  Table = new QTableWidget(this);
  Table->setColumnCount(static_cast<int>(std::size(kHeaders)));
  QStringList headers;
  for (const char* h : kHeaders) headers << QString::fromUtf8(h);
  Table->setHorizontalHeaderLabels(headers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->verticalHeader()->setVisible(false);
  Table->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(Table, 1);
  auto* bar = new QHBoxLayout;
  ApplyButton = new QPushButton(QString::fromUtf8("Primijeni"), this);
  ApplyButton->setToolTip(QString::fromUtf8("Promjeri odabrane varijante upisuju se u ulazne podatke."));
  Note = new QLabel(this);
  Note->setWordWrap(true);
  bar->addWidget(ApplyButton);
  bar->addWidget(Note, 1);
  layout->addLayout(bar);
  connect(ApplyButton, &QPushButton::clicked, this, [this] { Apply(SelectedVariant()); });
  connect(Table, &QTableWidget::itemSelectionChanged, this, [this] {
    const int i = SelectedVariant();
    ApplyButton->setEnabled(i >= 0 && Variants[static_cast<size_t>(i)].OK);
  });
}

void TVariantsTab::Refresh() {
  // WiderVariant takes the finished list, and Fill reads the results of both calls, so the order
  // counts.
  Variants = CalculateVariants(form_->Input);
  HasWider = WiderVariant(form_->Input, Variants, Wider);
  Fill();
}

// With 12 variants, 0 to 11 are the list, 12 is the wider row if HasWider, and everything else, -1
// included, gives nullptr. The pointer leads into members that Refresh overwrites.
const TVariant* TVariantsTab::RowVariant(int index) const {
  if (index >= 0 && index < static_cast<int>(Variants.size())) return &Variants[static_cast<size_t>(index)];
  return HasWider && index == static_cast<int>(Variants.size()) ? &Wider : nullptr;
}

void TVariantsTab::Fill() {
  const int lightest = LightestPassingVariant(Variants);
  const int rows = static_cast<int>(Variants.size()) + (HasWider ? 1 : 0);
  // Sorting must be off while cells are set: the table would move a row as soon as its cell in the
  // sort column arrived, and the remaining cells would land in another row.
  Table->setSortingEnabled(false);
  Table->clearContents();
  Table->setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const TVariant& v = *RowVariant(i);
    const QString state = v.Prolazi ? "zadovoljava" : v.OK ? "ne zadovoljava" : "neispravna";
    // The key of cells that have no number to compare, putting them last in ascending order.
    const double inf = HUGE_VAL;
    const QString governing = U(MarkupToAscii(v.OK ? v.MjerodavnaOpis : v.Poruka));
    // One cell per entry of kHeaders, in that order. Bar groups sort by diameter, then count: 4
    // Ø12 has the key 12004 and 2 Ø14 has 14002, which holds while counts stay below 1000. setItem
    // later hands each cell to the table, which then owns it.
    QTableWidgetItem* cells[] = {
        new TCell(v.Prosirena ? QString("-") : QString::number(i + 1), i),
        new TCell(v.Prosirena ? QString("-") : QString::number(v.MinPetlji), v.Prosirena ? inf : v.MinPetlji),
        new TCell(v.Prosirena ? QString("-") : QString::number(v.MaxPhiM), v.Prosirena ? inf : v.MaxPhiM),
        new TCell(state, StateRank(v)),
        new TCell(Bars(v.Skupine[0]), v.Skupine[0].Phi * 1000 + v.Skupine[0].Kom),
        new TCell(Bars(v.Skupine[1]), v.Skupine[1].Phi * 1000 + v.Skupine[1].Kom),
        new TCell(Bars(v.Skupine[2]), v.Skupine[2].Phi * 1000 + v.Skupine[2].Kom),
        new TCell(v.OK ? QString::number(v.Neispunjene) : "-", v.OK ? v.Neispunjene : inf),
        new TCell(v.OK ? U(UtilisationText(v.Iskoristenost, v.MjerodavnaProlazi, 2, 1, "", ',')) : "-",
                  v.OK ? v.Iskoristenost : inf),
        new TCell(v.OK ? U(FormatNum(1, v.Masa)) : "-", v.OK ? v.Masa : inf),
        new TCell(v.Prosirena ? U(kWiderRowText) + ": " + governing : governing, i),
    };
    for (int c = 0; c < static_cast<int>(std::size(cells)); ++c) {
      QTableWidgetItem* item = cells[c];
      item->setData(Qt::UserRole + 1, i);  // the variant, whatever the sorting
      if (c >= 1 && c <= 9) item->setTextAlignment(Qt::AlignCenter);
      if (i == lightest) item->setBackground(kLightest);
      if (v.Odabrana) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      Table->setItem(i, c, item);
    }
  }
  // Switching sorting on sorts the filled rows at once by the header's current column.
  Table->setSortingEnabled(true);
  Table->resizeColumnsToContents();
  ApplyButton->setEnabled(SelectedVariant() >= 0);
  // The number given is the list index plus one, as in the first column, so it still fits after
  // sorting.
  QString note = lightest >= 0 ? QString::fromUtf8(
                                     "Podebljano: varijanta proračuna. Zeleno: najlakša varijanta koja "
                                     "zadovoljava sve provjere (br. %1, %2 kg).")
                                     .arg(lightest + 1)
                                     .arg(U(FormatNum(1, Variants[static_cast<size_t>(lightest)].Masa)))
                               : QString::fromUtf8(
                                     "Podebljano: varijanta proračuna. Nijedna varijanta ne zadovoljava "
                                     "sve provjere.");
  // The offer is compared with the lightest passing variant, so it needs one, and it is left out
  // once the wider row is the design already.
  if (HasWider && !Wider.Odabrana && lightest >= 0)
    note += " " + U(WiderOfferText(Wider, Variants[static_cast<size_t>(lightest)])) +
            QString::fromUtf8(" \"Primijeni\" upisuje njegove promjere i broj šipki.");
  Note->setText(note);
}

int TVariantsTab::SelectedVariant() const {
  // Whole rows are selected, and each cell of a row carries the same index, so the first will do.
  const QList<QTableWidgetItem*> items = Table->selectedItems();
  if (items.isEmpty()) return -1;
  const int i = items.front()->data(Qt::UserRole + 1).toInt();
  return RowVariant(i) ? i : -1;
}

void TVariantsTab::Apply(int index) {
  const TVariant* chosen = RowVariant(index);
  if (!chosen || !chosen->OK) return;
  // A copy, since chosen points into Variants or Wider, and a Refresh set off by ApplyDiameters
  // would overwrite them before the comparison below.
  const TVariant wanted = *chosen;
  // A variant's counts are the search's own: left automatic. The wider
  // search's row fixes them, so that the file alone designs it again.
  if (wanted.Prosirena)
    form_->ApplyDiameters(wanted.Skupine[0].Phi, wanted.Skupine[1].Phi, wanted.Skupine[2].Phi,
                          wanted.Skupine[0].Kom, wanted.Skupine[1].Kom, wanted.Skupine[2].Kom);
  else
    form_->ApplyDiameters(wanted.Skupine[0].Phi, wanted.Skupine[1].Phi, wanted.Skupine[2].Phi);
  // The design now follows the fixed diameters; say when it is not the variant.
  const auto groups = BarGroups(form_->Result);
  // A failed design never counts as the same; otherwise diameter and count must match in all three
  // groups.
  bool same = form_->Result.OK;
  for (size_t g = 0; g < 3; ++g)
    same = same && groups[g].Phi == wanted.Skupine[g].Phi && groups[g].Kom == wanted.Skupine[g].Kom;
  // Written after the recalculation, so that this message replaces a note set by Fill on the way.
  if (wanted.Prosirena)
    Note->setText(
        same ? QString::fromUtf8("Primijenjen je raspored proširene pretrage.")
             : QString::fromUtf8("Promjeri i broj šipki proširene pretrage su upisani, ali proračun s "
                                 "njima daje drugi raspored šipki."));
  else
    Note->setText(same ? QString::fromUtf8("Primijenjena je varijanta br. %1.").arg(index + 1)
                       : QString::fromUtf8("Promjeri varijante br. %1 su upisani, ali proračun s njima daje "
                                           "drugi raspored šipki.")
                             .arg(index + 1));
}

}  // namespace kavrok
