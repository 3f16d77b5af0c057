// The shown sheet out of the window: to the clipboard (Ctrl+C) as a vector
// picture and as an image, saved as SVG, PDF or PNG ("Spremi crtež..."),
// and printed at a chosen scale (Ctrl+P).
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

#include "app/formmain.h"
#include "base/fileio.h"
#include "base/numbers.h"
#include "drawing/emf.h"
#include "drawing/svg.h"
#include "report/report.h"

namespace kavrok {

namespace {

// The index is not checked here; callers first turn away the -1 that CurrentSheet gives for a tab
// without a sheet.
const TSheetPicture& Picture(int index) { return kSheetPictures[static_cast<size_t>(index)]; }

// Height over width of the sheet's extents.
double Aspect(const TCrtez& d) {
  double minX, minY, maxX, maxY;
  GetExtents(d, minX, minY, maxX, maxY);
  // Both extents count as at least 1, so a sheet without width cannot divide by zero: 2000 wide
  // and 500 high gives 0.25, 0 by 0 gives 1.
  return std::max(1.0, maxY - minY) / std::max(1.0, maxX - minX);
}

// Pixels of a sheet fitted into widthPx, without the shading of the clickable texts.
QImage SheetImage(const TCrtez& d, int widthPx) {
  // The 24 pixels are taken off the width before scaling and added to the height after it, so the
  // area inside them has the sheet's own proportions. With 2400 pixels and an aspect of 0.5 that
  // is 2376 * 0.5 + 24 = 1212.
  const int heightPx = static_cast<int>(std::lround((widthPx - 24) * Aspect(d))) + 24;
  QImage image(widthPx, heightPx, QImage::Format_RGB32);
  QPainter p(&image);
  PaintDrawingView(p, widthPx, heightPx, d, 0, FitWindow(d, widthPx, heightPx), false);
  return image;
}

}  // namespace

// Offers one sheet in three formats, and the program that pastes takes the one it understands. The
// caller owns the result; CopySheet hands it to the clipboard, which takes it over.
QMimeData* SheetMimeData(const TCrtez& d, double widthMm) {
  auto* mime = new QMimeData;
  const std::string svg = WriteSvg(d, widthMm);
  // This constructor copies the bytes, so the mime data does not depend on the local strings. The
  // explicit size keeps zero bytes, which matters for the binary EMF below.
  mime->setData(QStringLiteral("image/svg+xml"), QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  std::string emf;
  WriteEmf(d, emf, widthMm);
  mime->setData(QStringLiteral("image/x-emf"), QByteArray(emf.data(), static_cast<qsizetype>(emf.size())));
  mime->setImageData(SheetImage(d, 2400));
  return mime;
}

void TFormMain::CopySheet() {
  const int index = CurrentSheet();
  // The index must be tested first, as -1 would turn into a huge array index. Without a sheet the
  // clipboard keeps what it had.
  if (index < 0 || !Drawings[static_cast<size_t>(index)]) return;
  if (!EntriesTaken("Kopiranje crteža")) return;
  QGuiApplication::clipboard()->setMimeData(
      SheetMimeData(*Drawings[static_cast<size_t>(index)], Picture(index).WidthMm));
}

// SVG goes straight to its own writer. PDF and PNG are first made completely in memory, so a
// failure while drawing leaves an existing file at the path untouched.
bool SaveSheet(const TCrtez& d, double widthMm, const std::string& path, std::string& error) {
  const QString name = QString::fromStdString(path);
  // In lower case, so "A.PDF" is taken as PDF. Any extension other than svg and pdf leads to the
  // PNG branch.
  const QString ext = QFileInfo(name).suffix().toLower();
  if (ext == QLatin1String("svg")) return WriteSvgFile(path, d, widthMm, error);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool made = false;
  if (ext == QLatin1String("pdf")) {
    // A page of the picture's size, the sheet on it as vectors.
    QPdfWriter pdf(&buffer);
    // Set before the painter starts, because the viewport is measured in these units: a page 180
    // mm wide is about 8504 of them.
    pdf.setResolution(1200);
    // The height follows from the sheet's proportions plus 2 mm: 180 mm wide at an aspect of 0.5
    // gives a page of 180 by 92 mm.
    pdf.setPageSize(QPageSize(QSizeF(widthMm, widthMm * Aspect(d) + 2), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("Kavrok"));
    QPainter p(&pdf);
    const QRect page = p.viewport();
    PaintDrawingView(p, page.width(), page.height(), d, 0, FitWindow(d, page.width(), page.height()), false);
    // The painter must be ended before the buffer is used, since the closing part of the PDF is
    // written only then.
    made = p.end();
  } else {
    made = SheetImage(d, 3000).save(&buffer, "PNG");
  }
  if (!made) {
    error = "Crtež \"" + path + "\" ne može se izraditi.";
    return false;
  }
  // Whole or not at all, with the reason the system gives.
  return WriteFileAtomic(path, std::string(bytes.constData(), static_cast<size_t>(bytes.size())), error);
}

void TFormMain::SaveDrawingClick() {
  FinishEdit(true);
  // Taken once, so the proposed name, the width and the drawing all belong to the same sheet.
  const int index = CurrentSheet();
  if (index < 0) {
    dialogs_->ShowMessage("Odaberite karticu s crtežom koji želite spremiti.");
    return;
  }
  if (!EntriesTaken("Spremanje crteža")) return;
  TFileQuestion ask;
  ask.Save = true;
  ask.Filter = "SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf|PNG (*.png)|*.png";
  ask.DefaultExt = "svg";
  ask.AskReplace = true;
  const std::string stem = ProposedFileStem(ProjectFileName, Input.Pozicija);
  // With stem "a" and picture name "b" this gives "a - b.svg"; without a stem just "b.svg". It has
  // to be set before WithMemory, which fills in only an empty name and would leave out the
  // picture's.
  ask.ProposedName = (stem.empty() ? std::string() : stem + " - ") + Picture(index).Name + ".svg";
  std::string name;
  if (!dialogs_->ChooseFile(WithMemory(ask, TFolderKind::Exports), name)) {
    ShowOutcome("Crtež nije spremljen: odustali ste.");
    return;
  }
  // Remembered as soon as the user has chosen, so the folder is kept even if writing the file
  // fails.
  RememberFolder(TFolderKind::Exports, name);
  std::string error;
  if (!SaveSheet(*Drawings[static_cast<size_t>(index)], Picture(index).WidthMm, name, error)) {
    ShowOutcome("Crtež nije spremljen.");
    dialogs_->ShowMessage(error);
    return;
  }
  FileWritten("Crtež je spremljen:", name);
}

// The view is worked out and checked before the painter begins, so an empty sheet or one that is
// too large ends with a message and no print job is started.
bool PrintSheet(QPrinter& printer, const TCrtez& d, int scaleDenominator, std::string& error) {
  QPainter p;
  // The printable part of the page in the printer's own pixels; all the sizes below are in this
  // unit.
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const int w = page.width(), h = page.height();
  TViewTransform t = FitWindow(d, w, h);
  // Written as a negation so that a scale that is not a number is refused along with zero and
  // negative ones.
  if (!(t.ViewScale > 0)) {
    error = "List je prazan.";
    return false;
  }
  if (scaleDenominator > 0) {
    // Drawing units are millimetres of the beam: 1:N puts N of them on a millimetre of paper.
    double minX, minY, maxX, maxY;
    GetExtents(d, minX, minY, maxX, maxY);
    // Pixels per drawing unit. At 600 dpi and 1:20 it is 600 / 25.4 / 20 = 1.18, so a beam of 4000
    // mm takes about 4724 pixels, which is 200 mm on paper.
    t.ViewScale = printer.resolution() / 25.4 / scaleDenominator;
    const double needW = (maxX - minX) * t.ViewScale, needH = (maxY - minY) * t.ViewScale;
    // One direction too large is enough to refuse. The message gives the size in paper
    // millimetres: 6000 mm at 1:20 needs 300.
    if (needW > w || needH > h) {
      error = "List u mjerilu 1:" + std::to_string(scaleDenominator) + " ne stane na stranicu (treba " +
              FormatNum(0, (maxX - minX) / scaleDenominator) + " × " +
              FormatNum(0, (maxY - minY) / scaleDenominator) +
              " mm). Odaberite sitnije mjerilo, veći papir ili \"Prilagodi stranici\".";
      return false;
    }
    // Half of the free space goes on each side. Only the scale and the offsets are replaced; the
    // drawing point they are measured from stays as FitWindow set it.
    t.ViewOffX = RoundHalfEven((w - needW) / 2);
    t.ViewOffY = RoundHalfEven((h - needH) / 2);
  }
  if (!p.begin(&printer)) {
    error = "Pisač se ne može pokrenuti.";
    return false;
  }
  PaintDrawingView(p, w, h, d, 0, t, false);
  return p.end();
}

void TFormMain::PrintClick() {
  FinishEdit(true);
  if (!EntriesTaken("Ispis")) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  // May be -1, when the shown tab has no sheet. Printing still goes on, but then only the whole
  // report is offered.
  const int sheet = CurrentSheet();
  // Set before the dialog opens, so it is a proposal that the user can still change there.
  printer.setPageOrientation(sheet == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  const std::string stem = ProposedFileStem(ProjectFileName, Input.Pozicija);
  printer.setDocName(QString::fromStdString(stem.empty() ? std::string("Kavrok") : stem));

  // What to print and at which scale, on a page of the print dialog.
  auto* options = new QWidget;
  options->setWindowTitle(QStringLiteral("Kavrok"));
  auto* form = new QFormLayout(options);
  auto* what = new QComboBox(options);
  what->setObjectName(QStringLiteral("printWhat"));
  if (sheet >= 0) what->addItem(QStringLiteral("Prikazani list"));
  what->addItem(QStringLiteral("Cijeli izvještaj"));
  auto* scale = new QComboBox(options);
  scale->setObjectName(QStringLiteral("printScale"));
  // Each entry carries its denominator as data, and 0 is the value PrintSheet takes as fitting the
  // page.
  scale->addItem(QStringLiteral("Prilagodi stranici"), 0);
  for (int n : {10, 20, 25, 50}) scale->addItem(QStringLiteral("1:%1").arg(n), n);
  form->addRow(QStringLiteral("Ispis"), what);
  form->addRow(QStringLiteral("Mjerilo lista"), scale);
  QObject::connect(what, &QComboBox::currentIndexChanged, scale, [what, scale] {
    // The scale applies only to a single sheet. The entry is recognised by its text because its
    // position shifts: the report is entry 1 beside a sheet and entry 0 without one.
    scale->setEnabled(what->currentText() == QStringLiteral("Prikazani list"));
  });

  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Ispis"));
  // The dialog takes ownership of the page. Both boxes can therefore still be read after exec(),
  // as the dialog lives to the end of this method.
  dialog.setOptionTabs({options});
  if (dialog.exec() != QDialog::Accepted) return;
  if (what->currentText() == QStringLiteral("Cijeli izvještaj")) {
    PrintReport(printer);
    return;
  }
  std::string error;
  if (!PrintSheet(printer, *Drawings[static_cast<size_t>(sheet)], scale->currentData().toInt(), error))
    dialogs_->ShowMessage(error);
}

void TFormMain::PrintReport(QPrinter& printer) {
  // Nothing is printed without a valid result, nor while another report is being written, since
  // StartReport can follow only one job.
  if (!ResultValid() || ReportRunning()) return;
  if (!FailingDesignGoesOut("Ipak ispisati izvještaj? Njegova prva stranica navodi provjere koje nisu "
                            "zadovoljene.",
                            "Ispiši izvještaj")) {
    ShowOutcome("Izvještaj nije ispisan: odustali ste.");
    return;
  }
  // The report is set by LibreOffice: printed "to a file" it is that PDF.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    QString target = printer.outputFileName();
    // A name without the extension gets it added, "a" becoming "a.pdf", while "a.PDF" stays as
    // typed.
    if (QFileInfo(target).suffix().toLower() != QLatin1String("pdf")) target += QStringLiteral(".pdf");
    // Only the file name is passed on. The job goes on in the background after the caller's
    // printer object is gone.
    StartReport(target.toStdString());
    return;
  }
  dialogs_->ShowMessage(
      "Cijeli izvještaj ispisuje se u PDF datoteku (pisač \"Ispis u datoteku (PDF)\"); na pisaču ga "
      "ispišite iz programa koji otvara spremljeni izvještaj.");
}

}  // namespace kavrok
