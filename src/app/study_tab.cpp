/*
 * Varies one input number over a range, recalculates the design at each step and shows the results
 * as a plot that answers to the mouse. Every change of key, range or step count ends in Refresh,
 * which rebuilds the points, the picture and its frame together. The plot widget paints that
 * picture and uses the same frame and points to find what lies under the mouse. The exports write
 * what the last Refresh left and calculate nothing themselves.
 */
#include "app/study_tab.h"

#include "project/summary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "app/formmain.h"
#include "base/fileio.h"
#include "base/numbers.h"
#include "design/markup.h"
#include "drawing/svg.h"
#include "project/project.h"

namespace kavrok {

namespace {

QString U(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The current value of a number key of the input.
double KeyValueOf(const TUlaz& u, int key) {
  double v = 0;
  // Goes through the text form used for project files, so one function serves every number key.
  ParseNumber(ProjectKeyText(key, u, false), v);
  return v;
}

constexpr double kSvgWidthMm = 180;

}  // namespace

TStudyTab::TStudyTab(TFormMain* form, QWidget* parent) : TLazyTab(parent), form_(form) {
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  KeyCombo = new QComboBox(this);
  // The key is stored with its entry because keys that are not numbers are skipped, so an entry's
  // position can differ from its key.
  for (int k = 0; k < ProjectKeyCount(); ++k)
    if (ProjectKeyIsNumber(k)) KeyCombo->addItem(QString::fromUtf8(ProjectKeyName(k)), k);
  FromEdit = new QLineEdit(this);
  ToEdit = new QLineEdit(this);
  StepsSpin = new QSpinBox(this);
  StepsSpin->setRange(1, kMaxStudySteps);
  StepsSpin->setValue(50);
  CsvButton = new QPushButton(QString::fromUtf8("Izvoz CSV..."), this);
  SvgButton = new QPushButton(QString::fromUtf8("Izvoz SVG..."), this);
  row->addWidget(new QLabel(QString::fromUtf8("Ulaz:"), this));
  row->addWidget(KeyCombo);
  row->addWidget(new QLabel(QString::fromUtf8("od"), this));
  row->addWidget(FromEdit);
  row->addWidget(new QLabel(QString::fromUtf8("do"), this));
  row->addWidget(ToEdit);
  row->addWidget(new QLabel(QString::fromUtf8("koraka"), this));
  row->addWidget(StepsSpin);
  row->addStretch(1);
  row->addWidget(CsvButton);
  row->addWidget(SvgButton);
  layout->addLayout(row);
  Plot = new TStudyPlot(this, this);
  layout->addWidget(Plot, 1);
  Note = new QLabel(this);
  layout->addWidget(Note);

  // Done before the signals are connected, so the first calculation comes only from KeyChosen at
  // the end, when all the widgets exist. If there is no "F1", findText gives -1 and the first
  // entry is taken.
  KeyCombo->setCurrentIndex(std::max(0, KeyCombo->findText("F1")));
  connect(KeyCombo, &QComboBox::currentIndexChanged, this, [this] { KeyChosen(); });
  connect(FromEdit, &QLineEdit::textChanged, this, [this] { Refresh(); });
  connect(ToEdit, &QLineEdit::textChanged, this, [this] { Refresh(); });
  connect(StepsSpin, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(CsvButton, &QPushButton::clicked, this, [this] { ExportClick(false); });
  connect(SvgButton, &QPushButton::clicked, this, [this] { ExportClick(true); });
  KeyChosen();
}

// A new input: its range from half to one and a half times its value.
void TStudyTab::KeyChosen() {
  const int key = KeyCombo->currentData().toInt();
  const double v = KeyValueOf(form_->Input, key);
  // 250 gives 125 to 375. For -40 the two come out as -20 and -60, and min and max below put them
  // in rising order. Zero would give an empty range, so it gets 0 to 100.
  const double lo = v != 0 ? 0.5 * v : 0, hi = v != 0 ? 1.5 * v : 100;
  // Without the blockers each setText would start a calculation of its own, the first with the new
  // lower limit and the old upper one.
  const QSignalBlocker a(FromEdit), b(ToEdit);
  FromEdit->setText(U(FormatTrimmed(4, std::min(lo, hi), ',')));
  ToEdit->setText(U(FormatTrimmed(4, std::max(lo, hi), ',')));
  Refresh();
}

void TStudyTab::Refresh() {
  TStudy s;
  s.Kljuc = KeyCombo->currentData().toInt();
  s.Koraka = StepsSpin->value();
  // Text that can be read but is infinite or not a number is refused as well, since no steps can
  // be laid between such limits.
  const bool read = ParseNumber(FromEdit->text().toStdString(), s.Od) &&
                    ParseNumber(ToEdit->text().toStdString(), s.Do) && std::isfinite(s.Od) &&
                    std::isfinite(s.Do);
  // Emptied first, so after unreadable limits no old points remain to be hovered or exported.
  Points.clear();
  if (read) {
    // Replaced only together with the points, so the texts and the CSV name the key and range the
    // points were calculated for.
    Study = s;
    Points = CalculateStudy(form_->Input, Study);
  }
  const double current = KeyValueOf(form_->Input, s.Kljuc);
  // Runs without points too, so the old curves vanish from the plot when the range is unreadable.
  Frame = BuildStudySheet(Picture, Points, ProjectKeyName(s.Kljuc), current);
  int passing = 0;
  // The comparison adds 1 for each point with status 0, that is, with every check passed.
  for (const TTockaStudije& p : Points) passing += p.Status == 0;
  Note->setText(read ? QString::fromUtf8(
                           "%1 proračuna, %2 zadovoljava sve provjere. Pokažite točku za njezinu armaturu.")
                           .arg(Points.size())
                           .arg(passing)
                     : QString::fromUtf8("Granice raspona moraju biti brojevi."));
  // Both exports need at least one point, and this is where that is ensured; ExportClick does not
  // test it again.
  CsvButton->setEnabled(!Points.empty());
  SvgButton->setEnabled(!Points.empty());
  Plot->update();
}

QString TStudyTab::PointText(int index) const {
  // The size is cast to int so that a negative index is compared as a negative number. An index
  // outside the points gives an empty text.
  if (index < 0 || index >= static_cast<int>(Points.size())) return {};
  const TTockaStudije& p = Points[static_cast<size_t>(index)];
  QString text =
      QString::fromUtf8("%1 = %2\n").arg(ProjectKeyName(Study.Kljuc)).arg(U(FormatNum(2, p.Vrijednost)));
  // Status 2 carries a message in place of a design, so the text ends there without bars, mass or
  // utilisation.
  if (p.Status == 2) return text + U(MarkupToAscii(p.Poruka));
  text += p.Status == 0 ? QString::fromUtf8("sve provjere zadovoljene\n")
                        : QString::fromUtf8("neke provjere nisu zadovoljene\n");
  // Groups without bars are left out; one with 4 bars of 16 adds a line such as "name: 4 Ø16".
  for (const TBarGroup& g : p.Skupine)
    if (g.Kom > 0) text += QString::fromUtf8("%1: %2 Ø%3\n").arg(g.Naziv).arg(g.Kom).arg(g.Phi);
  text += QString::fromUtf8("masa %1 kg, iskorištenost %2")
              .arg(U(FormatNum(1, p.Masa)))
              .arg(U(UtilisationText(p.Iskoristenost, p.MjerodavnaProlazi, 2, 1, "", ',')));
  return text;
}

bool TStudyTab::ExportCsv(const std::string& path, std::string& error) const {
  return WriteFileAtomic(path, StudyCsv(Study, Points), error);
}

bool TStudyTab::ExportSvg(const std::string& path, std::string& error) const {
  return WriteSvgFile(path, Picture, kSvgWidthMm, error);
}

void TStudyTab::ExportClick(bool svg) {
  // Asked before the name is built, so a refusal opens no dialog.
  if (!form_->EntriesTaken("Izvoz studije")) return;
  TFileQuestion ask;
  ask.Save = true;
  ask.Filter = svg ? "SVG slika (*.svg)|*.svg" : "CSV tablica (*.csv)|*.csv";
  ask.DefaultExt = svg ? "svg" : "csv";
  ask.ProposedName = std::string("studija-") + ProjectKeyName(Study.Kljuc) + (svg ? ".svg" : ".csv");
  ask.AskReplace = true;
  std::string name, error;
  if (!form_->Dialogs().ChooseFile(ask, name)) {
    form_->ShowOutcome("Studija nije izvezena: odustali ste.");
    return;
  }
  // Either writer puts its reason into error, which is shown after the short line in the status
  // row.
  if (!(svg ? ExportSvg(name, error) : ExportCsv(name, error))) {
    form_->ShowOutcome("Studija nije izvezena.");
    form_->Dialogs().ShowMessage(error);
    return;
  }
  form_->FileWritten("Studija je izvezena:", name);
}

TStudyPlot::TStudyPlot(TStudyTab* tab, QWidget* parent) : QWidget(parent), tab_(tab) {
  // Without tracking, move events come only while a button is held, and hovering would show
  // nothing.
  setMouseTracking(true);
  setMinimumHeight(200);
}

void TStudyPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The mapping just painted is kept, so the mouse handler converts pixels with the one that is on
  // screen.
  View = PaintDrawing(p, width(), height(), tab_->Picture, 0);
}

void TStudyPlot::mouseMoveEvent(QMouseEvent* event) {
  // Without a positive scale a pixel cannot be turned back into a drawing coordinate.
  if (View.ViewScale <= 0) return;
  const QPoint at = event->position().toPoint();
  // Only the horizontal position counts, so a point is found at any height above or below it. A
  // negative result means that there is none to show.
  const int i = NearestStudyPoint(tab_->Frame, tab_->Points, DrawingX(View, at.x()));
  if (i < 0) return;
  QToolTip::showText(event->globalPosition().toPoint(), tab_->PointText(i), this);
}

}  // namespace kavrok
